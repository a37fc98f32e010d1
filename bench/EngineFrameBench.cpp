#include <benchmark/benchmark.h>
#include "engine/actions/EaseSine.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// One frame of the action system with N running actions: each node runs a looping sequence
// of eased moves and a rotation, the shapes the game's bubbles and dialogs use.
void BM_ActionFrame(benchmark::State& state) {
    const int actions = int(state.range(0));
    eng::HeadlessApp app;
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < actions / 2; ++i) {
        eng::Node* node = eng::Node::create();
        scene->addChild(node);
        auto* out = eng::EaseSineOut::create(eng::MoveBy::create(0.5f, {10, 0}));
        auto* back = eng::EaseSineIn::create(eng::MoveBy::create(0.5f, {-10, 0}));
        node->runAction(eng::RepeatForever::create(eng::Sequence::create(out, back)));
        node->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 90)));
    }
    app.runScene(scene);
    for (auto _ : state) app.step();
    state.counters["actions"] = double(actions);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ActionFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The scheduler alone: N keyed timers at mixed intervals plus N per-frame updates.
void BM_SchedulerFrame(benchmark::State& state) {
    const int targets = int(state.range(0));
    eng::Scheduler scheduler;
    std::vector<int> ids(std::size_t(targets), 0);
    long calls = 0;
    for (int i = 0; i < targets; ++i) {
        scheduler.scheduleUpdate(&ids[std::size_t(i)], i % 3 - 1, false, [&calls](float) { ++calls; });
        scheduler.schedule([&calls](float) { ++calls; }, &ids[std::size_t(i)], 0.1f * float(i % 10), false, "t");
    }
    for (auto _ : state) scheduler.update(1.0f / 60.0f);
    benchmark::DoNotOptimize(calls);
    state.counters["targets"] = double(targets);
}
BENCHMARK(BM_SchedulerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
