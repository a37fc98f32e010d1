// The fruits a level drops come from a pool made with the level scene: one taken again must
// carry nothing of its last fall, and no fruit may be handed out twice.
#include <vector>
#include "GamePlayFixture.h"
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/SpawnManager.h"
#include "core/PhysicsTag.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/sprites/Sprite.h"
#include "gameplay/GamePlayLayer.h"

namespace {
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
}  // namespace

class FallingFruitPoolTest : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
        spawner = SpawnManager::getInstance();
    }
    int pooledFruits() const { return spawner->getPooledCount(SpawnManager::FRUIT_POOL); }
    int newFruits() const { return spawner->getPooledCount(SpawnManager::NEW_FRUIT_POOL); }
    BubbleFruit* spawn(BubbleColor color) { return spawner->spawnFruit(color, layer->board); }
    // Takes every waiting fruit out, so that the next one returned is the next one spawned.
    std::vector<BubbleFruit*> drainPool() {
        std::vector<BubbleFruit*> taken;
        while (pooledFruits() + newFruits() > 0) taken.push_back(spawn(BubbleColor::Red));
        return taken;
    }
    void drop(BubbleFruit* fruit, float x) {
        layer->addBubbleOrFruit(fruit, eng::Vec2(x, 700.0f), 1.0f, PhysicsTag::Fruit);
    }

    SpawnManager* spawner = nullptr;
};

TEST_F(FallingFruitPoolTest, TheLevelSceneMakesAFruitAndABodyForEveryBubbleOfItsBoard) {
    // Six bubbles on the board: a win drops all six at once.
    EXPECT_GE(pooledFruits() + newFruits(), 6);
    EXPECT_GE(spawner->getPooledCount(SpawnManager::BODY_POOL), 6);
    const int bodies = spawner->getPooledCount(SpawnManager::BODY_POOL);
    std::vector<BubbleFruit*> taken = drainPool();
    ASSERT_GE(taken.size(), 6u);
    // A fruit that never fell has no body until it falls; then it takes a waiting one.
    EXPECT_EQ(taken[0]->getPhysicsBody(), nullptr);
    drop(taken[0], 360.0f);
    ASSERT_NE(taken[0]->getPhysicsBody(), nullptr);
    EXPECT_EQ(spawner->getPooledCount(SpawnManager::BODY_POOL), bodies - 1);
    for (BubbleFruit* fruit : taken) fruit->onDestroy();
}

TEST_F(FallingFruitPoolTest, AFruitTakenAgainCarriesNothingOfItsLastFall) {
    std::vector<BubbleFruit* > others = drainPool();
    BubbleFruit* used = spawn(BubbleColor::Red);
    ASSERT_NE(used, nullptr);
    drop(used, 200.0f);
    app->step(20);
    eng::PhysicsBody* body = used->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    // Its last life: falling and spinning, pushed sideways, tinted, faded, grown, with a child,
    // a callback still to come and a timer.
    body->setVelocity(eng::Vec2(300.0f, -400.0f));
    body->setAngularVelocity(90.0f);
    body->applyForce(eng::Vec2(5000.0f, 0.0f));
    used->setColor(eng::Color3B(10, 20, 30));
    used->setOpacity(40);
    used->setScale(2.5f);
    used->setRotation(75.0f);
    used->addChild(eng::Sprite::create());
    bool called = false;
    used->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create([&called] { called = true; })));
    used->scheduleOnce([&called](float) { called = true; }, 0.2f, "late");
    used->onDestroy();
    // A second return while pooled queues it once only.
    used->onDestroy();
    spawner->returnFruit(used);
    EXPECT_EQ(pooledFruits(), 1);

    BubbleFruit* again = spawn(BubbleColor::Blue);
    ASSERT_EQ(again, used);
    EXPECT_EQ(pooledFruits(), 0);
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_EQ(again->getChildrenCount(), 0u);
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(again->color, BubbleColor::Blue);
    EXPECT_FALSE(again->returned);
    EXPECT_EQ(again->getPosition(), eng::Vec2::ZERO);
    EXPECT_FLOAT_EQ(again->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(again->getScaleY(), 1.0f);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_EQ(again->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_TRUE(again->isVisible());
    ASSERT_EQ(again->getPhysicsBody(), body);
    EXPECT_FALSE(body->isEnabled());
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(body->getVelocity(), eng::Vec2::ZERO);
    EXPECT_FLOAT_EQ(body->getAngularVelocity(), 0.0f);

    // Dropped beside a fruit that never fell, it falls exactly as that one does: a dropped
    // fruit's push of 500 units a second down, nothing sideways, no spin.
    BubbleFruit* fresh = others.back();
    others.pop_back();
    drop(again, 200.0f);
    drop(fresh, 520.0f);
    app->step(30);
    EXPECT_FALSE(called);
    ASSERT_NE(fresh->getPhysicsBody(), nullptr);
    const eng::Vec2 v = again->getPhysicsBody()->getVelocity();
    EXPECT_FLOAT_EQ(v.x, fresh->getPhysicsBody()->getVelocity().x);
    EXPECT_FLOAT_EQ(v.y, fresh->getPhysicsBody()->getVelocity().y);
    EXPECT_FLOAT_EQ(again->getPhysicsBody()->getAngularVelocity(), fresh->getPhysicsBody()->getAngularVelocity());
    EXPECT_FLOAT_EQ(again->getPosition().y, fresh->getPosition().y);
    EXPECT_FLOAT_EQ(again->getPosition().x - 200.0f, fresh->getPosition().x - 520.0f);
    for (BubbleFruit* fruit : others) fruit->onDestroy();
}

TEST_F(FallingFruitPoolTest, TheReserveIsTakenOnlyWhenNoReturnedFruitWaits) {
    // Which fruit a fall takes decides when its body joins the solver (a returned one keeps its
    // body from the last fall), so the reserve stands in only for fruits that would be new.
    BubbleFruit* fell = spawn(BubbleColor::Red);
    ASSERT_NE(fell, nullptr);
    const int waitingNew = newFruits();
    drop(fell, 200.0f);
    app->step();
    fell->onDestroy();
    EXPECT_EQ(pooledFruits(), 1);
    EXPECT_EQ(spawn(BubbleColor::Green), fell);
    EXPECT_EQ(newFruits(), waitingNew);
    BubbleFruit* next = spawn(BubbleColor::Green);
    EXPECT_NE(next, fell);
    EXPECT_EQ(next->getPhysicsBody(), nullptr);
    EXPECT_EQ(newFruits(), waitingNew - 1);
    fell->onDestroy();
    next->onDestroy();
}

TEST_F(FallingFruitPoolTest, FruitsInUseAreNeverHandedOutTwice) {
    std::vector<BubbleFruit*> taken = drainPool();
    // Beyond the pool new fruits are made; every fruit out is a different one.
    for (int i = 0; i < 3; ++i) taken.push_back(spawn(BubbleColor::Green));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        for (std::size_t j = i + 1; j < taken.size(); ++j) ASSERT_NE(taken[i], taken[j]);
    }
    const int count = static_cast<int>(taken.size());
    for (BubbleFruit* fruit : taken) {
        fruit->onDestroy();
        fruit->onDestroy();
    }
    EXPECT_EQ(pooledFruits(), count);
}
