/*
 * Checks the text form of a ReplayLog: a header line, then one line per event in frame order, then
 * an end line. sampleLog builds one log with every section filled, and the tests write it out,
 * read it back, cut it or alter single pieces of its text. A log that merely breaks off is still
 * read up to its last whole line, while one with wrong content is refused with a message of a
 * single line. The last tests do the same to a recorded game log and to files on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>
#include "engine/files/FileUtils.h"
#include "sim/ReplayLog.h"
#include "support/TestEnvironment.h"

namespace {

// Other tests search the text of this log for exact pieces such as its frame numbers, seed and
// hash, so a value changed here has to be changed there too.
ReplayLog sampleLog() {
    ReplayLog log;
    ReplayLog::Header& header = log.header;
    header.level = 27;
    header.levelHash = "0x4adb3b44a2e26e71";
    // The largest 32-bit unsigned value, which a reader going through a signed int would not bring
    // back.
    header.seed = 4294967295u;
    header.runSeed = 5;
    header.clock = 1704110400;
    header.clockRuns = true;
    header.utcOffset = 9 * 3600;
    header.cannonQuota[1] = 4;
    header.cannonQuota[5] = 7;
    header.friendTarget = 23;
    header.startItems[2] = true;
    header.challenge = true;
    header.gameState[0] = 5;
    header.gameState[2] = 1;
    header.firstWinToday = true;
    // One value of each stored kind. The text holds quotes and a line break, which must be
    // escaped, since a raw line break would split the header into two lines.
    header.player = {{"toplevel", ReplayLog::StoredValue::Kind::Integer, 31, ""},
                     {"first", ReplayLog::StoredValue::Kind::Bool, 0, ""},
                     {"lasttime", ReplayLog::StoredValue::Kind::Text, 0, "1704110400 \"quoted\"\n"}};
    header.commit = "65453858c1a4";
    header.buildType = "Debug";
    header.source = "bubbleshooter";
    header.recipe.present = true;
    header.recipe.shots = {-20.0f, 14.5f};
    header.recipe.bot = true;
    header.recipe.frameCap = 3000;
    eng::InputEvent press;
    press.phase = eng::TouchPhase::Began;
    // A float whose shortest text is long: it must come back bit for bit.
    press.location = eng::Vec2(275.95965576171877f, 615.0531616210938f);
    eng::InputEvent move = press;
    move.phase = eng::TouchPhase::Moved;
    move.touchId = 3;
    // A negative number and one so small that it is usually written with an exponent.
    move.location = eng::Vec2(-0.1f, 1e-7f);
    eng::InputEvent key;
    key.kind = eng::InputEvent::Kind::Key;
    key.key = eng::KeyCode::Back;
    key.pressed = true;
    // The move, the key, an aim and a pause all fall on frame 12, so equal frames must be accepted
    // as being in order.
    log.inputs = {{0, press}, {12, move}, {12, key}};
    log.aims = {{12, -13.5f}, {40, 0.1f}};
    log.pauses = {{12, true}, {20, false}};
    log.end = {true, "won", 858, "0x5ce6a94bb82f3c4f"};
    return log;
}

TEST(ReplayLogTest, ALogReadsBackAsItWasWritten) {
    const ReplayLog written = sampleLog();
    ReplayLog read;
    std::string error;
    ASSERT_TRUE(ReplayLog::parse(written.text(), read, error)) << error;
    // Equal text covers whatever is written out. The field checks below are still needed, because
    // a value lost in writing would be missing from both texts alike.
    EXPECT_EQ(read.text(), written.text());
    EXPECT_FALSE(read.cutShort);
    const ReplayLog::Header& header = read.header;
    EXPECT_EQ(header.level, 27);
    EXPECT_EQ(header.seed, 4294967295u);
    EXPECT_EQ(header.utcOffset, 32400);
    EXPECT_EQ(header.cannonQuota[5], 7);
    EXPECT_TRUE(header.startItems[2]);
    EXPECT_EQ(header.gameState[0], 5);
    ASSERT_EQ(header.player.size(), 3u);
    EXPECT_EQ(header.player[2].text, "1704110400 \"quoted\"\n");
    EXPECT_EQ(header.player[1].kind, ReplayLog::StoredValue::Kind::Bool);
    EXPECT_EQ(header.recipe.shots, written.header.recipe.shots);
    ASSERT_EQ(read.inputs.size(), 3u);
    EXPECT_EQ(read.inputs[0].event.location.x, 275.95965576171877f);
    EXPECT_EQ(read.inputs[1].event.location.y, 1e-7f);
    EXPECT_EQ(read.inputs[1].event.touchId, 3);
    EXPECT_EQ(read.inputs[2].event.key, eng::KeyCode::Back);
    EXPECT_EQ(read.aims[1].angle, 0.1f);
    ASSERT_EQ(read.pauses.size(), 2u);
    EXPECT_TRUE(read.pauses[0].background);
    EXPECT_EQ(read.pauses[1].frame, 20u);
    EXPECT_EQ(read.end.frames, 858u);
    // The highest frame of any input, aim or pause, here the aim at 40; the end line's 858 does
    // not count.
    EXPECT_EQ(read.lastFrame(), 40u);
}

TEST(ReplayLogTest, ALogCutInsideItsLastLineKeepsEveryWholeLine) {
    const std::string text = sampleLog().text();
    // Cut inside the line of the second aim (frame 40), as a crash mid-write leaves it.
    const std::size_t cut = text.find("{\"f\":40") + 5;
    // The five characters kept from the broken line are no complete JSON. The line is dropped and
    // the end line after it is gone, but the first aim and all three inputs remain.
    ReplayLog read;
    std::string error;
    ASSERT_TRUE(ReplayLog::parse(text.substr(0, cut), read, error)) << error;
    EXPECT_TRUE(read.cutShort);
    EXPECT_FALSE(read.end.present);
    EXPECT_EQ(read.inputs.size(), 3u);
    EXPECT_EQ(read.aims.size(), 1u);
}

TEST(ReplayLogTest, ABadLogIsRefusedWithOneLineSayingWhere) {
    const std::string good = sampleLog().text();
    const std::string header = good.substr(0, good.find('\n') + 1);
    // Changes the first match only. If the piece is not in the text, find gives npos and replace
    // throws, so a change in the log format cannot quietly turn a case into a test of the
    // unaltered log.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The name only labels a failure; says is a piece that the error message must contain.
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // Each case breaks one rule, so its message can be tied to that rule. In the garbage case the
    // literal is split after \x7f because the E that follows would otherwise be read as another
    // hex digit.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"garbage", "\x7f" "ELF\x01\x02 not a log at all\n", "line 1: JSON error"},
        {"not a replay", "{\"level\":3}\n", "not a replay log"},
        {"newer version", replaced("\"replay\":1", "\"replay\":2"), "version 2, this game reads version 1"},
        {"no seed", replaced("\"seed\":4294967295,", ""), "line 1: no \"seed\""},
        {"seed of the wrong kind", replaced("\"seed\":4294967295", "\"seed\":\"7\""), "\"seed\""},
        {"short level hash", replaced("0x4adb3b44a2e26e71", "0x4adb"), "\"levelHash\""},
        {"a broken middle line", replaced("{\"f\":12,\"aim\"", "{\"f\":12,\"aim"), "line 4: JSON error"},
        {"frames going back", replaced("{\"f\":40", "{\"f\":2"), "frame 2 comes after frame 20"},
        {"unknown touch", replaced("\"began\"", "\"pinched\""), "\"pinched\", not began"},
        {"a touch far off", replaced("\"y\":615.0531616210938", "\"y\":1e300"), "\"y\" is not a number"},
        {"a line after the end", good + header, "a line after the end line"},
        {"the end before the input", replaced("\"frames\":858", "\"frames\":3"), "come before the last input"},
        {"a player value of another kind", replaced("[\"first\",\"bool\",false]", "[\"first\",\"bool\",3]"),
         "\"first\" is not a bool value"},
    };
    for (const Case& c : cases) {
        ReplayLog read;
        std::string error;
        EXPECT_FALSE(ReplayLog::parse(c.text, read, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
}

// What a crash or a damaged disk can leave: every cut and every changed byte of a real log
// either reads (a cut keeps the whole lines before it) or is refused in one line.
TEST(ReplayLogTest, EveryCutAndEveryDamagedByteOfARealLogReadsOrIsRefused) {
    std::string text;
    ASSERT_TRUE(eng::FileUtils::readFile(std::string(BUBBLE_GOLDEN_DIR) + "/BirdsLevel1Bot.jsonl", text,
                                         ReplayLog::MAX_BYTES, nullptr));
    // One past the header's line break. With a header of 100 characters the break is at index 100
    // and this is 101, so a cut at 100 keeps the whole header and is read, while a cut at 99 is
    // refused.
    const std::size_t firstLine = text.find('\n') + 1;
    // Every prefix is parsed from its start, so the work grows with the square of the log's size;
    // a much longer recording would slow this test noticeably.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        ReplayLog read;
        std::string error;
        const bool ok = ReplayLog::parse(text.substr(0, cut), read, error);
        EXPECT_EQ(ok, cut >= firstLine - 1) << "cut at " << cut << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        if (ok) {
            // The end line counts as whole even when only the line break after it is missing.
            EXPECT_EQ(read.end.present, cut >= text.size() - 1) << "cut at " << cut;
        }
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (char with : {'\0', '9', '"', '}', '\xff'}) {
            // A fresh copy each time, so no more than one byte differs from the real log.
            std::string damaged = text;
            damaged[at] = with;
            ReplayLog read;
            std::string error;
            // Some damage still gives a valid log, such as one digit replaced by a 9, so success
            // is allowed and only refusals are looked at.
            if (!ReplayLog::parse(damaged, read, error)) {
                EXPECT_FALSE(error.empty());
                EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            }
        }
    }
}

TEST(ReplayLogTest, LoadingNamesTheFileAndRefusesOneTooBig) {
    TestEnvironment env;
    std::string error;
    ReplayLog read;
    const std::string missing = env.writablePath() + "missing.jsonl";
    EXPECT_FALSE(ReplayLog::load(missing, read, error));
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the message begins with the path.
    EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;

    const std::string huge = env.writablePath() + "huge.jsonl";
    { std::ofstream(huge) << sampleLog().text(); }
    // Sparse: the size counts, no disk is spent.
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(ReplayLog::MAX_BYTES) + 1), 0);
    EXPECT_FALSE(ReplayLog::load(huge, read, error));
    // The padded file would not parse either, so the wording is checked to prove that its size was
    // the reason.
    EXPECT_NE(error.find(huge + ": larger than"), std::string::npos) << error;

    const std::string good = env.writablePath() + "good.jsonl";
    { std::ofstream(good) << sampleLog().text(); }
    EXPECT_TRUE(ReplayLog::load(good, read, error)) << error;
}

}  // namespace
