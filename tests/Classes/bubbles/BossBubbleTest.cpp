/*
 * Drives boss bubbles, which occupy further cells through child bubbles, from placement to defeat.
 * A boss picks its child offsets by size and row parity, and hits on a child reach the boss. A
 * defeat takes two steps in order: explode starts the effect but does not return the boss, then
 * removeBubble takes it off the board together with its children. The target is counted when the
 * flight lands, not when the boss explodes.
 */
#include <gtest/gtest.h>
#include <vector>
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleFox.h"
#include "bubbles/BubbleWhiteBoss.h"
#include "SpecialBubbleFixture.h"

namespace {

class BossBubbleTest : public SpecialBubbleFixture {};

std::vector<IntVec2> toVector(const List<IntVec2>& offsets) {
    return std::vector<IntVec2>(offsets.begin(), offsets.end());
}

TEST_F(BossBubbleTest, ChildCellsBySizeAndRowParity) {
    boardWith("0_0_11");
    struct Case {
        BubbleType type;
        std::vector<IntVec2> even;
        std::vector<IntVec2> odd;
    };
    // Offsets are column and row steps from the boss. Diagonal neighbours sit at columns -1 and 0
    // from an even row but at 0 and 1 from an odd one; neighbours in the same row are at -1 and 1
    // in both cases.
    const std::vector<IntVec2> ringEven = {{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}};
    const std::vector<IntVec2> ringOdd = {{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Case cases[] = {
        {BubbleType::WhiteBossSmall, {{-1, 1}, {0, 1}}, {{0, 1}, {1, 1}}},
        {BubbleType::WhiteBossMedium, {{-1, 1}, {0, 1}, {0, 2}}, {{0, 1}, {1, 1}, {0, 2}}},
        {BubbleType::WhiteBossLarge, ringEven, ringOdd},
        {BubbleType::Fox, ringEven, ringOdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* boss = static_cast<BubbleBoss*>(spawn(c.type, BubbleColor::Red));
        EXPECT_EQ(boss->getChildBubbleCount(), static_cast<int>(c.even.size()));
        EXPECT_EQ(boss->children.count, boss->getChildBubbleCount());
        for (BubbleBossChild* child : boss->children) EXPECT_EQ(child->boss, boss);
        // Only the parity of the row passed in matters here: 4 stands for the even rows and 3 for
        // the odd ones.
        EXPECT_EQ(toVector(boss->getChildOffsets(4)), c.even);
        EXPECT_EQ(toVector(boss->getChildOffsets(3)), c.odd);
    }
}

TEST_F(BossBubbleTest, BossOnAnOddRowPlacesItsChildrenAtTheOddOffsets) {
    boardWith("5_3_40/5_6_50");
    auto* small = static_cast<BubbleBoss*>(board->getBubble(5, 3));
    ASSERT_TRUE(small->isBoss());
    // The small boss at (5, 3) is on an odd row, so offsets (0, 1) and (1, 1) give (5, 4) and (6,
    // 4).
    EXPECT_EQ(board->getBubble(5, 4), small->children[0]);
    EXPECT_EQ(board->getBubble(6, 4), small->children[1]);
    auto* medium = static_cast<BubbleBoss*>(board->getBubble(5, 6));
    // Row 6 is even, so the medium boss at (5, 6) uses (-1, 1), (0, 1) and (0, 2), which give (4,
    // 7), (5, 7) and (5, 8).
    EXPECT_EQ(board->getBubble(4, 7), medium->children[0]);
    EXPECT_EQ(board->getBubble(5, 7), medium->children[1]);
    EXPECT_EQ(board->getBubble(5, 8), medium->children[2]);
    // A child hands hits to its boss.
    BubbleSprite* ball = spawn(BubbleType::BoosterRainbow);
    EXPECT_TRUE(board->getBubble(5, 8)->onHit(ball, true));
}

TEST_F(BossBubbleTest, FreedWhiteBossFliesShrinkingToTheCounter) {
    const char* freedBy[] = {"A2_160", "C2_160", "A2_215"};
    const char* flyingBy[] = {"A3_160jingzhi", "C2_160jingzhi", "A3_215jingzhi"};
    boardWith("2_2_40/5_2_50/8_4_60", 1, "", 5);
    BubbleSprite* bosses[] = {board->getBubble(2, 2), board->getBubble(5, 2), board->getBubble(8, 4)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        BubbleSprite* boss = bosses[i];
        EXPECT_TRUE(boss->explode(ExplosionReason::Drop, 150, BubbleColor::None));
        EXPECT_FALSE(boss->returned);  // the board removes bosses with their children
        // Removal has to follow explode, because explode leaves the boss and its children in their
        // cells.
        board->removeBubble(boss, false);
        EXPECT_EQ(flyingWith(freedBy[i]), 1);
        EXPECT_EQ(board->flyingTargetCount, 1);
        // 45 frames are 0.75 s, enough for the flying figure to have changed from its first
        // animation to the one it keeps in flight.
        app->step(45);
        EXPECT_EQ(flyingWith(flyingBy[i]), 1);
        EXPECT_TRUE(landFlights());
        // The bosses share one level, so the count rises by one per landing: 1, 2, then 3.
        EXPECT_EQ(level->doneTarget, i + 1);
    }
    // Three bosses were removed by hand and none of their children, so a count of zero shows that
    // the children left with them.
    EXPECT_EQ(board->getBubbleCount(), 0);
}

TEST_F(BossBubbleTest, FoxTakesTheShotsColourUntilOneOfItsOwnArrives) {
    boardWith("5_3_71");
    auto* fox = static_cast<BubbleFox*>(board->getBubble(5, 3));
    BubbleSprite* blue = spawn(BubbleType::Simple, BubbleColor::Blue);
    // The first blue shot only recolours the fox. The second one, arriving through a child, finds
    // the fox already blue and activates it.
    EXPECT_TRUE(fox->onHit(blue, true));
    EXPECT_EQ(fox->getColor(), BubbleColor::Blue);
    EXPECT_FALSE(fox->activated);
    // Through a child cell as well.
    EXPECT_TRUE(fox->children[0]->onHit(blue, false));
    EXPECT_TRUE(fox->activated);

    // Cleared by hand so that the next check can only pass through the rainbow's own hit, which
    // activates the fox without changing its colour.
    fox->activated = false;
    EXPECT_TRUE(fox->onHit(spawn(BubbleType::FriendRainbow), false));
    EXPECT_TRUE(fox->activated);
    EXPECT_EQ(fox->getColor(), BubbleColor::Blue);
}

TEST_F(BossBubbleTest, DefeatedFoxHitsTheWeaselThenCounts) {
    boardWith("5_3_72");
    BubbleSprite* fox = board->getBubble(5, 3);
    EXPECT_TRUE(fox->explode(ExplosionReason::Match, 40, BubbleColor::None));
    board->removeBubble(fox, false);
    EXPECT_EQ(board->flyingTargetCount, 1);
    EXPECT_EQ(flyingWith("stand3"), 1);
    app->step(45);
    EXPECT_EQ(flyingWith("stand2"), 1);
    // Steps until the weasel is hit, for at most 300 frames. The target is still uncounted at that
    // moment, as the flight to the counter has yet to land.
    EXPECT_TRUE(app->stepUntil([this] { return host.countOf("foxOnHit") == 1; }, 300));
    EXPECT_EQ(level->doneTarget, 0);
    EXPECT_TRUE(landFlights());
    EXPECT_EQ(level->doneTarget, 1);
    EXPECT_EQ(host.countOf("foxOnHit"), 1);
    EXPECT_EQ(host.effectLayer->getChildrenCount(), 0u);
}

TEST_F(BossBubbleTest, FoxDroppedAfterTheWinTurnsIntoAFruitAndLeavesWithItsCells) {
    boardWith("5_3_71", 1, "", 1);
    // One target is all the level asks for, so this wins it before the fox drops. The drop then
    // yields a fruit body, not a flight.
    level->addTarget();
    ASSERT_TRUE(level->isSuccess());
    BubbleSprite* fox = board->getBubble(5, 3);
    ASSERT_TRUE(fox->explode(ExplosionReason::Drop, 150, BubbleColor::None));
    ASSERT_EQ(host.bodies.size(), 1u);
    EXPECT_EQ(host.bodyTags[0], PhysicsTag::Fruit);
    EXPECT_FALSE(fox->returned);  // the board removes bosses, as after any explosion
    board->removeBubble(fox, false);
    EXPECT_EQ(board->getBubbleCount(), 0);
    EXPECT_EQ(pooled(BubbleType::Fox), 1);
    // The pool holds exactly one fox's worth of children, so each cell was given back once.
    EXPECT_EQ(pooled(BubbleType::BossChild), BubbleFox::CHILD_COUNT);
}

}  // namespace
