// The simulator run as a program, the way a designer runs it.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

using Outcome = ProgramOutcome;

// Gives each test a temporary folder of its own for level files, game data and captured error
// text, and removes it with its contents afterwards.
class BubbleSimProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bubblesimtest-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the string has to be writable and holds the
        // real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Error text goes to a file and comes back in err, apart from out, so a test can demand that
    // out is empty or compare it as a pure trace.
    Outcome run(const std::string& args) const {
        return runProgram(std::string(BUBBLE_SIM_PROGRAM) + " " + args, dir + "stderr.txt");
    }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir + name, std::ios::binary) << text;
    }

    static std::vector<std::string> lines(const std::string& text) { return splitLines(text); }

    std::string dir;
};

// The move count of 3 comes back as "moves":3 in the trace, which shows that this file was the
// level played.
const char* const SMALL_LEVEL =
    "{\"mode\": 1, \"move_count\": 3, \"target_count\": 1, \"map\": \"0_0_11/1_0_11/2_0_12/3_0_12/4_0_30/5_0_13\","
    " \"overlap\": \"\", \"cannon_bubbles\": \"1_50/2_50\", \"random_bubbles\": \"1_50/2_50\","
    " \"star_scores\": [100, 200, 300], \"star_rewards\": [1, 2, 3]}";

}  // namespace

TEST_F(BubbleSimProgramTest, SameSeedAndShotsGiveTheSameTraceTwice) {
    // Both runs also share one data folder, so whatever the first leaves there must not change the
    // trace of the second.
    const std::string args = "--level 1 --seed 5 --shots 0,-30,25,60,-70 --trace --data " + dir + "data";
    Outcome first = run(args);
    Outcome second = run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    std::vector<std::string> trace = lines(first.out);
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace.front().rfind("{\"type\":\"level\",\"number\":1,\"mode\":1,\"moves\":", 0), 0u)
        << trace.front();
    // The five shots run out before the level is decided, and that still counts as a successful
    // run with status 0.
    EXPECT_EQ(trace.back().rfind("{\"type\":\"end\",\"result\":\"unfinished\"", 0), 0u) << trace.back();
    int boards = 0;
    int shots = 0;
    int turns = 0;
    for (const std::string& line : trace) {
        // Each comparison gives 0 or 1, so adding it counts the lines that start with that text.
        boards += line.rfind("{\"type\":\"board\",\"boardY\":", 0) == 0;
        shots += line.rfind("{\"type\":\"shot\",\"angle\":", 0) == 0;
        turns += line.rfind("{\"type\":\"turn\",\"score\":", 0) == 0;
    }
    // Five angles were given, so there is one board, one shot and one turn line for each.
    EXPECT_EQ(boards, 5);
    EXPECT_EQ(shots, 5);
    EXPECT_EQ(turns, 5);
    // The data folder is kept, with one folder per run.
    EXPECT_TRUE(fs::is_directory(dir + "data/seed-5"));
}

TEST_F(BubbleSimProgramTest, AnAimOutsideTheBarrelsReachFiresNothing) {
    // The first angle, 10, is within reach, but the empty output shows that the whole list is
    // checked before anything is fired.
    Outcome outcome = run("--level 1 --shots 10,85 --trace");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("angle 85 is outside -80..80"), std::string::npos) << outcome.err;
}

TEST_F(BubbleSimProgramTest, ALevelFileAnywhereIsPlayedAndAFaultyOneIsNamed) {
    write("mylevel.txt", SMALL_LEVEL);
    // A file without a number in its name is traced as level 1.
    Outcome played = run("--level " + dir + "mylevel.txt --shots 0 --trace");
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out.rfind("{\"type\":\"level\",\"number\":1,\"mode\":1,\"moves\":3,", 0), 0u) << played.out;

    // The JSON breaks off after "map", so the file can be read but not parsed. The single error
    // line must give its full path.
    write("level4.txt", "{\"mode\": 1, \"map\": ");
    Outcome broken = run("--level " + dir + "level4.txt --bot");
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.out, "");
    ASSERT_EQ(lines(broken.err).size(), 1u) << broken.err;
    EXPECT_NE(broken.err.find(dir + "level4.txt"), std::string::npos) << broken.err;

    Outcome missing = run("--level " + dir + "nothing.txt --bot");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nothing.txt: cannot be read"), std::string::npos) << missing.err;

    // A bare number is looked up as a level, not opened as a file, so its error differs from that
    // of a missing file.
    Outcome unknown = run("--level 100000 --bot");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no such level"), std::string::npos) << unknown.err;
}

TEST_F(BubbleSimProgramTest, RunsEndWithTheSummaryLine) {
    write("level2.txt", SMALL_LEVEL);
    Outcome outcome = run("--level " + dir + "level2.txt --bot --runs 2 --seed 9");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> out = lines(outcome.out);
    // Without --trace the two runs print nothing of their own, only one summary for both.
    ASSERT_EQ(out.size(), 1u) << outcome.out;
    EXPECT_EQ(out[0].rfind("runs=2 wins=", 0), 0u) << out[0];
    // Only the presence of the fields is checked, since values such as wallSeconds change from run
    // to run.
    for (const char* field : {" winRate=", " meanScore=", " meanMovesUsed=", " meanStars=", " simSeconds=", " wallSeconds="}) {
        EXPECT_NE(out[0].find(field), std::string::npos) << field;
    }
}
