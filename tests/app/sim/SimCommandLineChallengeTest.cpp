/*
 * Covers the challenge run of the simulator's command line: the options that go with --challenge,
 * and the one-line messages for those that do not. It needs --bot and accepts a seed, a trace and
 * a data folder, while options that shape level, campaign or wheel runs are turned down with one
 * shared message. Accepted lists go through one reused SimOptions, refused ones each get a new
 * one.
 */
#include <gtest/gtest.h>
#include "SimCommandLine.h"

TEST(SimCommandLineChallengeTest, ReadsAChallengeRunWithTheBotTheSeedTheTraceAndTheDataFolder) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimCommandLine::parse({"--challenge", "--bot", "--seed", "7", "--trace", "--data", "/tmp/c"}, options,
                                      error))
        << error;
    EXPECT_TRUE(options.challenge);
    EXPECT_TRUE(options.bot);
    EXPECT_TRUE(options.trace);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.dataDir, "/tmp/c");
    // No --seed this time: the 7 of the parse before must give way to the default of 1.
    ASSERT_TRUE(SimCommandLine::parse({"--bot", "--challenge"}, options, error)) << error;
    EXPECT_EQ(options.seed, 1u);
    ASSERT_TRUE(SimCommandLine::parse({"--level", "1", "--bot"}, options, error)) << error;
    EXPECT_FALSE(options.challenge);
}

TEST(SimCommandLineChallengeTest, RefusesAChallengeWithoutTheBotOrWithOptionsOfOtherRuns) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // The last entry is one letter longer than a real option, so it fails if names are matched by
    // prefix. An empty --data value is refused as well, apart from a missing one.
    const Case cases[] = {
        {{"--challenge"}, "--challenge needs --bot"},
        {{"--challenge", "--seed", "3"}, "--challenge needs --bot"},
        {{"--challenge", "--bot", "--level", "2"}, "--challenge plays one challenge run"},
        {{"--challenge", "--bot", "--shots", "10"}, "--challenge plays one challenge run"},
        {{"--challenge", "--bot", "--runs", "2"}, "--challenge plays one challenge run"},
        {{"--challenge", "--bot", "--campaign", "2"}, "--challenge plays one challenge run"},
        {{"--challenge", "--bot", "--spin", "2"}, "--challenge plays one challenge run"},
        {{"--challenge", "--bot", "--spend", "never"}, "--challenge plays one challenge run"},
        {{"--challenge", "--bot", "--aim-noise", "3"}, "--challenge plays one challenge run"},
        {{"--challenge", "--bot", "--seed", "x"}, "--seed: 'x' is not a seed"},
        {{"--challenge", "--bot", "--seed"}, "--seed needs a value"},
        {{"--challenge", "--bot", "--data", ""}, "--data needs a folder"},
        {{"--challenge", "--bot", "--challenges"}, "unknown option '--challenges'"},
    };
    for (const Case& c : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(SimCommandLine::parse(c.args, options, error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}
