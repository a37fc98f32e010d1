/*
 * Covers parsing of --spin, which plays a number of days of the wheel and combines with a seed and
 * a data folder. Bad day counts and options of the other kinds of run must make parse return false
 * with a telling message.
 */
#include <gtest/gtest.h>
#include "SimCommandLine.h"

TEST(SimCommandLineSpinTest, ReadsDaysOfTheWheelWithTheSeedAndTheDataFolder) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimCommandLine::parse({"--spin", "30", "--seed", "4", "--data", "/tmp/w"}, options, error)) << error;
    EXPECT_EQ(options.spinDays, 30);
    EXPECT_EQ(options.seed, 4u);
    EXPECT_EQ(options.dataDir, "/tmp/w");
    // Parsing a level run into the same options must bring the 30 days back to 0, the value that
    // means no wheel run.
    ASSERT_TRUE(SimCommandLine::parse({"--level", "1", "--bot"}, options, error)) << error;
    EXPECT_EQ(options.spinDays, 0);
}

TEST(SimCommandLineSpinTest, RefusesBadDaysAndOptionsThatDoNotGoWithTheWheel) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // 100001 is one past the upper limit; --bot is refused here although campaign and challenge
    // runs require it.
    const Case cases[] = {
        {{"--spin", "0"}, "--spin: '0' is not a number of days"},
        {{"--spin", "week"}, "--spin: 'week' is not a number of days"},
        {{"--spin", "100001"}, "(1..100000)"},
        {{"--spin"}, "--spin needs a value"},
        {{"--spin", "3", "--level", "2"}, "--spin plays the wheel alone"},
        {{"--spin", "3", "--campaign", "2", "--bot"}, "--spin plays the wheel alone"},
        {{"--spin", "3", "--bot"}, "--spin plays the wheel alone"},
        {{"--spin", "3", "--trace"}, "--spin plays the wheel alone"},
        {{"--spin", "3", "--spend", "never"}, "--spin plays the wheel alone"},
    };
    for (const Case& c : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(SimCommandLine::parse(c.args, options, error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}
