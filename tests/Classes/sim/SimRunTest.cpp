/*
 * Plays whole simulated level runs, with fixed aims, the bot or both, and checks how they end.
 * Each test builds a config on its own data directory, hands it to SimRun::play, and reads the
 * outcome, moves, frames or trace that come back. A true return means only that the run was
 * played: a lost or unfinished level is told by the outcome. Several tests thus use Unfinished as
 * the sign of a turn that got stuck.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "sim/SimRun.h"
#include "sim/SimTrace.h"
#include "support/TestEnvironment.h"

namespace {

// Gives a run of level 1. Fields not set here keep their defaults, and each test changes what it
// needs afterwards.
SimRun::Config configFor(const TestEnvironment& env, unsigned seed) {
    SimRun::Config config;
    config.levelNumber = 1;
    config.seed = seed;
    config.dataDir = env.writablePath();
    return config;
}

}  // namespace

TEST(SimRunTest, TheSameSeedAndShotsGiveTheSameTraceInOneProcess) {
    TestEnvironment env;
    SimRun::Config config = configFor(env, 11);
    config.shots = {0.0f, 35.0f, -35.0f, 70.0f};
    config.bot = true;
    config.frameCap = 60 * 60;
    std::string traces[2];
    SimRun::Result results[2];
    // Both passes share one config but have their own trace, so a difference can only come from
    // state the first run left behind in the process.
    for (int i = 0; i < 2; ++i) {
        SimTrace trace;
        std::string error;
        ASSERT_TRUE(SimRun::play(config, &trace, results[i], error)) << error;
        traces[i] = trace.text();
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(results[0].frames, results[1].frames);
    EXPECT_EQ(results[0].score, results[1].score);
    // Two traces in which nothing happened would also be equal; this makes sure at least one group
    // was recorded.
    EXPECT_NE(traces[0].find("{\"type\":\"group\",\"reason\":"), std::string::npos);
    // Four aims are given, so fewer moves than that would mean one was not fired.
    EXPECT_GE(results[0].movesUsed, 4);
}

TEST(SimRunTest, TheBotWinsTheFirstLevel) {
    TestEnvironment env;
    int wins = 0;
    // Stops at the first win and tries at most three seeds. Losing a seed is allowed, but a run
    // that does not finish fails the test.
    for (unsigned seed = 1; seed <= 3 && wins == 0; ++seed) {
        SimRun::Config config = configFor(env, seed);
        config.bot = true;
        SimRun::Result result;
        std::string error;
        ASSERT_TRUE(SimRun::play(config, nullptr, result, error)) << error;
        EXPECT_NE(result.outcome, SimRun::Outcome::Unfinished) << "seed " << seed;
        if (result.outcome == SimRun::Outcome::Won) {
            ++wins;
            EXPECT_GT(result.score, 0);
            EXPECT_GE(result.stars, 0);
            EXPECT_LE(result.movesUsed, 25);
        }
    }
    EXPECT_GE(wins, 1);
}

TEST(SimRunTest, ChomperRunsWithBubblesCulledMidMovePlayToTheirEnd) {
    // Each of these once lost a turn release with a bubble the swing culled mid-ripple (the
    // first four) or mid-snail-move (the last), and sat resolving until the frame cap.
    struct Case {
        int level;
        unsigned seed;
    };
    const Case cases[] = {{23, 1}, {23, 3}, {23, 7}, {26, 6}, {31, 19}};
    TestEnvironment env;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seed " << c.seed);
        SimRun::Config config = configFor(env, c.seed);
        // configFor always picks level 1, so the level of the case has to be set after it.
        config.levelNumber = c.level;
        config.bot = true;
        SimRun::Result result;
        std::string error;
        ASSERT_TRUE(SimRun::play(config, nullptr, result, error)) << error;
        // The frame cap stays at its default here, and a turn that never releases runs into it and
        // comes back as Unfinished.
        EXPECT_NE(result.outcome, SimRun::Outcome::Unfinished);
    }
}

TEST(SimRunTest, AFrameCapEndsARunUnfinished) {
    TestEnvironment env;
    SimRun::Config config = configFor(env, 2);
    config.bot = true;
    config.frameCap = 200;
    SimTrace trace;
    SimRun::Result result;
    std::string error;
    ASSERT_TRUE(SimRun::play(config, &trace, result, error)) << error;
    EXPECT_EQ(result.outcome, SimRun::Outcome::Unfinished);
    EXPECT_GE(result.frames, 200u);
    // The run may pass the cap by a few frames before it stops: 200 to 209 are accepted.
    EXPECT_LT(result.frames, 210u);
    EXPECT_NE(trace.text().find("{\"type\":\"end\",\"result\":\"unfinished\""), std::string::npos);
}

TEST(SimRunTest, EveryGivenAimIsFiredWhenTheHeroPigsButtonCoversThePress) {
    // From 5 moves left the pig's "+5" button stands where the usual press of some of these
    // aims would land.
    TestEnvironment env;
    // No bot is set, so the moves counted below come from the given aims alone.
    SimRun::Config config = configFor(env, 1);
    config.shots = {-7.52f, 9.44f, 67.03f, -5.43f, 1.24f, 13.81f, -49.82f, 1.88f, 20.52f, -31.06f};
    SimRun::Result result;
    std::string error;
    ASSERT_TRUE(SimRun::play(config, nullptr, result, error)) << error;
    // Ten aims must cost ten moves. With the level's 12 moves, 5 are left after the seventh aim,
    // so the last three are fired while the button is up; a press it swallowed would leave the
    // count short.
    EXPECT_EQ(result.movesUsed, 10);
}

TEST(SimRunTest, ALostRunTakesTheOutOfMovesQuitAndEndsLost) {
    TestEnvironment env;
    SimRun::Config config = configFor(env, 1);
    // Level 1 has 12 moves; aims this far to the side free nothing.
    config.shots = std::vector<float>(14, 75.0f);
    SimRun::Result result;
    std::string error;
    ASSERT_TRUE(SimRun::play(config, nullptr, result, error)) << error;
    EXPECT_EQ(result.outcome, SimRun::Outcome::Lost);
    EXPECT_EQ(result.movesUsed, 12);
}
