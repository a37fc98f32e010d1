#pragma once
#include <gtest/gtest.h>

// Drops every game singleton and class-wide run state after each test, so no test sees what
// an earlier one left behind, whatever the order (--gtest_shuffle). It is registered once, at
// start-up, for the whole unit_tests binary; no fixture needs to reset these itself.
//
// It runs after the fixture is destroyed, when the test's HeadlessApp (and so its Director)
// is gone. The one thing it cannot do then is release the spawn pools: pooled bubbles are
// nodes of that Director, so a fixture that spawned bubbles still destroys SpawnManager
// before its HeadlessApp. A test that forgets, or that leaves a Director alive, fails here.
class GameSingletonReset : public ::testing::EmptyTestEventListener {
public:
    // What the listener does after each test, callable directly; failures are reported as
    // test failures of the running test.
    static void resetAll();

    void OnTestEnd(const ::testing::TestInfo& test) override;
};
