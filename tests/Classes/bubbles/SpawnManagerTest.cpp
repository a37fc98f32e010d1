/*
 * Checks how the spawn manager makes, reuses and takes back bubbles, overlays, fruits and score
 * labels. Its factory calls build new objects, while its spawn calls draw on pools first, and each
 * pooled kind has a count that the tests read before and after a return. Objects go back through
 * their own destroy calls, labels through the manager, and the next spawn must hand them out with
 * no state left from earlier use. The manager is a shared instance, so the exact counts rely on
 * pools that start empty.
 */
#include <gtest/gtest.h>
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleSimple.h"
#include "bubbles/SpawnManager.h"
#include "core/BubbleColorTable.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/text/Label.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {

class SpawnManagerTest : public BoardFixture {
protected:
    // The test classes are registered before the board is made, so anything the board asks of the
    // manager finds them. A failed ASSERT here makes GoogleTest skip the test body, so tests may
    // use board without checking it.
    void SetUp() override {
        BoardFixture::SetUp();
        spawner = SpawnManager::getInstance();
        registerTestBubbles(*spawner);
        ASSERT_NE(makeBoard(levelJson("")), nullptr);
    }
    // Pools are keyed by plain int, which lets fruits and labels use keys of their own beside the
    // bubble types.
    int pooled(BubbleType type) const { return spawner->getPooledCount(static_cast<int>(type)); }

    // Borrowed from the singleton, never deleted here.
    SpawnManager* spawner = nullptr;
};

// The sprite and overlay factories cover separate sets of types. Asking either for a type it does
// not make gives null, so callers must check the result.
TEST_F(SpawnManagerTest, FactoryMakesOnlyBubbleTypes) {
    for (int type : {0, 20, 21, 22, 27, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(spawner->createBubbleSprite(static_cast<BubbleType>(type)), nullptr);
    }
    BubbleSprite* plain = spawner->createBubbleSprite(BubbleType::Simple);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(dynamic_cast<BubbleSimple*>(plain), nullptr);
    EXPECT_TRUE(spawner->createBubbleSprite(BubbleType::BossChild)->isBossChild());
    EXPECT_EQ(spawner->createBubbleOverlap(BubbleType::Simple), nullptr);
    EXPECT_NE(spawner->createBubbleOverlap(BubbleType::Straw), nullptr);
}

TEST_F(SpawnManagerTest, PooledBubbleIsReusedAndKeepsTheColourItIsGiven) {
    // None asks the manager to draw a colour from the level's list; a named colour, as in the
    // second spawn below, is kept as given.
    BubbleSprite* first = spawner->spawnBubbleSprite(BubbleType::Simple, BubbleColor::None, board);
    ASSERT_NE(first, nullptr);
    // "random_bubbles" of the fixture's level holds red, green and yellow.
    EXPECT_GE(static_cast<int>(first->getColor()), 1);
    EXPECT_LE(static_cast<int>(first->getColor()), 3);
    app->step();  // the autorelease pool drains: only the pool's reference is left
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->activated = true;
    first->setRotation(30);
    first->onDestroy();
    first->onDestroy();  // a second return is harmless
    // One entry after two returns: a second entry would let two later spawns share one object.
    EXPECT_EQ(pooled(BubbleType::Simple), 1);

    BubbleSprite* again = spawner->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Blue, board);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->getColor(), BubbleColor::Blue);
    EXPECT_FALSE(again->activated);
    EXPECT_FALSE(again->returned);
    // MINUS_ONE marks a bubble that stands in no cell.
    EXPECT_EQ(again->cell, IntVec2::MINUS_ONE);
    EXPECT_FLOAT_EQ(again->getRotation(), 0.0f);
    EXPECT_EQ(pooled(BubbleType::Simple), 0);
    // Leaving the pool does not change the count: the manager keeps its single reference while the
    // bubble is in use.
    EXPECT_EQ(again->getReferenceCount(), 1u);
}

