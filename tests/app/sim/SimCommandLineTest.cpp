/*
 * Checks the level runs of SimCommandLine::parse: what each option leaves in SimOptions, and the
 * message for each bad list. A run needs --level and something to fire, either --shots angles or
 * --bot, and the two may be given together. The level is a number or a file path, told apart by
 * levelIsNumber.
 */
#include <gtest/gtest.h>
#include "SimCommandLine.h"

TEST(SimCommandLineTest, ReadsEveryOption) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimCommandLine::parse({"--level", "12", "--seed", "7", "--shots", "0,-80,80,12.5", "--bot", "--runs",
                                       "20", "--trace", "--data", "/tmp/x"},
                                      options, error))
        << error;
    EXPECT_TRUE(options.levelIsNumber);
    EXPECT_EQ(options.levelNumber, 12);
    EXPECT_EQ(options.seed, 7u);
    // Both limits, -80 and 80, are themselves allowed; the table below refuses 80.5 and -81. The
    // floats can be compared exactly because all four values have an exact binary form.
    EXPECT_EQ(options.shots, (std::vector<float>{0.0f, -80.0f, 80.0f, 12.5f}));
    EXPECT_TRUE(options.bot);
    EXPECT_EQ(options.runs, 20);
    EXPECT_TRUE(options.runsGiven);
    EXPECT_TRUE(options.trace);
    EXPECT_EQ(options.dataDir, "/tmp/x");

    ASSERT_TRUE(SimCommandLine::parse({"--level", "some/dir/level3.txt", "--bot"}, options, error));
    EXPECT_FALSE(options.levelIsNumber);
    EXPECT_EQ(options.level, "some/dir/level3.txt");
    // One run is the default, so runsGiven is what tells an omitted --runs from an explicit 1.
    // Both fields must lose the values of the first parse.
    EXPECT_EQ(options.runs, 1);
    EXPECT_FALSE(options.runsGiven);
}

TEST(SimCommandLineTest, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"--level", "1", "--shots", "10,80.5"}, "angle 80.5 is outside -80..80"},
        {{"--level", "1", "--shots", "-81"}, "angle -81 is outside -80..80"},
        {{"--level", "1", "--shots", "10,,20"}, "'' is not an angle"},
        {{"--level", "1", "--shots", "up"}, "'up' is not an angle"},
        {{"--level", "1"}, "nothing to fire"},
        {{"--shots", "0"}, "--level is required"},
        {{"--level", "1", "--bot", "--runs", "0"}, "is not a run count"},
        {{"--level", "1", "--bot", "--seed", "-3"}, "is not a seed"},
        {{"--level", "1", "--bot", "--seed"}, "--seed needs a value"},
        {{"--level", "1", "--bot", "--fast"}, "unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(SimCommandLine::parse(c.args, options, error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}
