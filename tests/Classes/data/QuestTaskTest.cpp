/*
 * Checks a single quest apart from the manager: how its stored text is parsed and written back,
 * how progress is capped, and which texts and images belong to it. Parsing is the guard for stored
 * data, so most cases concern damaged or extreme texts. A task takes over a text as a whole or not
 * at all.
 */
#include <gtest/gtest.h>
#include <string>
#include "data/AchievementTask.h"

namespace {

// One text and the verdict expected from both parse() and a following isValid().
struct ParseCase {
    const char* text;
    bool accepted;
};

TEST(QuestTask, ParseAcceptsOnlyFiveNumbersInRange) {
    const ParseCase cases[] = {
        {"3,12,5,4,3", true},
        {"7,12,3,0,2", true},
        {"1,2,0,3,700", true},
        {"9,20,25,2,1", true},   // progress beyond the target: read as finished
        {"3,12,5,3,800", false},  // coins above 700
        {"3,0,0,1,1", false},     // target 0
        {"0,5,0,1,1", false},
        {"10,5,0,1,1", false},
        {"7,12,-1,0,2", false},
        {"7,12,3,5,1", false},
        {"7,12,3,-1,1", false},
        {"7,12,3,0,0", false},
        {"7,12,3,0,4", false},    // boosters and lives come in 1..3
        {"7,12,3,4,4", false},
        {"7,12,3,0", false},
        {"7;12;3;0;2", false},
        {"", false},
        {"quest", false},
        {"7,99999999999,3,0,2", false},  // beyond int: a damaged text, not undefined behaviour
        {"7,12,3,0,2,garbage", true},     // what follows the fifth number is not read
    };
    for (const ParseCase& c : cases) {
        // A new task for each case: a rejected text leaves the task as it was, so one reused after
        // an accepted text would still be valid.
        AchievementTask task;
        EXPECT_EQ(task.parse(c.text), c.accepted) << c.text;
        EXPECT_EQ(task.isValid(), c.accepted) << c.text;
    }
}

// The stored text has a 255-character buffer: a longer one is damage, whatever it starts with.
TEST(QuestTask, ATextThatOutgrowsItsBufferIsRejected) {
    const std::string quest = "7,12,3,0,2";
    AchievementTask task;
    // The quest has 10 characters, so 244 spaces make 254, the longest text accepted. One more
    // space is rejected although the five numbers are the same.
    EXPECT_TRUE(task.parse(quest + std::string(254 - quest.size(), ' ')));
    EXPECT_FALSE(task.parse(quest + std::string(255 - quest.size(), ' ')));
    // About 52 million digits extend the fifth number. The text must be refused without running
    // past the buffer.
    EXPECT_FALSE(task.parse(quest + std::string(50u << 20, '9')));
}

TEST(QuestTask, RejectedTextLeavesTheTaskAsItWas) {
    AchievementTask task;
    ASSERT_TRUE(task.parse("7,12,3,0,2"));
    // The kind, target and progress here are fine and just the coins are too many, so fields
    // copied one by one would leave a mixture of both quests.
    EXPECT_FALSE(task.parse("3,12,5,3,800"));
    EXPECT_EQ(task.serialize(), "7,12,3,0,2");
}

TEST(QuestTask, ParsedTextRoundTripsAndSetsCheckpointAndDoneFlag) {
    AchievementTask ongoing;
    ASSERT_TRUE(ongoing.parse("7,12,3,0,2"));
    EXPECT_EQ(ongoing.serialize(), "7,12,3,0,2");
    EXPECT_EQ(ongoing.checkpoint, 3);
    EXPECT_FALSE(ongoing.doneAtLoad);
    EXPECT_FALSE(ongoing.isDone());

    AchievementTask finished;
    // Progress of 25 is cut to the target of 18 on loading, so the text written back differs from
    // the one read.
    ASSERT_TRUE(finished.parse("2,18,25,3,300"));
    EXPECT_EQ(finished.progress, 18);
    EXPECT_TRUE(finished.doneAtLoad);
    EXPECT_TRUE(finished.isDone());
    EXPECT_EQ(finished.serialize(), "2,18,18,3,300");
}

TEST(QuestTask, AdvanceStopsAtTheTarget) {
    AchievementTask task;
    ASSERT_TRUE(task.parse("2,18,16,1,1"));
    // 16 + 3 would be 19 and stops at 18.
    task.advance(3);
    EXPECT_EQ(task.progress, 18);
    task.advance(1);
    EXPECT_EQ(task.progress, 18);

    AchievementTask huge;
    // The target is the largest 32-bit int and 7 steps are left. Adding first and capping
    // afterwards would overflow, so the limit has to be applied before the sum.
    ASSERT_TRUE(huge.parse("3,2147483647,2147483640,1,1"));
    huge.advance(2147483647);
    EXPECT_EQ(huge.progress, 2147483647);

    // A task that was never filled takes no progress and does not count as done.
    AchievementTask empty;
    empty.advance(5);
    EXPECT_EQ(empty.progress, 0);
    EXPECT_FALSE(empty.isDone());
}

TEST(QuestTask, TextsIconsAndGiftImagesComeFromTheTables) {
    AchievementTask stars;
    ASSERT_TRUE(stars.parse("2,10,0,3,100"));
    EXPECT_EQ(stars.getString(), "     Get Stars.     ");
    EXPECT_STREQ(stars.getIconPath(), "new/images/xiaoxingxing.png");
    // Kind 2 refills at once after collecting, while kind 8 below belongs to those that wait.
    EXPECT_TRUE(stars.isImmediateQuest());
    EXPECT_FLOAT_EQ(stars.getDifficulty(), 6.0f);

    AchievementTask bomb;
    ASSERT_TRUE(bomb.parse("8,7,0,4,1"));
    EXPECT_EQ(bomb.getString(), "  Use the Bomb.");
    EXPECT_FALSE(bomb.isImmediateQuest());

    EXPECT_STREQ(AchievementTask::getGiftImagePath(0), "new/img/daoju_huojian2.png");
    EXPECT_STREQ(AchievementTask::getGiftImagePath(3), "new/images/jinb_1.png");
    EXPECT_STREQ(AchievementTask::getGiftImagePath(4), "new/images/dawuxian.png");
    // 5 is one past the last gift kind and gives an empty string, not null.
    EXPECT_STREQ(AchievementTask::getGiftImagePath(5), "");
    EXPECT_EQ(AchievementTask().getString(), "");
}

}  // namespace
