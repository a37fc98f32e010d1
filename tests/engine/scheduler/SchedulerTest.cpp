/*
 * Feeds the scheduler frames of a fixed length by hand and checks what runs, in which order and
 * how often. It covers updates sorted by priority, timers with intervals, repeats and delays,
 * pausing by target, and functions queued for the main thread. Targets are addresses of local
 * integers, used purely as identities. No app or clock is involved, so one call to update is one
 * frame and counts can be compared exactly.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "engine/scheduler/Scheduler.h"

namespace {

using eng::Scheduler;
// 1/60 has no exact float value, so a timer's sum of these steps can miss a whole second slightly;
// the timer tests still demand the exact frame.
constexpr float kFrame = 1.0f / 60.0f;

void stepFrames(Scheduler& scheduler, int frames) {
    for (int i = 0; i < frames; ++i) scheduler.update(kFrame);
}

TEST(SchedulerTest, UpdatesRunByPriorityThenScheduleOrder) {
    Scheduler scheduler;
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    scheduler.scheduleUpdate(&a, 5, false, [&](float) { order.push_back("a"); });
    // Scheduled second but run first because -1 is the lowest priority; a and c tie at 5 and keep
    // their scheduling order.
    scheduler.scheduleUpdate(&b, -1, false, [&](float) { order.push_back("b"); });
    scheduler.scheduleUpdate(&c, 5, false, [&](float) { order.push_back("c"); });
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

// Updates removed and added from frame to frame (nodes coming and going) keep the order by
// priority, a removed one never runs again, and one scheduled again at a new priority runs its
// new function there.
TEST(SchedulerTest, UpdatesThatComeAndGoKeepThePriorityOrder) {
    Scheduler scheduler;
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0;
    // Makes a callback that logs the given name. The pointer is copied, which is enough because
    // string literals last for the whole program.
    auto named = [&order](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    scheduler.scheduleUpdate(&a, 2, false, named("a"));
    scheduler.scheduleUpdate(&b, 4, false, named("b"));
    scheduler.update(kFrame);
    scheduler.unscheduleUpdate(&a);
    scheduler.update(kFrame);
    scheduler.scheduleUpdate(&c, 3, false, named("c"));
    scheduler.scheduleUpdate(&d, 1, false, named("d"));
    // b moves from 4 to 0 and so ahead of d at 1 and c at 3; its old place must not run as well.
    scheduler.scheduleUpdate(&b, 0, false, named("b"));  // a new priority
    order.clear();
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "c"}));
    scheduler.unscheduleAllForTarget(&d);
    scheduler.scheduleUpdate(&a, 5, false, named("a"));
    order.clear();
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a"}));
}

// Records made ahead of play are handed out like new ones: none runs on its own, each keeps
// its target's priority, and one taken back is given to the next target.
TEST(SchedulerTest, ReservedUpdateRecordsBehaveAsNewOnes) {
    // Four targets are used below, so 1 and 3 run out of reserved records while 64 leaves some
    // unused.
    for (std::size_t reserved : {std::size_t(1), std::size_t(3), std::size_t(64)}) {
        SCOPED_TRACE(reserved);
        Scheduler scheduler;
        scheduler.reserveUpdates(reserved);
        std::vector<std::string> order;
        int a = 0, b = 0, c = 0, d = 0;
        auto named = [&order](const char* name) { return [&order, name](float) { order.push_back(name); }; };
        scheduler.update(kFrame);
        EXPECT_TRUE(order.empty());
        scheduler.scheduleUpdate(&a, 2, false, named("a"));
        // b schedules c again on each of its runs, yet c is logged once a frame. In the first
        // frame c is new and has to wait for the next one, where its priority 3 puts it before b.
        scheduler.scheduleUpdate(&b, 4, false, [&](float) {
            order.push_back("b");
            scheduler.scheduleUpdate(&c, 3, false, named("c"));
        });
        scheduler.update(kFrame);
        EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
        scheduler.unscheduleUpdate(&a);
        // The third argument starts the update paused, so d takes a place at priority 1 but stays
        // silent until it is resumed.
        scheduler.scheduleUpdate(&d, 1, true, named("d"));
        order.clear();
        scheduler.update(kFrame);
        EXPECT_EQ(order, (std::vector<std::string>{"c", "b"}));
        scheduler.resumeTarget(&d);
        scheduler.scheduleUpdate(&a, 5, false, named("a"));
        order.clear();
        scheduler.update(kFrame);
        // The priorities are now 1 for d, 3 for c, 4 for b and 5 for a, which came back at the end
        // instead of at its former 2.
        EXPECT_EQ(order, (std::vector<std::string>{"d", "c", "b", "a"}));
    }
}

TEST(SchedulerTest, OneSecondTimerFiresOnTheSixtiethFrame) {
    Scheduler scheduler;
    int target = 0;
    std::vector<float> elapsed;
    scheduler.schedule([&](float dt) { elapsed.push_back(dt); }, &target, 1.0f, false, "tick");
    stepFrames(scheduler, 59);
    EXPECT_TRUE(elapsed.empty());
    stepFrames(scheduler, 1);
    ASSERT_EQ(elapsed.size(), 1u);
    EXPECT_NEAR(elapsed[0], 1.0f, 1e-5f);
    // Another 240 frames add exactly four calls, which would fail if rounding errors built up from
    // one interval to the next.
    stepFrames(scheduler, 60 * 4);
    EXPECT_EQ(elapsed.size(), 5u);
}

TEST(SchedulerTest, RepeatAndDelayCountExactly) {
    Scheduler scheduler;
    int target = 0, calls = 0;
    // Three calls: after 0.5 s, then every 0.25 s.
    scheduler.schedule([&](float) { ++calls; }, &target, 0.25f, 2, 0.5f, false, "r");
    stepFrames(scheduler, 29);
    EXPECT_EQ(calls, 0);
    stepFrames(scheduler, 1);
    EXPECT_EQ(calls, 1);
    stepFrames(scheduler, 30);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(scheduler.isScheduled("r", &target));
}

TEST(SchedulerTest, PausedTargetsStandStill) {
    // A pause holds the target's update and timers whether it came before or after they were
    // scheduled, survives a new priority, and ends with the resume or with unscheduling all.
    for (bool pauseFirst : {true, false}) {
        SCOPED_TRACE(pauseFirst);
        Scheduler scheduler;
        int target = 0, other = 0, updates = 0, ticks = 0, others = 0;
        if (pauseFirst) scheduler.pauseTarget(&target);
        scheduler.scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
        // An interval of 0 fires on every frame, so ticks can be compared with updates directly.
        scheduler.schedule([&](float) { ++ticks; }, &target, 0.0f, false, "each");
        scheduler.scheduleUpdate(&other, 1, false, [&](float) { ++others; });
        if (!pauseFirst) scheduler.pauseTarget(&target);
        stepFrames(scheduler, 5);
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(others, 5);
        // Scheduling again under a new priority replaces the update; were the pause kept with the
        // old entry alone, it would be lost here.
        scheduler.scheduleUpdate(&target, 2, false, [&](float) { ++updates; });
        stepFrames(scheduler, 2);
        EXPECT_EQ(updates, 0);
        scheduler.resumeTarget(&target);
        stepFrames(scheduler, 5);
        EXPECT_EQ(updates, 5);
        EXPECT_EQ(ticks, 5);
        scheduler.pauseTarget(&target);
        // Drops the timer and the pause together, so the update scheduled next runs at once and
        // takes the count from 5 to 6.
        scheduler.unscheduleAllForTarget(&target);
        scheduler.scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
        stepFrames(scheduler, 1);
        EXPECT_EQ(updates, 6);
        EXPECT_FALSE(scheduler.isTargetPaused(&target));
    }
}

TEST(SchedulerTest, ChangesFromInsideCallbacksAreSafe) {
    Scheduler scheduler;
    int self = 0, other = 0, late = 0;
    int selfCalls = 0, otherCalls = 0, lateCalls = 0;
    scheduler.schedule(
        [&](float) {
            ++selfCalls;
            // The lambda goes on using its captures after removing itself, so the scheduler has to
            // keep the callable alive until it returns.
            scheduler.unschedule("self", &self);
            scheduler.unscheduleAllForTarget(&other);
            scheduler.schedule([&](float) { ++lateCalls; }, &late, 0.0f, false, "late");
        },
        &self, 0.0f, false, "self");
    scheduler.schedule([&](float) { ++otherCalls; }, &other, 0.0f, false, "other");
    scheduler.update(kFrame);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);  // removed earlier in the same frame: never runs again
    EXPECT_EQ(lateCalls, 0);   // added during the frame: starts next frame
    // The new timer fires in both of these frames, while the one that removed itself stays at its
    // single call.
    stepFrames(scheduler, 2);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 2);
}

TEST(SchedulerTest, MainThreadQueueRunsInCallOrderFromAnyThread) {
    Scheduler scheduler;
    std::vector<int> seen;
    std::thread worker([&] {
        // The worker merely queues; the functions run inside update on the test's thread, so seen
        // needs no lock. i is captured by value because the loop has moved on by then.
        for (int i = 0; i < 3; ++i) scheduler.performFunctionInMainThread([&seen, i] { seen.push_back(i); });
    });
    // Joining first makes the count of three certain and puts all the queueing before the update.
    worker.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(scheduler.pendingMainThreadFunctions(), 3u);
    scheduler.update(kFrame);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

}  // namespace
