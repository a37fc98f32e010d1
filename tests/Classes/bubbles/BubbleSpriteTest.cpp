/*
 * Checks how an ordinary bubble leaves the board and what it leaves behind. explode takes the
 * reason, the score and a colour, and the reason decides the path: a match pops, a drop hands over
 * to a falling body, and a cage can stop the explosion first. The host records labels, effects and
 * bodies, while the test bubbles log their own calls. Returned bubbles go back to the spawner's
 * pools, where the tests count them.
 */
#include <gtest/gtest.h>
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleSimple.h"
#include "bubbles/SpawnManager.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {

class BubbleSpriteTest : public BoardFixture {
protected:
    // The base setup runs first, then the test bubble types are registered. This has to happen
    // before a board is made, since the maps used here contain them.
    void SetUp() override {
        BoardFixture::SetUp();
        spawner = SpawnManager::getInstance();
        registerTestBubbles(*spawner);
    }
    Board* boardWith(const std::string& map, int targets = 1) {
        Board* made = makeBoard(levelJson(map, 1, "", 20, targets));
        EXPECT_NE(made, nullptr);
        return made;
    }
    int pooled(BubbleType type) const { return spawner->getPooledCount(static_cast<int>(type)); }
    // Puts a cage over the bubble and returns it, so that a test can recognise the same object
    // when it comes back from the pool.
    BubbleOverlap* cage(BubbleSprite* bubble) {
        BubbleOverlap* overlap = spawner->spawnBubbleOverlap(BubbleKind(BubbleType::Straw, BubbleColor::None), bubble);
        bubble->setOverlap(overlap);
        return overlap;
    }

    SpawnManager* spawner = nullptr;
};

TEST_F(BubbleSpriteTest, MatchedPlainBubblePopsThenReturnsToItsPool) {
    boardWith("3_0_11");
    BubbleSprite* red = board->getBubble(3, 0);
    red->order = 2;
    ASSERT_TRUE(red->explode(ExplosionReason::Match, 10, BubbleColor::Red));
    // The second call is refused while the pop is running, so the score label below is shown once,
    // not twice.
    EXPECT_FALSE(red->explode(ExplosionReason::Match, 10, BubbleColor::Red));  // already exploding
    ASSERT_EQ(host.countOf("showScoreLabel"), 1);
    // The label starts with the score of 10 and ends with the bubble's centre. With r = 360 / 11,
    // that is 7r = 229.1 across and 1195 - r = 1162.3 up.
    EXPECT_EQ(host.callsOf("showScoreLabel")[0].argument, "10,1,0.00@229.1,1162.3");
    EXPECT_FALSE(red->returned);  // the pop is still growing
    // 12 frames are 0.2 s, longer than the 0.14 s of swelling, so the pop has ended and the bubble
    // has left its parent.
    app->step(12);
    EXPECT_TRUE(red->returned);
    EXPECT_EQ(red->getParent(), nullptr);
    EXPECT_EQ(pooled(BubbleType::Simple), 1);
    EXPECT_EQ(host.countOf("addEffectNode"), 2);  // red burst and the common puff
}

TEST_F(BubbleSpriteTest, CageAbsorbsAMatchButNotOtherReasons) {
    boardWith("3_0_11/4_0_12");
    BubbleSprite* caged = board->getBubble(3, 0);
    BubbleOverlap* first = cage(caged);
    // The match is spent on the cage. The bubble reports false and is not marked as exploding, so
    // it stays in play and can be matched later.
    EXPECT_FALSE(caged->explode(ExplosionReason::Match, 10, BubbleColor::Red));
    EXPECT_FALSE(caged->exploding);
    EXPECT_EQ(caged->overlay, nullptr);
    EXPECT_EQ(TestBubble::log, std::vector<std::string>{"overlay explode"});
    EXPECT_EQ(pooled(BubbleType::Straw), 1);

    BubbleSprite* blasted = board->getBubble(4, 0);
    BubbleOverlap* second = cage(blasted);
    EXPECT_EQ(second, first);  // the broken cage came back from its pool
    // A blast goes through the cage to the bubble. The cage returns to its pool without its own
    // explode being called, so the log keeps the single entry from the first cage.
    EXPECT_TRUE(blasted->explode(ExplosionReason::Blast, 10, BubbleColor::None));
    app->step(12);
    EXPECT_TRUE(blasted->returned);
    EXPECT_EQ(blasted->overlay, nullptr);
    EXPECT_EQ(pooled(BubbleType::Straw), 1);
    EXPECT_EQ(TestBubble::log.size(), 1u);  // the cage went with its host, unbroken
}

TEST_F(BubbleSpriteTest, CageBreaksWhenAShotLandsNextToIt) {
    boardWith("3_0_11");
    BubbleSprite* caged = board->getBubble(3, 0);
    cage(caged);
    BubbleSprite* shot = spawner->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Blue, board);
    // The hit returns true because it breaks the cage. The same shot then gets false, as a plain
    // bubble without a cage does not react.
    EXPECT_TRUE(caged->onHit(shot, false));
    EXPECT_EQ(caged->overlay, nullptr);
    EXPECT_FALSE(board->getBubble(3, 0)->onHit(shot, true));  // no cage left, plain shot
}

