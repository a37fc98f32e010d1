// The campaign run as a program: `bubble-sim --campaign N --bot`.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include "support/ProgramRun.h"

namespace {

using Outcome = ProgramOutcome;

// Error output is joined to out here, so a failed run shows its messages in the same text as its
// trace.
Outcome run(const std::string& args) { return runProgram(std::string(BUBBLE_SIM_PROGRAM) + " " + args + " 2>&1"); }

std::vector<std::string> lines(const std::string& text) { return splitLines(text); }

// The wall time is the one thing two runs of a seed do not share.
std::string withoutWallTime(const std::string& text) {
    // The pattern covers both spellings, wallSeconds":1.25 in JSON and wallSeconds=1.25 in the
    // closing line, and reduces each to the bare name with its number gone.
    return std::regex_replace(text, std::regex("wallSeconds(\":|=)[0-9.]+"), "wallSeconds");
}

}  // namespace

TEST(CampaignProgramTest, TwoLevelsFromLaunchEndWithTheTotalsAndTheSameSeedPlaysTheSameGame) {
    const Outcome first = run("--campaign 2 --bot --seed 1 --trace");
    // Prints at most the last 2000 characters on failure. Sizes are unsigned, so without the test
    // a shorter output would make the subtraction wrap to a huge offset and substr would throw.
    ASSERT_EQ(first.status, 0) << first.out.substr(first.out.size() > 2000 ? first.out.size() - 2000 : 0);
    const std::vector<std::string> out = lines(first.out);
    // Guards the access to the last two lines below.
    ASSERT_GE(out.size(), 2u);
    // Two levels passed in two attempts leave level 3 on top. The coins are left open.
    EXPECT_EQ(out[out.size() - 2].rfind("{\"event\":\"campaign\",\"passed\":2,\"topLevel\":3,\"attempts\":2,\"coins\":", 0),
              0u)
        << out[out.size() - 2];
    // regex_match has to cover the whole line, so an extra field or a changed order fails too.
    EXPECT_TRUE(std::regex_match(out.back(), std::regex("campaign passed=2 topLevel=3 attempts=2 coins=[0-9]+ jewels=[0-9]+ "
                                                        "lives=[0-9]+ simSeconds=[0-9.]+ wallSeconds=[0-9.]+")))
        << out.back();
    int scenes = 0;
    int dialogs = 0;
    int levels = 0;
    for (const std::string& line : out) {
        scenes += line.rfind("{\"event\":\"scene\",\"name\":\"", 0) == 0;
        dialogs += line == "{\"event\":\"dialog\",\"name\":\"level_start\"}";
        levels += line.rfind("{\"type\":\"level\",\"number\":", 0) == 0;
    }
    EXPECT_GE(scenes, 4);  // Start, GamePlay, LevelMap, GamePlay
    EXPECT_GE(dialogs, 1);
    // A level line is written for each attempt, and there were two.
    EXPECT_EQ(levels, 2);

    const Outcome second = run("--campaign 2 --bot --seed 1 --trace");
    EXPECT_EQ(withoutWallTime(second.out), withoutWallTime(first.out));

    // Without --trace only the closing lines are written.
    const Outcome quiet = run("--campaign 1 --bot --seed 2");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    const std::vector<std::string> closing = lines(quiet.out);
    ASSERT_EQ(closing.size(), 2u) << quiet.out;
    EXPECT_EQ(closing[0].rfind("{\"event\":\"campaign\",\"passed\":1,", 0), 0u);
    EXPECT_EQ(closing[1].rfind("campaign passed=1 topLevel=2 attempts=", 0), 0u);
}

TEST(CampaignProgramTest, BadArgumentsExitWithTwoBeforeAnythingIsPlayed) {
    // The cases are a count of zero, a campaign without --bot and an unknown --spend value. The
    // error text is part of out, so the test looks for the absence of the closing line and not for
    // empty output.
    for (const char* args : {"--campaign 0 --bot", "--campaign 3", "--campaign 3 --bot --spend always"}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 2) << args;
        EXPECT_EQ(outcome.out.find("campaign passed="), std::string::npos) << outcome.out;
    }
}
