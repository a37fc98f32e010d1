// The one-shot effects of special bubbles (a mud bubble's splash, a mystery box opening) are
// used again once they finish: one taken again carries nothing of its last use and still plays.
#include <string>
#include <vector>
#include "GamePlayFixture.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/SpawnManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"

namespace {
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
}  // namespace

class OneShotEffectPoolTest : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
        spawner = SpawnManager::getInstance();
    }
    int pooled() const { return spawner->getPooledCount(SpawnManager::EFFECT_POOL); }
    // The effect layer's skeleton playing `animation` on track 0, or null.
    eng::SkeletonAnimation* showing(const std::string& animation) const {
        for (eng::Node* child : layer->effectLayer->getChildren()) {
            auto* skeleton = dynamic_cast<eng::SkeletonAnimation*>(child);
            if (skeleton && skeleton->getCurrentAnimationName(0) == animation) return skeleton;
        }
        return nullptr;
    }
    std::vector<eng::SkeletonAnimation*> drain() {
        std::vector<eng::SkeletonAnimation*> taken;
        while (pooled() > 0) taken.push_back(spawner->spawnEffectSkeleton());
        return taken;
    }

    SpawnManager* spawner = nullptr;
};

TEST_F(OneShotEffectPoolTest, AFinishedEffectLeavesTheSceneForThePoolAndPlaysAgainWhenTaken) {
    const int waiting = pooled();
    ASSERT_GT(waiting, 0);
    // A mud bubble's splash lasts half a second.
    BubbleEffects::playOnce(layer->board, "ni_A", eng::Vec2(300.0f, 600.0f), 30.0f);
    eng::SkeletonAnimation* splash = showing("ni_A");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(pooled(), waiting - 1);
    EXPECT_FLOAT_EQ(splash->getRotation(), 30.0f);
    app->step(20);
    EXPECT_EQ(splash->getParent(), layer->effectLayer);
    app->step(20);
    EXPECT_EQ(splash->getParent(), nullptr);
    EXPECT_EQ(pooled(), waiting);

    // Taken again (the others out of the way), it plays to its end once more: its update still runs.
    std::vector<eng::SkeletonAnimation*> others = drain();
    spawner->returnEffectSkeleton(splash);
    BubbleEffects::playOnce(layer->board, "suiji", eng::Vec2(100.0f, 200.0f));
    EXPECT_EQ(showing("suiji"), splash);
    app->step(40);
    EXPECT_EQ(splash->getParent(), nullptr);
    EXPECT_EQ(pooled(), 1);
    for (eng::SkeletonAnimation* effect : others) spawner->returnEffectSkeleton(effect);
}

TEST_F(OneShotEffectPoolTest, AnEffectTakenAgainCarriesNothingOfItsLastUse) {
    std::vector<eng::SkeletonAnimation*> others = drain();
    eng::SkeletonAnimation* used = spawner->spawnEffectSkeleton();
    ASSERT_NE(used, nullptr);
    layer->effectLayer->addChild(used);
    used->setAnimation(0, "ni_A", true);
    used->setAnimation(1, "suiji", true);
    app->step(10);
    bool heard = false;
    used->setEndListener([&heard](int, const std::string&) { heard = true; });
    used->setCompleteListener([&heard](int, const std::string&) { heard = true; });
    used->setTimeScale(3.0f);
    used->setOpacity(40);
    used->setColor(eng::Color3B(10, 20, 30));
    used->setVisible(false);
    used->setScale(2.0f);
    used->setPosition(50.0f, 60.0f);
    used->runAction(eng::DelayTime::create(5.0f));
    spawner->returnEffectSkeleton(used);
    // A second return while it waits queues it once only.
    spawner->returnEffectSkeleton(used);
    EXPECT_EQ(pooled(), 1);
    EXPECT_EQ(used->getParent(), nullptr);

    eng::SkeletonAnimation* again = spawner->spawnEffectSkeleton();
    ASSERT_EQ(again, used);
    EXPECT_EQ(pooled(), 0);
    EXPECT_FALSE(heard);
    EXPECT_EQ(again->getCurrentAnimationName(0), "");
    EXPECT_EQ(again->getCurrentAnimationName(1), "");
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(again->getTimeScale(), 1.0f);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_EQ(again->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_TRUE(again->isVisible());
    EXPECT_FLOAT_EQ(again->getScaleX(), 1.0f);
    EXPECT_EQ(again->getPosition(), eng::Vec2::ZERO);
    ASSERT_NE(again->getSprite(), nullptr);
    EXPECT_EQ(again->getSprite()->getPosition(), eng::Vec2::ZERO);
    EXPECT_FLOAT_EQ(again->getSprite()->getRotation(), 0.0f);
    EXPECT_EQ(again->getSprite()->getOpacity(), 255);
    // Handed out again while in use, it would be shown twice: a new one is made instead.
    eng::SkeletonAnimation* another = spawner->spawnEffectSkeleton();
    EXPECT_NE(another, again);
    spawner->returnEffectSkeleton(again);
    spawner->returnEffectSkeleton(another);
    for (eng::SkeletonAnimation* effect : others) spawner->returnEffectSkeleton(effect);
}
