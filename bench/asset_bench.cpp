// Building scenit trees from templates, and asynchronous requests completing.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRequest.h"
#include "platform/scene/Registry.h"
#include "platform/assets/Template.h"
#include "platform/scene/World.h"

namespace {

// Times two engine paths and reports each as time per object. The first parses one JSON tree up
// front, then instantiates and destroys it whole on every iteration, with a world step after each
// round. The second starts a batch of requests and steps the world once per iteration. The JSON
// names its behaviours by type string, so both types are registered before the tree is parsed.
struct Label : Hostrun::Behaviour {
    std::string text;
    void Read(const nlohmann::json& j) override { text = j.value("text", ""); }
};
struct Spin : Hostrun::Behaviour {
    float speed = 0;
    void Read(const nlohmann::json& j) override { speed = j.value("speed", 0.f); }
};

// A panel-sized tree: a root and `children` children, two behaviours each.
std::string PanelJson(int children) {
    // The inner braces make an array of two objects: nlohmann reads a braced list as an object
    // only when each entry is a pair starting with a string.
    nlohmann::json node = {{"behaviours", {{{"type", "Label"}, {"text", "item"}}, {{"type", "Spin"}, {"speed", 2}}}}};
    nlohmann::json root = node;
    root["name"] = "Panel";
    for (int i = 0; i < children; ++i) {
        nlohmann::json c = node;
        c["name"] = "Item" + std::to_string(i);
        c["position"] = {i, 0, 0};
        // The first push_back turns the missing value into an array, so with no children the key
        // is absent rather than empty.
        root["children"].push_back(c);
    }
    return root.dump();
}

void TemplateInstantiate(benchmark::State& state) {
    Hostrun::Registry<Hostrun::Behaviour>::Global().Add<Label>();
    Hostrun::Registry<Hostrun::Behaviour>::Global().Add<Spin>();
    Hostrun::World world;
    const int children = static_cast<int>(state.range(0));
    auto tmpl = Hostrun::TemplateAsset::Parse(PanelJson(children));
    for (auto _ : state) {
        Hostrun::Scenit* s = tmpl->Instantiate();
        Hostrun::Scenit::DestroyImmediate(s);
        world.Step(0.016);  // clears the first-run queue, as frames do
    }
    // kIsRate divides by the elapsed time and kInvert takes the reciprocal, which leaves seconds
    // per scenit. The root counts too, so Arg(30) gives 31 scenits an iteration.
    state.counters["ns_per_scenit"] = benchmark::Counter(static_cast<double>(state.iterations()) * (children + 1),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TemplateInstantiate)->Arg(30);

void AsyncRequestsCompleting(benchmark::State& state) {
    Hostrun::World world;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) Hostrun::AssetRequest::Start([](std::string&) { return nullptr; });
        world.Step(0.016);
    }
    state.counters["ns_per_request"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AsyncRequestsCompleting)->Arg(100);

}  // namespace
