/*
 * Tests the small script language that drives the game: parsing text into commands, the error for
 * each kind of bad line, and loading a script from a file. Parsing comes first and gives a list of
 * commands or one error, and the list is then run against a GameDriver. Only the clock command is
 * run here; the others are checked as parsed data. The clock test changes process-wide time
 * settings and puts them back at its end.
 */
#include "sim/ScriptRunner.h"
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "core/GameClock.h"
#include "engine/platform/HeadlessApp.h"
#include "sim/GameDriver.h"
#include "support/TestEnvironment.h"

namespace {

using Kind = ScriptRunner::Command::Kind;

TEST(ScriptRunnerTest, ParsesEveryCommandWithItsLineNumber) {
    const std::string script =
        "# the title screen\n"
        "wait 260\n"
        "\n"
        "tap 360 300.5\n"
        "tap btn_play\n"
        "  drag 360 600 95 960 12  \n"
        "back\n"
        "shot docs/screenshots/title.png\n"
        "expect scene LevelMap\n"
        "expect dialog level_start\n";
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    ASSERT_TRUE(ScriptRunner::parse(script, commands, error)) << error;
    ASSERT_EQ(commands.size(), 8u);
    // The word tap gives two kinds: two numbers make a Tap at a point, a single name makes a
    // TapButton. In the same way expect splits into ExpectScene and ExpectDialog.
    const Kind kinds[] = {Kind::Wait, Kind::Tap,  Kind::TapButton,   Kind::Drag,
                          Kind::Back, Kind::Shot, Kind::ExpectScene, Kind::ExpectDialog};
    const int lines[] = {2, 4, 5, 6, 7, 8, 9, 10};
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, kinds[i]) << i;
        EXPECT_EQ(commands[i].line, lines[i]) << i;
    }
    EXPECT_EQ(commands[0].frames, 260);
    // 300.5 has an exact float value, so comparing with plain equality works.
    EXPECT_EQ(commands[1].from, eng::Vec2(360, 300.5f));
    EXPECT_EQ(commands[2].text, "btn_play");
    EXPECT_EQ(commands[3].from, eng::Vec2(360, 600));
    EXPECT_EQ(commands[3].to, eng::Vec2(95, 960));
    EXPECT_EQ(commands[3].frames, 12);
    EXPECT_EQ(commands[4].text, "");
    EXPECT_EQ(commands[5].text, "docs/screenshots/title.png");
    EXPECT_EQ(commands[6].text, "LevelMap");
    EXPECT_EQ(commands[7].text, "level_start");
}

// Covers a missing, extra, malformed or out-of-range argument for the commands that take them.
// Several cases sit just past a limit: x 721, y 1281, 216001 frames.
TEST(ScriptRunnerTest, ABadLineIsOneErrorNamingItsLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {"jump 3", "line 1: unknown command 'jump'"},
        {"wait 10\nwait", "line 2: wait wants one frame count"},
        {"wait 0", "line 1: wait wants"},
        {"wait -5", "line 1: wait wants"},
        {"wait 12x", "line 1: wait wants"},
        {"wait 216001", "line 1: wait wants"},
        {"wait 3 4", "line 1: wait wants"},
        {"\n\ntap 360", "line 3: tap wants X Y or a button name"},
        {"tap 721 10", "line 1: tap: coordinates"},
        {"tap 10 1281", "line 1: tap: coordinates"},
        {"tap -1 10", "line 1: tap: coordinates"},
        {"tap x y", "line 1: tap: coordinates"},
        {"tap 1 2 3", "line 1: tap wants"},
        {"drag 1 2 3 4", "line 1: drag wants X1 Y1 X2 Y2 FRAMES"},
        {"drag 1 2 3 4000 5", "line 1: drag: coordinates"},
        {"drag 1 2 3 4 0", "line 1: drag: FRAMES"},
        {"back now", "line 1: back takes nothing"},
        {"shot", "line 1: shot wants one FILE.png"},
        {"shot picture.jpg", "line 1: shot wants one FILE.png"},
        {"expect scene", "line 1: expect wants"},
        {"expect popup level_start", "line 1: expect wants"},
        {"expect dialog a b", "line 1: expect wants"},
        {"clock", "line 1: clock wants +SECONDS"},
        {"clock 60", "line 1: clock wants +SECONDS"},
        {"clock -60", "line 1: clock wants +SECONDS"},
        {"clock +0", "line 1: clock wants +SECONDS"},
        {"clock +1d", "line 1: clock wants +SECONDS"},
        {"clock +31622401", "line 1: clock wants +SECONDS"},
        {"clock +60 +60", "line 1: clock wants +SECONDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        EXPECT_FALSE(ScriptRunner::parse(c.script, commands, error));
        // A search from the back that may start only at position 0 finds a match only at the very
        // beginning, so this is a prefix test. The table can therefore leave out the tail of a
        // message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // A failed parse hands back no commands at all, even for "wait 10" followed by a bare
        // "wait", where the first line was good.
        EXPECT_TRUE(commands.empty());
    }
}

