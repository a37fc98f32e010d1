#include <gtest/gtest.h>
#include <string>
#include "level/Level.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace {

std::string levelJson(const std::string& members) {
    return "{" + members + (members.empty() ? "" : ",") +
           "\"star_scores\":[1000,2000,3000],\"star_rewards\":[10,20,30]}";
}

struct Cell {
    int col, row, type, color;
};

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

std::vector<std::pair<int, int>> weights(const List<BubblePro>& list) {
    std::vector<std::pair<int, int>> out;
    for (const BubblePro& entry : list) out.emplace_back(static_cast<int>(entry.color), entry.weight);
    return out;
}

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
    EXPECT_EQ(level.bubbles.count, 11 + 10 + 11 + 10 + 11 + 10);
    int birds = 0;
    for (const BubbleDesc& desc : level.bubbles) birds += desc.type == static_cast<int>(BubbleType::WhiteChick);
    EXPECT_EQ(birds, 3);
    EXPECT_EQ(level.cannonBubbles.count, 5);
    EXPECT_EQ(level.starScores[2], 29000);
    EXPECT_EQ(level.starRewards[0], 10);
    EXPECT_EQ(level.remainMove, 23);  // reset() ran
}

TEST_F(LevelLoadTest, ReadsMembersByNameFirstOccurrenceAndDefaultsMissingOnesToZeroOrEmpty) {
    env.writeDataFile("levels/level7.txt",
                      levelJson("\"move_count\":12,\"move_count\":99,\"unknown\":[1,2],\"map\":\"0_0_11/\","
                                "\"mode\":\"three\""));
    ASSERT_TRUE(level.init(7));
    EXPECT_EQ(level.moveCount, 12);
    EXPECT_EQ(level.mode, LevelMode::None);  // not a number: 0
    EXPECT_EQ(level.targetCount, 0);
    EXPECT_EQ(level.bubbles.count, 1);
    EXPECT_EQ(level.overlapBubbles.count, 0);
    EXPECT_EQ(level.cannonBubbles.count, 0);
}

TEST_F(LevelLoadTest, BadFilesFailWithOneLogLineNamingFileAndFault) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
        const char* fault;
    };
    const Case cases[] = {
        {"missing", nullptr, "missing"},
        {"not JSON", "{\"mode\":1,", "not a JSON object"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"no star scores", "{\"star_rewards\":[1,2,3]}", "star_scores"},
        {"short star rewards", "{\"star_scores\":[1,2,3],\"star_rewards\":[1,2]}", "star_scores"},
        {"star element not a number", "{\"star_scores\":[1,\"2\",3],\"star_rewards\":[1,2,3]}", "star_scores"},
    };
    int number = 2000;  // beyond the shipped levels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        if (c.contents) env.writeDataFile("levels/level" + std::to_string(number) + ".txt", c.contents);
        LogCapture log;
        Level fresh;
        EXPECT_FALSE(fresh.init(number));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("levels/level" + std::to_string(number) + ".txt"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
    }
}

TEST_F(LevelLoadTest, ParseMapKeepsCellOrderAndIgnoresTheTrailingSlash) {
    level.parseMap("0_0_11/1_0_12/", level.bubbles);
    expectCells(level.bubbles, {{0, 0, 1, 1}, {1, 0, 1, 2}});
    level.parseMap("4_1_131/2_3_90/0_2_200", level.bubbles);  // replaces, does not append
    expectCells(level.bubbles, {{4, 1, 13, 1}, {2, 3, 9, 0}, {0, 2, 20, 0}});
    level.parseMap("", level.bubbles);
    EXPECT_EQ(level.bubbles.count, 0);
}

TEST_F(LevelLoadTest, ParseMapIgnoresMalformedAndMeaninglessCellsWithALogLine) {
    LogCapture log;
    level.parseMap("0_0_11/5_2/1_0_16/2_0_271/3_0_19//4_0_11", level.bubbles);
    expectCells(level.bubbles, {{0, 0, 1, 1}, {4, 0, 1, 1}});
    EXPECT_EQ(log.count("lacks its '_' separators"), 2);  // "5_2" and the empty cell
    EXPECT_EQ(log.count("no such type or colour"), 3);     // colour 6, type 27, colour 9
}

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
        level.parseBubblesPro(c.text, level.cannonBubbles);
        EXPECT_EQ(weights(level.cannonBubbles), c.expected);
    }
}

TEST_F(LevelLoadTest, WeightEntriesWithoutSeparatorOrWithColourAboveFiveAreLogged) {
    LogCapture log;
    level.parseBubblesPro("1_50/7_20/3/2_50", level.randomBubbles);
    EXPECT_EQ(weights(level.randomBubbles), (std::vector<std::pair<int, int>>{{1, 50}, {2, 50}}));
    EXPECT_EQ(log.count("no such colour"), 1);
    EXPECT_EQ(log.count("lacks its '_'"), 1);
}

TEST_F(LevelLoadTest, ModeTwoTurnsTopRowPlainBubblesIntoFeathers) {
    env.writeDataFile("levels/level11.txt",
                      levelJson("\"mode\":2,\"map\":\"0_0_11/1_0_131/2_0_12/0_1_13/\",\"target_count\":2"));
    ASSERT_TRUE(level.init(11));
    expectCells(level.bubbles, {{0, 0, 23, 1}, {1, 0, 13, 1}, {2, 0, 23, 2}, {0, 1, 1, 3}});

    env.writeDataFile("levels/level12.txt", levelJson("\"mode\":1,\"map\":\"0_0_11/\""));
    ASSERT_TRUE(level.init(12));
    expectCells(level.bubbles, {{0, 0, 1, 1}});
}

TEST_F(LevelLoadTest, InitClearsCallbacksAndTheChallengeAndGiftFlags) {
    level.isChallenge = true;
    level.hasFoxGift = true;
    int calls = 0;
    level.onScoreChanged = [&](int) { ++calls; };
    ASSERT_TRUE(level.init(1));
    EXPECT_FALSE(level.isChallenge);
    EXPECT_FALSE(level.hasFoxGift);
    level.addScore(10);
    EXPECT_EQ(calls, 0);
}
