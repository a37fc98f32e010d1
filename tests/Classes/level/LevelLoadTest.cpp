/*
 * Checks how a Level reads its definition, both from a whole file through init and from single
 * strings through parseMap and parseBubblesPro. Tests write a small JSON file named after a level
 * number, call init with that number and compare the public fields afterwards. Files with a fault
 * in their structure or values must make init return false with one log line, while bad cells
 * inside a readable map are dropped and logged and the load still succeeds. A LogCapture is
 * created just before the calls it is to observe, since the tests compare its line counts exactly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <map>
#include <string>
#include "engine/files/FileUtils.h"
#include "level/Level.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace {

// Adds the two star arrays to the given members, because init refuses a file without them. The
// comma is left out for empty members, as "{," would not be JSON.
std::string levelJson(const std::string& members) {
    return "{" + members + (members.empty() ? "" : ",") +
           "\"star_scores\":[1000,2000,3000],\"star_rewards\":[10,20,30]}";
}

// In map text a cell is column_row_code, where the last digit of the code is the colour and the
// digits before it are the type: "4_1_131" is column 4, row 1, type 13, colour 1.
struct Cell {
    int col, row, type, color;
};

// The count is asserted first so that list[i] cannot run past the end. In a helper ASSERT_EQ
// returns only from the helper, so the calling test goes on after a mismatch.
void expectCells(const List<BubbleDesc>& list, std::initializer_list<Cell> cells) {
    ASSERT_EQ(list.count, static_cast<int>(cells.size()));
    int i = 0;
    for (const Cell& cell : cells) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].col, cell.col);
        EXPECT_EQ(list[i].row, cell.row);
        EXPECT_EQ(list[i].type, cell.type);
        EXPECT_EQ(list[i].color, cell.color);
        ++i;
    }
}

// Turns the list into plain pairs so that one EXPECT_EQ compares length, order and content,
// repeated colours included.
std::vector<std::pair<int, int>> weights(const List<BubblePro>& list) {
    std::vector<std::pair<int, int>> out;
    for (const BubblePro& entry : list) out.emplace_back(static_cast<int>(entry.color), entry.weight);
    return out;
}

// GoogleTest builds a new fixture for each test, so no level state carries over. The environment
// is declared first and therefore exists before the Level and outlives it.
class LevelLoadTest : public ::testing::Test {
protected:
    TestEnvironment env;
    Level level;
};

}  // namespace

TEST_F(LevelLoadTest, LoadsEveryKeyOfAShippedLevel) {
    ASSERT_TRUE(level.init(3));
    EXPECT_EQ(level.levelNumber, 3);
    EXPECT_EQ(level.mode, LevelMode::RescueBirds);
    EXPECT_EQ(level.moveCount, 23);
    EXPECT_EQ(level.targetCount, 3);
    EXPECT_EQ(level.maxRow, 5);
    // Six rows, alternating 11 and 10 bubbles, make 63; they are rows 0 to 5, which agrees with
    // maxRow.
    EXPECT_EQ(level.bubbles.count, 11 + 10 + 11 + 10 + 11 + 10);
    int birds = 0;
    // The comparison adds 1 for a chick and 0 otherwise; the sum must match the target count of 3.
    for (const BubbleDesc& desc : level.bubbles) birds += desc.type == static_cast<int>(BubbleType::WhiteChick);
    EXPECT_EQ(birds, 3);
    EXPECT_EQ(level.cannonBubbles.count, 5);
    EXPECT_EQ(level.starScores[2], 29000);
    EXPECT_EQ(level.starRewards[0], 10);
    EXPECT_EQ(level.remainMove, 23);  // reset() ran
}

TEST_F(LevelLoadTest, ReadsMembersByNameFirstOccurrenceAndDefaultsMissingOnesToZeroOrEmpty) {
    env.writeDataFile("levels/level7.txt",
                      levelJson("\"move_count\":12,\"move_count\":99,\"unknown\":[1,2],\"map\":\"0_0_11/\""));
    // The first move_count, 12, wins over the later 99, and the unknown member is skipped without
    // failing the load.
    ASSERT_TRUE(level.init(7));
    EXPECT_EQ(level.moveCount, 12);
    EXPECT_EQ(level.mode, LevelMode::None);
    EXPECT_EQ(level.targetCount, 0);
    EXPECT_EQ(level.bubbles.count, 1);
    EXPECT_EQ(level.overlapBubbles.count, 0);
    EXPECT_EQ(level.cannonBubbles.count, 0);
}

// Runs one table of broken files, each under its own level number, and looks for the fault text
// inside the single log line. A new kind of refusal needs a row here, plus an entry in the
// generated map if its contents are too long to write out.
TEST_F(LevelLoadTest, BadFilesFailWithOneLogLineNamingFileAndFault) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
        const char* fault;
    };
    // Offsets and ranges in the fault texts are exact: "{\"mode\":1," is 10 characters long, so
    // the parser stops at offset 10. The move budget of 32768 is reported with its limits 0..999,
    // and array elements are named with their index, as in star_scores[1].
    const Case cases[] = {
        {"missing", nullptr, "missing"},
        {"not JSON", "{\"mode\":1,", "JSON error at offset 10"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"no star scores", "{\"star_rewards\":[1,2,3]}", "star_scores"},
        {"short star rewards", "{\"star_scores\":[1,2,3],\"star_rewards\":[1,2]}", "\"star_rewards\" must be an array"},
        {"star element not a number", "{\"star_scores\":[1,\"2\",3],\"star_rewards\":[1,2,3]}",
         "\"star_scores[1]\" must be a whole number, not text"},
        {"deep nesting", nullptr, "nested deeper than 8 levels"},
        {"12.5 moves", "{\"move_count\":12.5,\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}",
         "\"move_count\" must be a whole number"},
        {"mode as text", "{\"mode\":\"three\",\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}",
         "\"mode\" must be a whole number, not text"},
        {"map as a number", "{\"map\":11,\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}",
         "\"map\" must be text, not a whole number"},
        {"NUL in the map", "{\"map\":\"0_0_11/\\u0000/1_0_12\",\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}",
         "\\u0000"},
        // Refused, not capped: a budget this size is a broken file, and bonus time would run for hours.
        {"huge move budget", "{\"move_count\":32768,\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}",
         "\"move_count\" is 32768, outside 0..999"},
        {"huge reward", "{\"star_scores\":[1,2,3],\"star_rewards\":[1,2,2147483647]}",
         "\"star_rewards[2]\" is 2147483647, outside 0..10000"},
        {"float beyond int", "{\"target_count\":1e300,\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}",
         "\"target_count\" is 1.0000000000000001e+300, outside 0..999"},
        {"unknown mode", "{\"mode\":5,\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}", "\"mode\" is 5, outside 0..4"},
        {"thousands of cells", nullptr, "\"map\" has more than 2048 cells"},
        {"50 MB file", nullptr, "larger than 1048576 bytes"},
    };
    // 131000 brackets stay below the 1048576-byte limit, so the nesting check has to refuse this
    // file, not the size check.
    std::string deep(131000, '[');
    std::string cells;
    // 3000 cells of 7 characters are only 21000 bytes, well within the size limit but above the
    // 2048 cells allowed.
    for (int i = 0; i < 3000; ++i) cells += "0_0_11/";
    // Keys must equal the case names exactly. With a misspelt key no file would be written, and
    // the case would meet a missing file instead of its own fault.
    const std::map<std::string, std::string> generated = {
        {"deep nesting", deep},
        {"thousands of cells", "{\"map\":\"" + cells + "\",\"star_scores\":[1,2,3],\"star_rewards\":[1,2,3]}"},
        {"50 MB file", "{\"map\":\"" + std::string(50u << 20, ' ') + "\"}"},
    };
    int number = 2000;  // beyond the shipped levels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        // A case with null contents writes nothing here; it is then either filled from the
        // generated map or, for "missing", left without a file.
        if (c.contents) env.writeDataFile("levels/level" + std::to_string(number) + ".txt", c.contents);
        if (generated.count(c.name)) env.writeDataFile("levels/level" + std::to_string(number) + ".txt", generated.at(c.name));
        LogCapture log;
        // A new Level for each case keeps values read by an earlier case out of this one.
        Level fresh;
        EXPECT_FALSE(fresh.init(number));
        // Must stop the test on a mismatch, because the next checks index lines()[0].
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("levels/level" + std::to_string(number) + ".txt"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
    }
}

TEST_F(LevelLoadTest, ParseMapKeepsCellOrderAndIgnoresTheTrailingSlash) {
    // The slash at the end does not start a third, empty cell. Code 11 splits into type 1 and
    // colour 1, code 12 into type 1 and colour 2.
    level.parseMap("0_0_11/1_0_12/", level.bubbles);
    expectCells(level.bubbles, {{0, 0, 1, 1}, {1, 0, 1, 2}});
    level.parseMap("4_1_131/2_3_90/0_2_200", level.bubbles);  // replaces, does not append
    expectCells(level.bubbles, {{4, 1, 13, 1}, {2, 3, 9, 0}, {0, 2, 20, 0}});
    // Empty text clears the list, so the cells of the previous call do not survive.
    level.parseMap("", level.bubbles);
    EXPECT_EQ(level.bubbles.count, 0);
}

TEST_F(LevelLoadTest, ParseMapIgnoresMalformedAndMeaninglessCellsWithALogLine) {
    LogCapture log;
    // Five of the seven cells are bad. Unlike a trailing slash, the double slash encloses an empty
    // cell that counts as bad, and good cells after a bad one are still read.
    level.parseMap("0_0_11/5_2/1_0_16/2_0_271/3_0_19//4_0_11", level.bubbles);
    expectCells(level.bubbles, {{0, 0, 1, 1}, {4, 0, 1, 1}});
    // Three lines in full ("5_2", colour 6, type 27), then the count of the rest (colour 9, "").
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.count("lacks its '_' separators"), 1);
    EXPECT_EQ(log.count("no such type or colour"), 2);
    EXPECT_EQ(log.count("2 more bad cells"), 1);
}

TEST_F(LevelLoadTest, AMapCellOfABossesCellAloneIsIgnoredWithALogLine) {
    // Type 24 is the cell of a boss, placed by the boss itself; in "overlap" the type is an
    // overlay's and is left to the board.
    env.writeDataFile("levels/level13.txt", levelJson("\"map\":\"0_0_11/2_6_240/3_6_241/1_0_12\""));
    LogCapture log;
    // The load succeeds although codes 240 and 241, both type 24, are dropped from the map.
    ASSERT_TRUE(level.init(13));
    expectCells(level.bubbles, {{0, 0, 1, 1}, {1, 0, 1, 2}});
    EXPECT_EQ(log.count("a boss's cell without its boss"), 2);
}

TEST_F(LevelLoadTest, OfTwoCellsAtOnePositionTheLaterIsKeptInTheEarliersPlace) {
    env.writeDataFile("levels/level13.txt", levelJson("\"map\":\"3_2_11/4_2_12/3_2_253/5_2_14\""));
    LogCapture log;
    ASSERT_TRUE(level.init(13));
    // The cell 3_2_253 overwrites the entry made by 3_2_11 at index 0 instead of being appended,
    // so three cells remain and the order of the others does not change.
    expectCells(level.bubbles, {{3, 2, 25, 3}, {4, 2, 1, 2}, {5, 2, 1, 4}});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("levels/level13.txt"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("two map cells at 3_2 (column 3, row 2)"), std::string::npos) << log.lines()[0];
    // Overlays are not merged here: the board replaces an overlay by a later one on its bubble.
    level.parseMap("3_2_200/3_2_220", level.overlapBubbles);
    expectCells(level.overlapBubbles, {{3, 2, 20, 0}, {3, 2, 22, 0}});
}

TEST_F(LevelLoadTest, ManyBadCellsLogAFewLinesAndACount) {
    std::string map = "0_0_11/";
    // With the good cell this makes 1001 cells, under the 2048 limit, so the file is not refused
    // outright. Three bad cells get a line each and the other 997 share the fourth.
    for (int i = 0; i < 1000; ++i) map += "9_9/";
    env.writeDataFile("levels/level14.txt", levelJson("\"map\":\"" + map + "\""));
    LogCapture log;
    ASSERT_TRUE(level.init(14));
    EXPECT_EQ(level.bubbles.count, 1);
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.count("997 more bad cells"), 1);
}

// Whether a number is whole depends on its value, not its spelling: 12.0 and 3e0 are accepted,
// whereas the 12.5 in the table of bad files is refused.
TEST_F(LevelLoadTest, AWholeNumberWrittenWithAFractionOfZeroReadsAsThatNumber) {
    env.writeDataFile("levels/level15.txt",
                      "{\"move_count\":12.0,\"target_count\":3e0,\"star_scores\":[1.0,2,3],\"star_rewards\":[1,2,3]}");
    ASSERT_TRUE(level.init(15));
    EXPECT_EQ(level.moveCount, 12);
    EXPECT_EQ(level.targetCount, 3);
    EXPECT_EQ(level.starScores[0], 1);
}

// A level file that is a link to /dev/zero, or a FIFO nobody writes, is refused at once
// instead of being read for ever or waited on.
TEST_F(LevelLoadTest, ADeviceOrAFifoIsRefusedAtOnce) {
    // Plain files are written first so that their full paths can be looked up; the link and the
    // FIFO then take over those paths.
    env.writeDataFile("levels/level2100.txt", "{}");  // numbers beyond the shipped levels
    env.writeDataFile("levels/level2101.txt", "{}");
    const std::string device = eng::FileUtils::getInstance()->fullPathForFilename("levels/level2100.txt");
    const std::string fifo = eng::FileUtils::getInstance()->fullPathForFilename("levels/level2101.txt");
    // The names must be free again, since symlink and mkfifo fail on a path that exists.
    ASSERT_EQ(std::remove(device.c_str()), 0);
    ASSERT_EQ(std::remove(fifo.c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
    // opened it would hang this test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (int number : {2100, 2101}) {
        SCOPED_TRACE(number);
        LogCapture log;
        EXPECT_FALSE(level.init(number));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "level file levels/level" + std::to_string(number) + ".txt: not a regular file");
    }
    std::string text, fault;
    // Calls the reader directly with a limit of 1048576 bytes. Its fault text has no file name;
    // the level's log line adds that.
    EXPECT_FALSE(eng::FileUtils::readFile("/dev/zero", text, 1 << 20, &fault));
    EXPECT_EQ(fault, "not a regular file");
}

// maxRow is the largest row found in map and overlap together, with 0 as the floor. Rows 0 to 12
// give 12, an overlay in row 14 raises it to 14, and a lone cell in row -3 leaves 0.
TEST_F(LevelLoadTest, LargestRowSpansBothMapsAndStartsAtZero) {
    std::string map;
    for (int row = 0; row <= 12; ++row) map += "0_" + std::to_string(row) + "_11/";
    env.writeDataFile("levels/level8.txt", levelJson("\"map\":\"" + map + "\",\"overlap\":\"\""));
    ASSERT_TRUE(level.init(8));
    EXPECT_EQ(level.maxRow, 12);
    env.writeDataFile("levels/level9.txt", levelJson("\"map\":\"" + map + "\",\"overlap\":\"0_14_200/\""));
    ASSERT_TRUE(level.init(9));
    EXPECT_EQ(level.maxRow, 14);
    env.writeDataFile("levels/level10.txt", levelJson("\"map\":\"0_-3_11\""));
    ASSERT_TRUE(level.init(10));
    EXPECT_EQ(level.maxRow, 0);
}

// Entries with colour 0 or a weight of zero or less are dropped, then the rest are scaled to add
// up to 100. For three weights of 1 the shares are 33, 33 and 34, the last entry taking what
// rounding left over. In "0_50/2_-5/5_25/" only colour 5 remains and gets all 100.
TEST_F(LevelLoadTest, WeightListsAreFilteredAndNormalisedTo100) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {"1_50/2_50", {{1, 50}, {2, 50}}},
        {"1_1/2_1/3_1", {{1, 33}, {2, 33}, {3, 34}}},
        {"1_0/2_20", {{2, 100}}},
        {"3_40/13_40", {{3, 50}, {3, 50}}},  // the colour is the last digit
        {"1_30/2_30", {{1, 50}, {2, 50}}},
        {"4_7", {{4, 100}}},
        {"1_60/2_30/3_10", {{1, 60}, {2, 30}, {3, 10}}},
        {"0_50/2_-5/5_25/", {{5, 100}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same list is used for every case, so each call must replace what the previous one
        // stored.
        level.parseBubblesPro(c.text, level.cannonBubbles);
        EXPECT_EQ(weights(level.cannonBubbles), c.expected);
    }
}

TEST_F(LevelLoadTest, WeightEntriesWithoutSeparatorOrWithColourAboveFiveAreLogged) {
    LogCapture log;
    level.parseBubblesPro("1_50/7_20/3/2_50", level.randomBubbles);
    // The two entries left already total 100, so scaling does not alter them.
    EXPECT_EQ(weights(level.randomBubbles), (std::vector<std::pair<int, int>>{{1, 50}, {2, 50}}));
    EXPECT_EQ(log.count("no such colour"), 1);
    EXPECT_EQ(log.count("lacks its '_'"), 1);
}

TEST_F(LevelLoadTest, ModeTwoTurnsTopRowPlainBubblesIntoFeathers) {
    env.writeDataFile("levels/level11.txt",
                      levelJson("\"mode\":2,\"map\":\"0_0_11/1_0_131/2_0_12/0_1_13/\",\"target_count\":2"));
    ASSERT_TRUE(level.init(11));
    // Only type 1 in row 0 becomes type 23, keeping its colour. The type 13 cell in row 0 and the
    // type 1 cell in row 1 stay as written.
    expectCells(level.bubbles, {{0, 0, 23, 1}, {1, 0, 13, 1}, {2, 0, 23, 2}, {0, 1, 1, 3}});

    // The same kind of cell under mode 1 stays type 1, which ties the change to the mode.
    env.writeDataFile("levels/level12.txt", levelJson("\"mode\":1,\"map\":\"0_0_11/\""));
    ASSERT_TRUE(level.init(12));
    expectCells(level.bubbles, {{0, 0, 1, 1}});
}

TEST_F(LevelLoadTest, InitClearsCallbacksAndTheChallengeAndGiftFlags) {
    level.isChallenge = true;
    level.hasFoxGift = true;
    int calls = 0;
    // If init kept this callback, addScore below would raise the counter.
    level.onScoreChanged = [&](int) { ++calls; };
    ASSERT_TRUE(level.init(1));
    EXPECT_FALSE(level.isChallenge);
    EXPECT_FALSE(level.hasFoxGift);
    level.addScore(10);
    EXPECT_EQ(calls, 0);
}
