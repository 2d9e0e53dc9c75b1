// The engine's animation pass: 10,000 running tweens per frame step (the
// tween pass alone, and a whole frame with it), with a tweeny peer stepping
// the same number of single-value tweens; 1,000 idle particle systems in a
// frame; 1,000 playing ones for scale.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace Hostrun;

constexpr int kTweens = 10000;

// Endless x moves of 10,000 scenits, each its own tween.
void TweenPass(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i)
        Tweens::LocalMoveX(Scenit::Create("t"), 10, 1 + (i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo);
    world.Step(0.016);
    TweenRuntime& rt = world.Service<TweenRuntime>();
    for (auto _ : state) rt.Step(0.016f, 0.016f);
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TweenPass)->Unit(benchmark::kMicrosecond);

void FrameWithTweens(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i)
        Tweens::LocalMoveX(Scenit::Create("t"), 10, 1 + (i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo);
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
}
BENCHMARK(FrameWithTweens)->Unit(benchmark::kMicrosecond);

// The same in sequences of two moves each (5,000 sequences).
void SequencePass(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens / 2; ++i) {
        Scenit* s = Scenit::Create("t");
        Sequence q = Tweens::NewSequence();
        q.Append(Tweens::LocalMoveX(s, 10, 1)).Append(Tweens::LocalMoveY(s, 10, 1)).SetLoops(-1);
    }
    world.Step(0.016);
    TweenRuntime& rt = world.Service<TweenRuntime>();
    for (auto _ : state) rt.Step(0.016f, 0.016f);
}
BENCHMARK(SequencePass)->Unit(benchmark::kMicrosecond);

// Peer: tweeny stepping 10,000 float tweens that write through a callback.
void TweenyPeer(benchmark::State& state) {
    std::vector<float> x(kTweens);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto t = tweeny::from(0.f).to(10.f).during(1000 + (i % 7) * 100).via(tweeny::easing::linear);
        t.onStep([&x, i](float v) {
            x[static_cast<size_t>(i)] = v;
            return false;
        });
        tweens.push_back(std::move(t));
    }
    for (auto _ : state)
        for (auto& t : tweens) {
            if (t.progress() >= 1.f) t.seek(0);
            t.step(16);
        }
    benchmark::DoNotOptimize(x.data());
}
BENCHMARK(TweenyPeer)->Unit(benchmark::kMicrosecond);

void ParticlesInAFrame(benchmark::State& state) {
    World world;
    const bool playing = state.range(0) != 0;
    for (int i = 0; i < 1000; ++i) {
        auto* p = Scenit::Create("fx")->AddBehaviour<ParticleSystem>();
        p->main.maxParticles = 50;
        if (!playing) p->Stop(false, true);
    }
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
    state.SetLabel(playing ? "1,000 playing" : "1,000 idle");
}
BENCHMARK(ParticlesInAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame alone with 1,000 behaviours that do nothing, for comparison.
struct Idle : Behaviour {};
void FrameWithIdleBehaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) Scenit::Create("b")->AddBehaviour<Idle>();
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
}
BENCHMARK(FrameWithIdleBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
