/*
 * Runs tables of good and bad arguments through the parser and checks the resulting options or the
 * error text. Each case starts with fresh options and an empty error, so fields that the arguments
 * do not set show their defaults and nothing carries over between cases. A good case must leave
 * the error empty, while a bad one must give a single line that contains the text listed for it.
 */
#include "CommandLine.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, AcceptsEveryOptionAndFillsDefaults) {
    struct Case {
        std::vector<std::string> args;
        int level;
        std::string screenshot;
        int frames;
        std::string data;
        bool help;
    };
    const int defaultFrames = CommandLine::DEFAULT_SCREENSHOT_FRAMES;
    // Level 0 means that no level was given, which is unambiguous because "--level 0" is refused
    // as input. Options may come in either order, so --frames cannot be judged before the rest is
    // read. A repeated option takes its last value: --level 3 --level 4 gives 4.
    const Case cases[] = {
        {{}, 0, "", defaultFrames, "", false},
        {{"--level", "12"}, 12, "", defaultFrames, "", false},
        {{"--screenshot", "a.png", "--frames", "30"}, 0, "a.png", 30, "", false},
        {{"--frames", "1", "--screenshot", "b.png"}, 0, "b.png", 1, "", false},
        {{"--screenshot", "c.png"}, 0, "c.png", defaultFrames, "", false},
        {{"--data", "/tmp/x", "--level", "3", "--level", "4"}, 4, "", defaultFrames, "/tmp/x", false},
        {{"--help"}, 0, "", defaultFrames, "", true},
        {{"--level", "2", "-h"}, 2, "", defaultFrames, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        AppOptions options;
        std::string error;
        ASSERT_TRUE(CommandLine::parse(c.args, options, error)) << error;
        EXPECT_EQ(options.level, c.level);
        EXPECT_EQ(options.screenshotPath, c.screenshot);
        EXPECT_EQ(options.frames, c.frames);
        EXPECT_EQ(options.dataDir, c.data);
        EXPECT_EQ(options.help, c.help);
        EXPECT_TRUE(error.empty());
    }
}

TEST(CommandLineTest, RejectsMalformedArgumentsWithOneLineNamingTheCulprit) {
    struct Case {
        std::vector<std::string> args;
        // Part of the error text, not the whole. The quotes in entries such as '0' matter, as a
        // bare 0 could also match a digit of some other number in the message.
        std::string mentioned;
    };
    // A level is plain digits from 1 up, so a sign, a space or a trailing letter is refused. The
    // twenty-digit value is too large even for 64 bits, so parse has to notice the overflow
    // instead of wrapping round.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"level", "3"}, "level"},
        {{"--level"}, "--level"},
        {{"--level", ""}, "--level"},
        {{"--level", "0"}, "'0'"},
        {{"--level", "-3"}, "'-3'"},
        {{"--level", "+3"}, "'+3'"},
        {{"--level", "3x"}, "'3x'"},
        {{"--level", " 3"}, "' 3'"},
        {{"--level", "99999999999999999999"}, "99999999999999999999"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", "a.png", "--frames", "0"}, "'0'"},
        {{"--screenshot", "a.png", "--frames", "36001"}, "'36001'"},
        {{"--frames", "10"}, "--screenshot"},
        {{"--data"}, "--data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        AppOptions options;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, options, error));
        EXPECT_NE(error.find(c.mentioned), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    std::string usage = CommandLine::usage("bubbleshooter");
    for (const char* option : {"--level", "--screenshot", "--frames", "--data", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
