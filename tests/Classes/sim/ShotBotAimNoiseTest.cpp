/*
 * Tests the aiming error that can be given to the simulator's bot. Whole runs of level 10 are
 * played with a seed and a noise value, and the angles fired are read back out of the trace text.
 * Zero noise must leave the bot's run unchanged, while a noise of 1.5 must repeat for the same
 * seed and shift the aims slightly. The last test covers the command-line option that sets the
 * value.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "SimCommandLine.h"
#include "sim/SimRun.h"
#include "sim/SimTrace.h"
#include "support/TestEnvironment.h"

namespace {

struct Played {
    std::string trace;
    std::vector<float> angles;
    SimRun::Result result;
};

Played playLevel10(const TestEnvironment& env, float aimNoise, unsigned seed) {
    SimRun::Config config;
    config.levelNumber = 10;
    config.seed = seed;
    config.dataDir = env.writablePath();
    config.bot = true;
    config.aimNoise = aimNoise;
    // Three minutes of play at 60 frames a second, or 10800 frames.
    config.frameCap = 60 * 60 * 3;
    Played played;
    SimTrace trace;
    std::string error;
    EXPECT_TRUE(SimRun::play(config, &trace, played.result, error)) << error;
    played.trace = trace.text();
    const std::string key = "{\"type\":\"shot\",\"angle\":";
    // The key ends right where the number begins, and stof stops at the first character that is no
    // part of it, so the rest of the trace after the angle does no harm. The angles come out in
    // the order fired.
    for (size_t at = played.trace.find(key); at != std::string::npos; at = played.trace.find(key, at + 1)) {
        played.angles.push_back(std::stof(played.trace.substr(at + key.size())));
    }
    return played;
}

}  // namespace

// This config never sets aimNoise, so the test compares the default with an explicit 0 and fails
// if either one disturbs the run.
TEST(ShotBotAimNoiseTest, NoNoiseIsTheExactBot) {
    TestEnvironment env;
    SimRun::Config config;
    config.levelNumber = 10;
    config.seed = 4;
    config.dataDir = env.writablePath();
    config.bot = true;
    config.frameCap = 60 * 60 * 3;
    SimTrace exact;
    SimRun::Result result;
    std::string error;
    ASSERT_TRUE(SimRun::play(config, &exact, result, error)) << error;
    EXPECT_EQ(playLevel10(env, 0.0f, 4).trace, exact.text());
}

TEST(ShotBotAimNoiseTest, TheShakenAimsRepeatForASeedAndMissTheExactAimsByAFewDegrees) {
    TestEnvironment env;
    const Played exact = playLevel10(env, 0.0f, 4);
    const Played first = playLevel10(env, 1.5f, 4);
    const Played again = playLevel10(env, 1.5f, 4);
    EXPECT_EQ(first.trace, again.trace);
    ASSERT_FALSE(first.angles.empty());
    ASSERT_FALSE(exact.angles.empty());
    // Before the first shot both runs have drawn the same numbers from rand(): the board and
    // the cannon bubble are the same, so the first aims differ by the hand's error alone.
    const float error = first.angles[0] - exact.angles[0];
    EXPECT_NE(error, 0.0f);
    // 6 degrees is four times the noise of 1.5, which leaves room for an unusually large error.
    EXPECT_LT(std::fabs(error), 6.0f);
    // The exact bot aims on a half-degree grid; a shaken aim almost never lands on it.
    int offGrid = 0;
    // Doubling turns the half-degree grid into whole numbers: 12.5 becomes 25 and is on the grid,
    // 12.7 becomes 25.4 and is 0.4 off. Each angle off the grid adds one.
    for (float angle : first.angles) offGrid += std::fabs(angle * 2.0f - std::round(angle * 2.0f)) > 1e-3f;
    // Nine tenths in whole numbers: of 20 shots at least 18 must be off the grid.
    EXPECT_GE(offGrid * 10, static_cast<int>(first.angles.size()) * 9);
}

TEST(ShotBotAimNoiseTest, TheCommandLineReadsTheAimingError) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimCommandLine::parse({"--level", "3", "--bot", "--aim-noise", "1.5"}, options, error)) << error;
    EXPECT_FLOAT_EQ(options.aimNoise, 1.5f);
    // The same options object is parsed into again, so a noise of 1.5 left over from the call
    // before would show here.
    ASSERT_TRUE(SimCommandLine::parse({"--level", "3", "--bot"}, options, error)) << error;
    EXPECT_FLOAT_EQ(options.aimNoise, 0.0f);
    for (const char* bad : {"-1", "abc", "", "81"}) {
        EXPECT_FALSE(SimCommandLine::parse({"--level", "3", "--bot", "--aim-noise", bad}, options, error)) << bad;
        EXPECT_NE(error.find("--aim-noise"), std::string::npos) << bad;
    }
    // As the last argument the option has no value to read, which is an error too.
    EXPECT_FALSE(SimCommandLine::parse({"--level", "3", "--bot", "--aim-noise"}, options, error));
}
