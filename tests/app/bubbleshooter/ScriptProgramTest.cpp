// The desktop game following a script: `bubbleshooter --script FILE`.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// SDL's dummy drivers let the game run without a display or a sound device. Error output is joined
// to standard output, so messages are found in outcome.out. Both arguments go into the shell
// command unquoted: the path must not contain spaces, and more has to begin with one.
ProgramOutcome runScript(const std::string& file, const std::string& more = "") {
    return runProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(BUBBLESHOOTER_PROGRAM) + " --script " +
                      file + more + " 2>&1");
}

// The last line the program wrote.
std::string lastLine(const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    return lines.empty() ? std::string() : lines.back();
}

class ScriptProgramTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the text is written
    // out before the program starts.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = env.writablePath() + name;
        std::ofstream(path) << text;
        return path;
    }
    TestEnvironment env;
};

}  // namespace

TEST_F(ScriptProgramTest, AScriptThatHoldsExitsWithZeroAndWritesItsPictures) {
    const std::string picture = env.writablePath() + "title.png";
    const std::string script = write("title.txt", "wait 230\nexpect scene Start\nshot " + picture + "\n");
    const ProgramOutcome outcome = runScript(script);
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    ASSERT_TRUE(fs::exists(picture));
    // The size only rules out an empty or barely started file; what the picture shows is not
    // checked.
    EXPECT_GT(fs::file_size(picture), 1000u);
}

TEST_F(ScriptProgramTest, AnExpectationThatDoesNotHoldExitsWithOneAndOneLine) {
    const std::string script = write("wrong.txt", "wait 230\n\nexpect scene LevelMap\nwait 10\n");
    const ProgramOutcome outcome = runScript(script);
    EXPECT_EQ(outcome.status, 1);
    // Only the last line is compared, which leaves room for other output before it.
    EXPECT_EQ(lastLine(outcome.out),
              "bubbleshooter: " + script + ": line 3: expected scene \"LevelMap\", the screen is \"Start\"");

    const std::string dialog = write("dialog.txt", "wait 230\nexpect dialog level_start\n");
    const ProgramOutcome noDialog = runScript(dialog);
    EXPECT_EQ(noDialog.status, 1);
    EXPECT_EQ(lastLine(noDialog.out),
              "bubbleshooter: " + dialog + ": line 2: expected dialog \"level_start\", no dialog is open");
}

TEST_F(ScriptProgramTest, ABadScriptLineExitsWithTwoBeforeTheGameStarts) {
    const std::string script = write("bad.txt", "wait 10\ntap 100\n");
    const ProgramOutcome outcome = runScript(script);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "bubbleshooter: " + script + ": line 2: tap wants X Y or a button name\n");

    const ProgramOutcome missing = runScript(env.writablePath() + "none.txt");
    EXPECT_EQ(missing.status, 2);
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test. The reason after the bracket is left open.
    EXPECT_EQ(missing.out.rfind("bubbleshooter: " + env.writablePath() + "none.txt: cannot be read (", 0), 0u)
        << missing.out;

    // This script is faulty too and would also give status 2, so the message is what shows that
    // the clash of options was reported.
    const ProgramOutcome both = runScript(script, " --screenshot a.png");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.out.find("--script and --screenshot do not go together"), std::string::npos) << both.out;
}
