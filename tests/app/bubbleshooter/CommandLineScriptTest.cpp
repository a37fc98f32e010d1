/*
 * Checks how the parser handles --script: which options it goes with, which it refuses, and the
 * exact error text for each refusal.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "CommandLine.h"

TEST(CommandLineScriptTest, AScriptGoesWithTheDataFolderAndALevel) {
    AppOptions options;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--script", "tour.txt", "--data", "/tmp/p", "--level", "30"}, options, error))
        << error;
    EXPECT_EQ(options.scriptPath, "tour.txt");
    EXPECT_EQ(options.dataDir, "/tmp/p");
    EXPECT_EQ(options.level, 30);
    EXPECT_TRUE(options.screenshotPath.empty());
    // The same options object is used again on purpose: parse has to reset what an earlier call
    // set, or "tour.txt" would still be there.
    ASSERT_TRUE(CommandLine::parse({"--level", "2"}, options, error)) << error;
    EXPECT_TRUE(options.scriptPath.empty());
}

TEST(CommandLineScriptTest, AScriptWithoutAFileOrWithAScreenshotIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An empty value gets the same message as a missing one. In the last case the script does not
    // stand in for a screenshot, so --frames is refused as if it were alone.
    const Case cases[] = {
        {{"--script"}, "--script needs a value (try --help)"},
        {{"--script", ""}, "--script needs a value (try --help)"},
        {{"--script", "a.txt", "--screenshot", "b.png"},
         "--script and --screenshot do not go together (a script takes its pictures with 'shot FILE.png')"},
        {{"--script", "a.txt", "--frames", "10"}, "--frames only counts with --screenshot FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        AppOptions options;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, options, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_NE(CommandLine::usage("bubbleshooter").find("--script FILE"), std::string::npos);
}
