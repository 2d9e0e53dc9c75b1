// The registry's free pass and a loader fed with many names: both must stay
// linear in the number of resources. The loader's yardstick is a hash map of
// resources by name plus a set of the held ones, doing the same bookkeeping.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/data/resources/AbstractRes.h"
#include "platform/log/EngineLog.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/scene/World.h"

namespace {

using namespace Ostra;

// Loads at once, or over one frame through the registry's queue; pooled.
class BenchRes final : public AbstractRes {
  public:
    static std::unique_ptr<IRes> Allocate(const std::string& name) {
        std::unique_ptr<BenchRes> res = ObjectPool<BenchRes>::S().Allocate();
        res->SetName(name);
        // "Bench:d<i>" depends on "Bench:<i>", as an asset on its bundle.
        if (name.starts_with("Bench:d")) res->m_Depends = {"Bench:" + name.substr(7)};
        return res;
    }
    bool LoadSync() override {
        if (!CheckLoadAble()) return false;
        resState(eResState::kReady);
        return true;
    }
    void LoadAsync() override {
        if (!CheckLoadAble()) return;
        resState(eResState::kLoading);
        ResMgr::S()->PostIEnumeratorTask(this);
    }
    const std::vector<std::string>* GetDependResList() const override {
        return m_Depends.empty() ? nullptr : &m_Depends;
    }
    void OnCacheReset() override {
        AbstractRes::OnCacheReset();
        m_Depends.clear();
    }
    std::vector<std::string> m_Depends;
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finish) override {
        co_await Hostrun::NextFrame();
        resState(eResState::kReady);
        finish();
    }
    void Recycle2Cache() override { RecycleTo(this); }
};

std::vector<std::string> Names(int64_t count) {
    static bool registered = false;
    if (!registered) {
        ResFactory::RegisterResCreate("Bench:", &BenchRes::Allocate);
        ObjectPool<BenchRes>::S().maxCacheCount(20000);
        registered = true;
    }
    std::vector<std::string> names;
    for (int64_t i = 0; i < count; ++i) names.push_back("Bench:" + std::to_string(i));
    return names;
}

void Setup() {
    Hostrun::EngineLog::SetEcho(false);
}

// The pass walks every registered resource and frees none of them.
void FreePassKeepsAll(benchmark::State& state) {
    Setup();
    Hostrun::World world;
    ResLoader* loader = ResLoader::Allocate("bench");
    for (const std::string& name : Names(state.range(0))) loader->Add2Load(name);
    loader->LoadSync();
    world.Step(0.016);
    for (auto _ : state) {
        ResMgr::S()->SetResMapDirty();
        world.Step(0.016);
    }
    state.SetComplexityN(state.range(0));
    loader->Recycle2Cache();
}
BENCHMARK(FreePassKeepsAll)->RangeMultiplier(2)->Range(2500, 10000)->Complexity();

// Every other resource is unreferenced: the pass frees half of them.
void FreePassFreesHalf(benchmark::State& state) {
    Setup();
    Hostrun::World world;
    const std::vector<std::string> names = Names(state.range(0));
    world.Step(0.016);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < names.size(); ++i) {
            IRes* res = ResMgr::S()->GetRes(names[i], true);
            if (i % 2 == 0 && res->refCount() == 0) res->AddRef();
        }
        ResMgr::S()->SetResMapDirty();
        state.ResumeTiming();
        world.Step(0.016);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FreePassFreesHalf)->RangeMultiplier(2)->Range(2500, 10000)->Complexity();

// Names queued, loaded at once and let go.
void LoaderSyncPass(benchmark::State& state) {
    Setup();
    Hostrun::World world;
    const std::vector<std::string> names = Names(state.range(0));
    ResLoader* loader = ResLoader::Allocate("bench");
    for (auto _ : state) {
        for (const std::string& name : names) loader->Add2Load(name);
        loader->LoadSync();
        loader->ReleaseAllRes();
        state.PauseTiming();
        world.Step(0.016);  // the free pass, not measured here
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["ns_per_name"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    loader->Recycle2Cache();
}
BENCHMARK(LoaderSyncPass)->Arg(200)->Arg(2000)->Arg(20000)->Complexity();

// Yardstick for LoaderSyncPass: the registry as a hash map from name to a
// pooled resource, the loader as a set of held resources and a queue; the
// names are looked up or made, held, loaded in order and let go.
void HashMapAndSet(benchmark::State& state) {
    struct PeerRes {
        std::string name;
        int32_t refs = 0;
        bool ready = false;
    };
    const std::vector<std::string> names = Names(state.range(0));
    std::unordered_map<std::string, std::unique_ptr<PeerRes>> registry;
    std::vector<std::unique_ptr<PeerRes>> pool;
    std::unordered_set<PeerRes*> held;
    std::vector<PeerRes*> queue;
    for (auto _ : state) {
        for (const std::string& name : names) {
            auto [it, made] = registry.try_emplace(name);
            if (made) {
                if (pool.empty()) {
                    it->second = std::make_unique<PeerRes>();
                } else {
                    it->second = std::move(pool.back());
                    pool.pop_back();
                }
                it->second->name = name;
            }
            PeerRes* res = it->second.get();
            if (!held.insert(res).second) continue;
            ++res->refs;
            if (!res->ready) queue.push_back(res);
        }
        for (PeerRes* res : queue) res->ready = true;
        queue.clear();
        for (PeerRes* res : held) --res->refs;
        held.clear();
        state.PauseTiming();  // the free pass, not measured in the loader either
        for (auto& [name, res] : registry) {
            res->ready = false;
            pool.push_back(std::move(res));
        }
        registry.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["ns_per_name"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HashMapAndSet)->Arg(200)->Arg(2000)->Arg(20000)->Complexity();

// Names loaded over frames through the queue (eight at a time), frames
// stepped until the loader reports all done.
void LoaderAsyncPass(benchmark::State& state) {
    Setup();
    Hostrun::World world;
    const std::vector<std::string> names = Names(state.range(0));
    ResLoader* loader = ResLoader::Allocate("bench");
    int frames = 0;
    for (auto _ : state) {
        bool done = false;
        for (const std::string& name : names) loader->Add2Load(name);
        loader->LoadAsync([&] { done = true; });
        while (!done) {
            world.Step(0.016);
            ++frames;
        }
        loader->ReleaseAllRes();
        world.Step(0.016);
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
    loader->Recycle2Cache();
}
BENCHMARK(LoaderAsyncPass)->RangeMultiplier(2)->Range(500, 2000)->Complexity();

// Half the names depend on the other half: each finished load runs the pass
// again over what still waits.
void LoaderAsyncWithDependencies(benchmark::State& state) {
    Setup();
    Hostrun::World world;
    std::vector<std::string> names;
    for (const std::string& name : Names(state.range(0) / 2))
        names.push_back("Bench:d" + name.substr(6));
    ResLoader* loader = ResLoader::Allocate("bench");
    for (auto _ : state) {
        bool done = false;
        for (const std::string& name : names) loader->Add2Load(name);
        loader->LoadAsync([&] { done = true; });
        while (!done) world.Step(0.016);
        loader->ReleaseAllRes();
        world.Step(0.016);
    }
    state.SetComplexityN(state.range(0));
    loader->Recycle2Cache();
}
BENCHMARK(LoaderAsyncWithDependencies)->RangeMultiplier(2)->Range(500, 2000)->Complexity();

}  // namespace