// A matching bubble lies ready in the pool, so reuse was possible. The new object and the
// unchanged count of 1 show that the pool was not touched.
TEST_F(SpawnManagerTest, AlwaysMadeBubbleBypassesThePool) {
    BubbleSprite* pooledOne = spawner->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Red, board);
    pooledOne->onDestroy();
    BubbleSprite* made = spawner->createBubbleSpriteAlways(BubbleKind(BubbleType::Simple, BubbleColor::Red), board);
    EXPECT_NE(made, pooledOne);
    EXPECT_EQ(pooled(BubbleType::Simple), 1);
}

// An overlay lives and leaves with its host: returning the bubble must clear its pointer, unparent
// the cage and pool it, ready for the next spawn.
TEST_F(SpawnManagerTest, ReturningABubbleReturnsItsOverlay) {
    BubbleSprite* bubble = spawner->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Red, board);
    BubbleOverlap* cage = spawner->spawnBubbleOverlap(BubbleKind(BubbleType::Straw, BubbleColor::None), bubble);
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(cage->host, bubble);
    bubble->setOverlap(cage);
    EXPECT_EQ(cage->getParent(), bubble->image);
    // The high order keeps the cage drawn above children of the image with a lower one.
    EXPECT_EQ(cage->getLocalZOrder(), 100);
    bubble->onDestroy();
    EXPECT_EQ(bubble->overlay, nullptr);
    EXPECT_EQ(cage->getParent(), nullptr);
    EXPECT_EQ(pooled(BubbleType::Straw), 1);
    EXPECT_EQ(spawner->spawnBubbleOverlap(BubbleKind(BubbleType::Straw, BubbleColor::None), bubble), cage);
}

TEST_F(SpawnManagerTest, FruitsArePooledWithTheirColourImage) {
    BubbleFruit* fruit = spawner->spawnFruit(BubbleColor::Red, board);
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->color, BubbleColor::Red);
    EXPECT_EQ(fruit->board, board);
    EXPECT_STREQ(BubbleFruit::getFruitImage(BubbleColor::Red), "bubbles/caomei.png");
    EXPECT_STREQ(BubbleFruit::getFruitImage(static_cast<BubbleColor>(9)), "");
    // The fruit holds the turn while it falls. Its destroy call must release that hold once only,
    // or the second call would take the count from 0 to -1.
    board->holdTurn(TurnHolds::Kind::FallingBody, fruit);
    ASSERT_EQ(board->fallingBodyCount, 1);
    fruit->onDestroyByPhysic();
    fruit->onDestroyByPhysic();
    EXPECT_EQ(board->fallingBodyCount, 0);
    EXPECT_EQ(spawner->getPooledCount(SpawnManager::FRUIT_POOL), 1);
    BubbleFruit* again = spawner->spawnFruit(BubbleColor::Purple, board);
    EXPECT_EQ(again, fruit);
    EXPECT_FALSE(again->returned);
    EXPECT_EQ(again->color, BubbleColor::Purple);
}

TEST_F(SpawnManagerTest, ScoreLabelsArePreloadedOnceAndTinted) {
    spawner->preloadResources();
    // Preloading fills the label pool up to 8. A repeat adds none, and one spawn leaves 7.
    EXPECT_EQ(spawner->getPooledCount(SpawnManager::LABEL_POOL), 8);
    spawner->preloadResources();
    EXPECT_EQ(spawner->getPooledCount(SpawnManager::LABEL_POOL), 8);
    eng::Label* label = spawner->spawnScoreLabel(150, BubbleColor::Blue);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "150");
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_FLOAT_EQ(label->getScale(), 1.7f);
    EXPECT_TRUE(label->isBitmapFont());
    const eng::Color3B tint = BubbleColorTable::getTint(BubbleColor::Blue);
    EXPECT_EQ(label->getColor().r, tint.r);
    EXPECT_EQ(label->getColor().b, tint.b);
    EXPECT_EQ(spawner->getPooledCount(SpawnManager::LABEL_POOL), 7);
    // Made transparent before its return, as after a fade. Spawning must set full opacity again,
    // or a reused score would not show.
    label->setOpacity(0);
    spawner->returnScoreLabel(label);
    EXPECT_EQ(spawner->spawnScoreLabel(20, BubbleColor::None)->getOpacity(), 255);
}

}  // namespace
