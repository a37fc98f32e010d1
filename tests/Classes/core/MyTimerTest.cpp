/*
 * Runs the countdown timer on a headless app, where 60 steps make one second. A timer is given its
 * remaining time and callbacks, then started with openUpdate; it ends by running out, by
 * closeUpdate or by being destroyed.
 */
#include <gtest/gtest.h>
#include <vector>
#include "core/MyTimer.h"
#include "engine/platform/HeadlessApp.h"

TEST(MyTimerTest, CountsDownInSecondTicksAndFinishesOnce) {
    eng::HeadlessApp app;
    MyTimer timer;
    std::vector<float> ticks;
    int finished = 0;
    timer.remaining = 3.0f;
    timer.onTick = [&](float left) { ticks.push_back(left); };
    timer.onFinished = [&] { ++finished; };
    timer.openUpdate();

    app.step(59);
    EXPECT_TRUE(ticks.empty());
    app.step(1);
    // This must stop the test on failure, because the next line reads ticks[0].
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_NEAR(ticks[0], 2.0f, 1e-3f);
    app.step(120);
    // Three seconds give two ticks, with 2 and 1 left; the last second calls onFinished instead of
    // a tick with 0.
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[1], 1.0f, 1e-3f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(timer.isRunning());
    app.step(180);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST(MyTimerTest, CloseUpdateStopsTheCountdown) {
    eng::HeadlessApp app;
    MyTimer timer;
    int calls = 0;
    timer.remaining = 5.0f;
    timer.onTick = [&](float) { ++calls; };
    timer.onFinished = [&] { ++calls; };
    timer.openUpdate();
    app.step(60);
    timer.closeUpdate();
    app.step(600);
    // The single call is the tick of the first second, before the timer was closed.
    EXPECT_EQ(calls, 1);
}

TEST(MyTimerTest, DestroyingARunningTimerUnschedulesIt) {
    eng::HeadlessApp app;
    int calls = 0;
    {
        // The inner scope ends the timer while the app lives on and can still run its scheduler.
        MyTimer timer;
        timer.remaining = 2.0f;
        timer.onTick = [&](float) { ++calls; };
        timer.onFinished = [&] { ++calls; };
        timer.openUpdate();
    }
    app.step(180);  // would call into the dead timer if it were still scheduled
    EXPECT_EQ(calls, 0);
}
