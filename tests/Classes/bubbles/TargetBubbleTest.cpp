/*
 * Follows a freed target bubble from the board to the level's goal. The explode cases build a
 * board from text, take a bubble off it, explode it and step the app while its bird moves through
 * host.effectLayer. The bubble is returned at once, so the bird has to carry the goal alone:
 * board->flyingTargetCount stays raised while it is under way, and level->doneTarget rises when it
 * lands. The pool case instead spawns a feather twice and compares its parts.
 */
#include <gtest/gtest.h>
#include "bubbles/BubbleFeather.h"
#include "bubbles/BubbleWhiteChick.h"
#include "SpecialBubbleFixture.h"

namespace {

class TargetBubbleTest : public SpecialBubbleFixture {};

TEST_F(TargetBubbleTest, FreedChickFliesToTheCounterAndCountsOnce) {
    boardWith("4_0_30/6_0_11");
    BubbleSprite* chick = board->getBubble(4, 0);
    board->removeBubble(chick, true);
    ASSERT_TRUE(chick->explode(ExplosionReason::Match, 40, BubbleColor::None));
    EXPECT_TRUE(chick->returned);  // the bird flies on its own; the bubble leaves at once
    EXPECT_EQ(board->flyingTargetCount, 1);
    EXPECT_EQ(flyingWith("B2_80"), 1);
    app->step(45);  // the escape (0.6 s) is over: the bird is on its way
    EXPECT_EQ(flyingWith("B2_80"), 0);
    EXPECT_EQ(flyingWith("B2_80jingzhi"), 1);
    // The bird has changed its animation but nothing is credited yet: doneTarget waits for the
    // landing, and the flying count stays 1 through escape and flight alike.
    EXPECT_EQ(level->doneTarget, 0);
    EXPECT_EQ(board->flyingTargetCount, 1);
    EXPECT_TRUE(landFlights());
    EXPECT_EQ(level->doneTarget, 1);
    EXPECT_EQ(flyingWith("B2_80jingzhi"), 0);
    // More steps after the landing would expose a second credit from the same bird.
    app->step(60);
    EXPECT_EQ(level->doneTarget, 1);
    EXPECT_EQ(board->flyingTargetCount, 0);
}

TEST_F(TargetBubbleTest, ChickFreedAfterTheWinPlaysNothing) {
    boardWith("4_0_30/6_0_30", 1, "", 1);
    // One target is enough for success here, so both chicks below are freed after the goal is met.
    level->addTarget();
    ASSERT_TRUE(level->isSuccess());
    for (int x : {4, 6}) {
        BubbleSprite* chick = board->getBubble(x, 0);
        board->removeBubble(chick, true);
        // The chick at x 4 goes by Match and the one at x 6 by Drop, so both ways out are covered.
        const ExplosionReason reason = x == 4 ? ExplosionReason::Match : ExplosionReason::Drop;
        ASSERT_TRUE(chick->explode(reason, 40, BubbleColor::None));
        EXPECT_TRUE(chick->returned);
    }
    EXPECT_EQ(board->flyingTargetCount, 0);
    EXPECT_EQ(host.effectLayer->getChildrenCount(), 0u);
    EXPECT_EQ(level->doneTarget, 1);
}

TEST_F(TargetBubbleTest, DroppedChickStillFliesWhileTheLevelIsOpen) {
    boardWith("4_1_30");
    BubbleSprite* chick = board->getBubble(4, 1);
    board->removeBubble(chick, true);
    ASSERT_TRUE(chick->explode(ExplosionReason::Drop, 150, BubbleColor::None));
    // A dropped chick leaves no falling body behind, since its bird flies off instead.
    EXPECT_TRUE(host.bodies.empty());
    EXPECT_EQ(board->flyingTargetCount, 1);
    EXPECT_TRUE(landFlights());
    EXPECT_EQ(level->doneTarget, 1);
}

TEST_F(TargetBubbleTest, FeatherKeepsOneBirdAcrossPoolReuse) {
    boardWith("0_0_11", 2);
    auto* feather = static_cast<BubbleFeather*>(spawn(BubbleType::Feather, BubbleColor::Blue));
    eng::SkeletonAnimation* bird = feather->bird;
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->getCurrentAnimationName(0), "D1_80");
    EXPECT_EQ(feather->image->getChildrenCount(), 1u);
    feather->onDestroy();
    auto* again = static_cast<BubbleFeather*>(spawn(BubbleType::Feather, BubbleColor::None));
    // The same object must come back, or comparing the bird pointers would prove nothing about
    // reuse.
    ASSERT_EQ(again, feather);
    EXPECT_EQ(again->bird, bird);
    // A bird added again on reuse would make this 2.
    EXPECT_EQ(again->image->getChildrenCount(), 1u);
    EXPECT_NE(again->getColor(), BubbleColor::None);  // a colour of the level
}

TEST_F(TargetBubbleTest, FeatherSendsOneBirdToTheCounterAndOneToPerch) {
    // In mode 2 the loader turns the top line's plain bubbles into feathers.
    boardWith("4_0_12/5_0_12", 2);
    BubbleSprite* feather = board->getBubble(4, 0);
    ASSERT_EQ(feather->getType(), BubbleType::Feather);
    board->removeBubble(feather, true);
    ASSERT_TRUE(feather->explode(ExplosionReason::Match, 10, BubbleColor::Green));
    EXPECT_EQ(flyingWith("D4_80"), 2);
    EXPECT_EQ(board->flyingTargetCount, 1);  // only the counter's bird holds the turn
    EXPECT_TRUE(landFlights());
    EXPECT_EQ(level->doneTarget, 1);
    // The second bird gets up to 120 steps to perch, then 120 more in which it must not vanish.
    EXPECT_TRUE(app->stepUntil([this] { return flyingWith("D3_80") == 1; }, 120));
    app->step(120);
    ASSERT_EQ(flyingWith("D3_80"), 1);  // it stays
    for (eng::Node* node : host.effectLayer->getChildren()) {
        auto* perched = dynamic_cast<eng::SkeletonAnimation*>(node);
        // Other nodes on the layer are skipped; the assertion above ensures that one perched bird
        // is checked.
        if (!perched || perched->getCurrentAnimationName(0) != "D3_80") continue;
        EXPECT_GE(perched->getPositionX(), 30.0f);
        EXPECT_LT(perched->getPositionX(), 280.0f);
        EXPECT_NEAR(perched->getPositionY(), 270.0f, 10.0f);
        EXPECT_FLOAT_EQ(perched->getScale(), 1.2f);
    }
}

}  // namespace