TEST_F(BubbleSpriteTest, DroppedRedBubbleBecomesAStrawberryBody) {
    boardWith("3_0_11");
    BubbleSprite* red = board->getBubble(3, 0);
    EXPECT_TRUE(red->explode(ExplosionReason::Drop, 150, BubbleColor::None));
    // The bubble itself does not fall. A separate fruit takes over at the same position, so the
    // bubble can be reused while the fruit is still falling.
    EXPECT_TRUE(red->returned);  // back in the pool at once
    EXPECT_EQ(pooled(BubbleType::Simple), 1);
    ASSERT_EQ(host.bodies.size(), 1u);
    BubbleFruit* fruit = dynamic_cast<BubbleFruit*>(host.bodies[0]);
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->color, BubbleColor::Red);
    EXPECT_EQ(host.bodyTags[0], PhysicsTag::Fruit);
    EXPECT_EQ(host.callsOf("addBubbleOrFruit")[0].argument, "229.1,1162.3,1.0000,2");
    EXPECT_EQ(host.countOf("showScoreLabel"), 0);
}

TEST_F(BubbleSpriteTest, DroppedRockFallsItselfUntilThePhysicsReturnsIt) {
    boardWith("3_0_90");
    BubbleSprite* rock = board->getBubble(3, 0);
    EXPECT_TRUE(rock->explode(ExplosionReason::Drop, 150, BubbleColor::None));
    // Unlike a coloured bubble, the rock is its own falling body, so it must stay out of the pool
    // until the physics is done with it.
    EXPECT_FALSE(rock->returned);
    ASSERT_EQ(host.bodies.size(), 1u);
    EXPECT_EQ(host.bodies[0], rock);
    EXPECT_EQ(host.bodyTags[0], PhysicsTag::Bubble);
    EXPECT_FLOAT_EQ(rock->getScale(), Board::BUBBLE_SCALE);
    EXPECT_TRUE(TestBubble::log.empty());  // no death animation
    // The test takes this hold itself, with the rock as holder, to show that onDestroyByPhysic
    // ends it.
    board->holdTurn(TurnHolds::Kind::FallingBody, rock);
    ASSERT_EQ(board->fallingBodyCount, 1);
    rock->onDestroyByPhysic();
    // A repeated call must change nothing: the body count stays at 0 rather than going negative,
    // and the pool holds the rock once, not twice.
    rock->onDestroyByPhysic();
    EXPECT_EQ(board->fallingBodyCount, 0);
    EXPECT_EQ(pooled(BubbleType::Rock), 1);
}

TEST_F(BubbleSpriteTest, DroppedCreaturePlaysItsOwnDeathWhileTheLevelIsNotWon) {
    boardWith("3_0_30/4_0_30", 5);
    BubbleSprite* chick = board->getBubble(3, 0);
    // The flag makes this test bubble count as a creature. With five targets still open, its drop
    // plays the death, shows a label and creates no body.
    static_cast<TestBubble*>(chick)->enemy = true;
    EXPECT_TRUE(chick->explode(ExplosionReason::Drop, 150, BubbleColor::None));
    EXPECT_TRUE(host.bodies.empty());
    EXPECT_EQ(TestBubble::log, std::vector<std::string>{"death 2 150"});
    EXPECT_EQ(host.countOf("showScoreLabel"), 1);
    EXPECT_TRUE(chick->returned);

    // Once won, a creature drops like anything else: it has no colour and is no rock, so it
    // still plays its death, without a score label.
    level->doneTarget = level->targetCount;
    BubbleSprite* late = board->getBubble(4, 0);
    static_cast<TestBubble*>(late)->enemy = true;
    late->explode(ExplosionReason::Drop, 150, BubbleColor::None);
    // The single label is still the one from the first creature, while the log has grown to two
    // deaths.
    EXPECT_EQ(host.countOf("showScoreLabel"), 1);
    EXPECT_EQ(TestBubble::log.size(), 2u);
}

TEST_F(BubbleSpriteTest, RainbowAndMissileScoresShowWithoutColour) {
    boardWith("3_0_11/4_0_12");
    board->getBubble(3, 0)->explode(ExplosionReason::Rainbow, 60, BubbleColor::Red);
    board->getBubble(4, 0)->explode(ExplosionReason::Missile, 10, BubbleColor::None);
    const auto labels = host.callsOf("showScoreLabel");
    ASSERT_EQ(labels.size(), 2u);
    // Only the first nine characters are compared, which leaves out the position after them. The
    // second value is 0 for both reasons, even though the rainbow explosion was given red.
    EXPECT_EQ(labels[0].argument.substr(0, 9), "60,0,0.12");
    EXPECT_EQ(labels[1].argument.substr(0, 9), "10,0,0.00");
}

TEST_F(BubbleSpriteTest, PivotRotationKeepsThePictureUpright) {
    boardWith("3_0_11");
    BubbleSprite* bubble = board->getBubble(3, 0);
    bubble->setPivotRotation(35);
    EXPECT_FLOAT_EQ(bubble->getRotation(), 35);
    // The picture turns by the opposite angle, so 35 and -35 cancel out and it stays upright on
    // screen.
    EXPECT_FLOAT_EQ(bubble->image->getRotation(), -35);
    eng::Node* trail = eng::Node::create();
    bubble->addTail(trail);
    bubble->addTail(eng::Node::create());  // one tail at a time
    // The second tail was turned away, so the first one is still in place. Its z order of -100
    // keeps it behind the bubble.
    EXPECT_EQ(bubble->tail, trail);
    EXPECT_EQ(trail->getLocalZOrder(), -100);
    bubble->setTailRotation(12);
    EXPECT_FLOAT_EQ(trail->getRotation(), 12);
    // Removal hands back the tail detached from the bubble; a further call finds none and gives
    // null.
    EXPECT_EQ(bubble->removeTail(), trail);
    EXPECT_EQ(trail->getParent(), nullptr);
    EXPECT_EQ(bubble->removeTail(), nullptr);
}

}  // namespace
