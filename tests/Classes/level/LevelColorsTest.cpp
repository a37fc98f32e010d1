/*
 * Checks how a level picks colours for the cannon and for random bubbles. Lists such as
 * "1_50/2_30" are parsed into colour and weight pairs, reset() prepares the level, and
 * updateColors() tells it which colours the board holds; dealing then draws from rand() under
 * those limits. Tests that predict a draw seed rand() twice with the same value, once for their
 * own look at the number and once for the level. The fallback tests also count the log lines.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "level/Level.h"
#include "support/LogCapture.h"

namespace {

class LevelColorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the deals repeat from run to run, so a failure can be reproduced.
        std::srand(3);
        level.moveCount = 40;
    }

    // Gives each named colour 5 bubbles and leaves the others at 0, which takes them off the board
    // as far as the level knows.
    void boardHolds(std::initializer_list<BubbleColor> colors) {
        int counts[BUBBLE_COLOR_COUNT] = {};
        for (BubbleColor color : colors) counts[static_cast<int>(color)] = 5;
        level.updateColors(counts, 0);
    }

    // Deals through the real cannon, so each call moves the level's quotas and its record of
    // recent colours on.
    std::vector<BubbleColor> deal(int n) {
        std::vector<BubbleColor> dealt;
        for (int i = 0; i < n; ++i) dealt.push_back(level.getCannonBubble().color());
        return dealt;
    }

    Level level;
};

}  // namespace

TEST_F(LevelColorsTest, CannonColourWalksTheListFromTheRotationOffset) {
    level.parseBubblesPro("1_50/2_30/4_20", level.cannonBubbles);
    // r is drawn first; the walk starts at entry (offset % 3) and wraps once.
    for (int draw = 0; draw < 30; ++draw) {
        unsigned seed = 100 + draw;
        std::srand(seed);
        int r = std::rand() % 100;
        // Puts rand() back to the same start, so the level draws the very number that r holds.
        std::srand(seed);
        // The offset moves on by one with each call. For draw 1 with r at 60, the walk starts at
        // entry 1: 60 - 30 leaves 30, entry 2 leaves 10, and wrapping to entry 0 gives -40, so
        // colour 1 is expected.
        int start = draw % 3;
        BubbleColor expected = BubbleColor::None;
        for (int i = 0; i < 3; ++i) {
            const BubblePro& entry = level.cannonBubbles[(start + i) % 3];
            r -= entry.weight;
            if (r < 0) {
                expected = entry.color;
                break;
            }
        }
        ASSERT_EQ(level.getCannonBubbleColor(), expected) << "draw " << draw;
    }
}

TEST_F(LevelColorsTest, CannonDealsOnlyColoursOnTheBoard) {
    level.parseBubblesPro("1_50/2_50", level.cannonBubbles);
    level.reset();
    boardHolds({BubbleColor::Red});
    for (BubbleColor color : deal(60)) ASSERT_EQ(color, BubbleColor::Red);  // any number in a row
}

TEST_F(LevelColorsTest, NeverThreeOfOneColourInARowWhileTwoRemain) {
    // With nine tenths of the weight on red, plain weighted draws would soon give three reds in a
    // row, so the limit is really put to work.
    level.parseBubblesPro("1_90/2_10", level.cannonBubbles);
    level.reset();
    boardHolds({BubbleColor::Red, BubbleColor::Green});
    std::vector<BubbleColor> dealt = deal(300);
    for (std::size_t i = 2; i < dealt.size(); ++i) {
        ASSERT_FALSE(dealt[i] == dealt[i - 1] && dealt[i] == dealt[i - 2]) << "at " << i;
    }
}

TEST_F(LevelColorsTest, EachDealSpendsQuotaWhileTwoColoursHaveSome) {
    level.parseBubblesPro("1_50/2_50", level.cannonBubbles);
    level.reset();
    boardHolds({BubbleColor::Red, BubbleColor::Green});
    // Each pass spends one from either quota, so the loop ends once one of them falls below 1.
    while (level.cannonQuota[1] >= 1 && level.cannonQuota[2] >= 1) {
        int before[BUBBLE_COLOR_COUNT];
        std::copy(level.cannonQuota, level.cannonQuota + BUBBLE_COLOR_COUNT, before);
        int dealt = static_cast<int>(level.getCannonBubble().color());
        ASSERT_EQ(level.cannonQuota[dealt], before[dealt] - 1);
        // Only colours 1 and 2 are in play, so 3 - dealt is the other one: 2 for 1, and 1 for 2.
        ASSERT_EQ(level.cannonQuota[3 - dealt], before[3 - dealt]);
    }
    // One colour is spent: the draws are accepted freely and no quota moves any more.
    int red = level.cannonQuota[1], green = level.cannonQuota[2];
    deal(20);
    EXPECT_EQ(level.cannonQuota[1], red);
    EXPECT_EQ(level.cannonQuota[2], green);
}

TEST_F(LevelColorsTest, ColourWithoutQuotaIsRedrawnWhileTwoOthersHaveQuota) {
    level.parseBubblesPro("1_34/2_33/3_33", level.cannonBubbles);
    level.reset();
    boardHolds({BubbleColor::Red, BubbleColor::Green, BubbleColor::Yellow});
    // Set after reset() and boardHolds() so that neither can overwrite them. With no three of a
    // colour in a row, 40 deals hold at most 27 of one colour, so both quotas of 30 last to the
    // end.
    level.cannonQuota[1] = 0;
    level.cannonQuota[2] = 30;
    level.cannonQuota[3] = 30;
    for (BubbleColor color : deal(40)) ASSERT_NE(color, BubbleColor::Red);
}

TEST_F(LevelColorsTest, HopelessCannonListFallsBackToABoardColourWithALogLine) {
    LogCapture log;
    // The list holds red only and the board blue only, so no draw from the list can qualify.
    level.parseBubblesPro("1_100", level.cannonBubbles);
    level.reset();
    boardHolds({BubbleColor::Blue});
    EXPECT_EQ(level.getCannonBubble(), BubbleKind(BubbleType::Simple, BubbleColor::Blue));
    EXPECT_EQ(log.count("no cannon colour qualified"), 1);

    // A level with no cannon list at all, on a board that holds yellow and purple: every deal
    // is still a plain bubble of a colour the board holds, and each one says so in the log.
    Level empty;
    int counts[BUBBLE_COLOR_COUNT] = {};
    counts[static_cast<int>(BubbleColor::Yellow)] = 4;
    counts[static_cast<int>(BubbleColor::Purple)] = 2;
    empty.updateColors(counts, 0);
    for (int i = 0; i < 4; ++i) {
        const BubbleKind kind = empty.getCannonBubble();
        EXPECT_EQ(kind.type(), BubbleType::Simple);
        EXPECT_TRUE(kind.color() == BubbleColor::Yellow || kind.color() == BubbleColor::Purple)
            << static_cast<int>(kind.color());
    }
    EXPECT_EQ(log.count("no cannon colour qualified"), 1 + 4);
}

TEST_F(LevelColorsTest, RandomColourFollowsTheRandomList) {
    level.parseBubblesPro("3_60/5_40", level.randomBubbles);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        int r = std::rand() % 100;
        std::srand(seed);
        // The first 60 of the 100 possible values belong to yellow, the other 40 to purple.
        ASSERT_EQ(level.getRandomColor(), r < 60 ? BubbleColor::Yellow : BubbleColor::Purple);
    }
    // Excluding yellow leaves purple as the only entry, whatever number is drawn.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(level.getRandomColor(BubbleColor::Yellow), BubbleColor::Purple);
}

TEST_F(LevelColorsTest, RandomColourFallbacksKeepTheGamePlayable) {
    for (int i = 0; i < 100; ++i) {
        BubbleColor color = level.getRandomColor();  // empty random list
        ASSERT_GE(static_cast<int>(color), 1);
        ASSERT_LE(static_cast<int>(color), 5);
    }
    // Started after the loop above, so the count covers only the call below.
    LogCapture log;
    level.parseBubblesPro("2_100", level.randomBubbles);
    // The one listed colour is the excluded one, so the level falls back to red and logs it.
    EXPECT_EQ(level.getRandomColor(BubbleColor::Green), BubbleColor::Red);
    EXPECT_EQ(log.count("no random colour other than"), 1);
}