TEST(ScriptRunnerTest, ClockMovesTheGameClockForwardWithoutFrames) {
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    // 31622400 seconds is 366 days of 86400, the largest step taken: the table of bad lines has
    // one second more refused.
    ASSERT_TRUE(ScriptRunner::parse("clock +172800\nclock +31622400\n", commands, error)) << error;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, Kind::Clock);
    EXPECT_EQ(commands[0].seconds, 172800);
    EXPECT_EQ(commands[1].seconds, 31622400);

    eng::HeadlessApp app;
    app.director().setRenderer(nullptr);
    GameDriver driver(app.director());
    // The weekday below is a local one, so the zone is fixed to keep the result the same on every
    // machine.
    GameClock::setTimeZone("UTC");
    // Monday 1 January 2024, 12:00 UTC.
    GameClock::setFake(1704110400);
    // The vector still holds the two commands parsed above. If parse added to it instead of
    // replacing them, the clock would end more than a year too far on.
    ASSERT_TRUE(ScriptRunner::parse("clock +172800\n", commands, error)) << error;
    EXPECT_TRUE(ScriptRunner::run(driver, commands, error)) << error;
    EXPECT_EQ(GameClock::now(), 1704110400 + 172800);
    // 172800 seconds is two days, which takes Monday (1) to Wednesday (3).
    EXPECT_EQ(GameClock::localWeekday(GameClock::now()), 3);
    EXPECT_EQ(driver.frames(), 0u);
    // The fake time and the zone are static settings that outlive this test, so later tests in the
    // process would see them.
    GameClock::clearFake();
    GameClock::setTimeZone("");
}

// A file that cannot be read is reported with its path and a reason; a file with a bad line gets
// its path in front of the parser's own message.
TEST(ScriptRunnerTest, LoadNamesTheFileInItsErrors) {
    TestEnvironment env;
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    const std::string missing = env.writablePath() + "missing.txt";
    EXPECT_FALSE(ScriptRunner::load(missing, commands, error));
    EXPECT_EQ(error.rfind(missing + ": cannot be read (", 0), 0u) << error;
    // A device would never end: it is refused unread.
    EXPECT_FALSE(ScriptRunner::load("/dev/zero", commands, error));
    EXPECT_EQ(error, "/dev/zero: cannot be read (not a regular file)");

    const std::string bad = env.writablePath() + "bad.txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before load opens the file.
    std::ofstream(bad) << "wait 5\nfly away\n";
    EXPECT_FALSE(ScriptRunner::load(bad, commands, error));
    EXPECT_EQ(error, bad + ": line 2: unknown command 'fly' (wait, tap, drag, back, clock, shot, expect)");

    const std::string good = env.writablePath() + "good.txt";
    std::ofstream(good) << "wait 5\nback\n";
    ASSERT_TRUE(ScriptRunner::load(good, commands, error)) << error;
    EXPECT_EQ(commands.size(), 2u);
}

}  // namespace
