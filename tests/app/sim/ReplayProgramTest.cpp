// Input logs through the programs: bubble-sim records a run and plays it again, and both
// programs refuse a bad log in one line with status 2.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

using Outcome = ProgramOutcome;

// Holds the logs of one test in a temporary folder, and runs either program with its output and
// error text kept apart.
class ReplayProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "replayprogramtest-XXXXXX").string();
        // The folder name is filled in inside pattern itself, so dir can only be set after this
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The dummy drivers are set for both programs, though it is the game that would otherwise open
    // a window and a sound device.
    Outcome run(const std::string& program, const std::string& args) const {
        return runProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + program + " " + args, dir + "stderr.txt");
    }
    Outcome sim(const std::string& args) const { return run(BUBBLE_SIM_PROGRAM, args); }

    // Reads the bytes as they are, so a log that is edited and written back changes only where the
    // test changed it.
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    static std::vector<std::string> lines(const std::string& text) { return splitLines(text); }

    std::string dir;
};

TEST_F(ReplayProgramTest, ARecordedRunReplaysWithTheSameTraceAndSaysSo) {
    const std::string log = dir + "run.jsonl";
    Outcome recorded = sim("--level 1 --seed 3 --shots 0,-30,25 --trace --record " + log);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // No level, seed or shots are given here: the replay has to take them all from the log.
    Outcome replayed = sim("--replay " + log + " --trace");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    std::vector<std::string> out = lines(replayed.out);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out.back().rfind("replay played unfinished frames=", 0), 0u) << out.back();
    // The last six characters are the verdict, ": same", so a line ending in DIFFERENT cannot
    // pass.
    EXPECT_EQ(out.back().substr(out.back().size() - 6), ": same") << out.back();
    // The verdict is the one line that the replay adds. Without it, the two traces must agree line
    // by line.
    out.pop_back();
    EXPECT_EQ(lines(recorded.out), out) << "the replay prints the run's own trace";
}

TEST_F(ReplayProgramTest, ADifferentHashFailsAndUpdateWritesTheNewOne) {
    const std::string log = dir + "run.jsonl";
    ASSERT_EQ(sim("--level 1 --seed 3 --shots 0 --record " + log).status, 0);
    std::string text = read(log);
    // Finds the last hash in the log. The searched text is 10 characters long, so adding 10 lands
    // on the first hex digit after 0x.
    const std::size_t hash = text.rfind("\"hash\":\"0x") + 10;
    // Sixteen digits replace sixteen, so the log stays well formed and only the hash is wrong.
    text.replace(hash, 16, "0123456789abcdef");
    write(log, text);
    Outcome different = sim("--replay " + log);
    // A replay that runs but does not match gives status 1; status 2 is kept for logs and options
    // that are refused.
    EXPECT_EQ(different.status, 1);
    EXPECT_NE(different.out.find("hash=0x0123456789abcdef: DIFFERENT"), std::string::npos) << different.out;

    Outcome updated = sim("--replay " + log + " --update");
    EXPECT_EQ(updated.status, 0) << updated.err;
    EXPECT_NE(updated.out.find("updated " + log), std::string::npos) << updated.out;
    // Replays without --update to show that the new hash was really stored in the file.
    Outcome again = sim("--replay " + log);
    EXPECT_EQ(again.status, 0) << again.out << again.err;
}

TEST_F(ReplayProgramTest, ALogCutShortPlaysButCannotMatch) {
    const std::string log = dir + "run.jsonl";
    ASSERT_EQ(sim("--level 1 --seed 3 --shots 0,-30 --record " + log).status, 0);
    std::string text = read(log);
    // Drops the end line and the seven characters before it, which takes the line break and the
    // tail of the previous line. The log then stops in the middle of a record, as if the recording
    // had been interrupted.
    text.resize(text.rfind("{\"end\"") - 7);
    write(log, text);
    Outcome cut = sim("--replay " + log);
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.out.find("the log has no end line (cut short after frame"), std::string::npos) << cut.out;
    // Even --update does not turn a log without an end line into a passing one.
    EXPECT_EQ(sim("--replay " + log + " --update").status, 1);
}

TEST_F(ReplayProgramTest, ABadLogIsRefusedInOneLineWithStatusTwo) {
    const std::string log = dir + "bad.jsonl";
    ASSERT_EQ(sim("--level 1 --seed 3 --shots 0 --record " + log).status, 0);
    const std::string good = read(log);
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    std::string otherLevel = good;
    // The searched text is 15 characters long, so this overwrites the first four hex digits of the
    // level hash. The log stays readable, and only the comparison with the level can fail. It
    // needs a real hash that does not itself begin with ffff.
    otherLevel.replace(otherLevel.find("\"levelHash\":\"0x") + 15, 4, "ffff");
    // The cases fail one step later each time: at the JSON, the version, the header fields and
    // finally the level itself.
    const std::vector<Case> cases = {
        {"garbage", "\x89PNG\r\n\x1a\n....", "line 1: JSON error"},
        {"another version", "{\"replay\":9}\n", "version 9, this game reads version 1"},
        {"no header fields", "{\"replay\":1}\n", "line 1: no \"build\""},
        {"a changed level", otherLevel, "level 1 has changed since the log was made"},
    };
    for (const Case& c : cases) {
        write(log, c.text);
        // Both programs must refuse the same log with the same words, so a change to a message has
        // to reach both.
        for (const char* program : {BUBBLE_SIM_PROGRAM, BUBBLESHOOTER_PROGRAM}) {
            Outcome outcome = run(program, "--replay " + log);
            EXPECT_EQ(outcome.status, 2) << c.name << " " << program << ": " << outcome.out << outcome.err;
            // This also means that neither program may write anything else to the error output
            // before it refuses the log.
            EXPECT_EQ(lines(outcome.err).size(), 1u) << c.name << ": " << outcome.err;
            EXPECT_NE(outcome.err.find(log + ": "), std::string::npos) << c.name << ": " << outcome.err;
            EXPECT_NE(outcome.err.find(c.says), std::string::npos) << c.name << ": " << outcome.err;
        }
    }
    Outcome missing = sim("--replay " + dir + "none.jsonl");
    EXPECT_EQ(missing.status, 2);
}

TEST_F(ReplayProgramTest, AReplayTakesNoRunOptions) {
    // The log already fixes the run, so --replay goes with neither --bot nor --level, and --update
    // needs --replay. Recording covers a single run of one level, which rules out --runs 3 and a
    // campaign.
    for (const char* args : {"--replay x.jsonl --bot", "--replay x.jsonl --level 3", "--update --level 1 --bot",
                             "--level 1 --bot --runs 3 --record x.jsonl", "--campaign 2 --bot --record x.jsonl"}) {
        Outcome outcome = sim(args);
        EXPECT_EQ(outcome.status, 2) << args;
        EXPECT_EQ(outcome.out, "") << args;
    }
    EXPECT_EQ(run(BUBBLESHOOTER_PROGRAM, "--replay x.jsonl --level 2").status, 2);
}

}  // namespace
