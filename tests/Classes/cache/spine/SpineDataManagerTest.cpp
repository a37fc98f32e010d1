/*
 * Checks how effects get from files to nodes. Spine::create builds a new node on each call but
 * takes its skeleton data from SpineDataManager, which keeps one object per name. Particle::create
 * builds its system from a named file. The tests write small probe files into the test
 * environment, and a load that fails must give null.
 */
#include <gtest/gtest.h>
#include "cache/Particle.h"
#include "cache/spine/Spine.h"
#include "cache/spine/SpineDataManager.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/sprites/TestImages.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace {

const char* kSkeleton = R"({ "image": "EFFECT/probe.png", "size": [40, 40], "setup": "idle",
  "animations": { "idle": { "duration": 1.0, "motion": "bob" } } })";

class SpineDataManagerTest : public ::testing::Test {
protected:
    // Writes all three files a skeleton needs. The JSON can be replaced to damage the skeleton
    // alone, while image and atlas stay good and agree on the 40 by 40 size.
    void writeProbe(const char* json = kSkeleton) {
        env.writeDataFile("EFFECT/probe.png", makePng(40, 40));
        env.writeDataFile("EFFECT/probe.atlas", "probe.png\nsize: 40,40\n");
        env.writeDataFile("EFFECT/probe.json", json);
    }

    // Declared before the app, so it is set up first and torn down last.
    TestEnvironment env;
    eng::HeadlessApp app;
};

TEST_F(SpineDataManagerTest, SameSkeletonTwiceLoadsItsFilesOnce) {
    writeProbe();
    SpineDataManager* cache = SpineDataManager::getInstance();
    eng::SkeletonData* first = cache->getSpineAnimationDataBy("probe");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hasAnimation("idle"));
    // A reload would now fail on the damaged file: the cached data must come back instead.
    writeProbe("{ damaged");
    EXPECT_EQ(cache->getSpineAnimationDataBy("probe"), first);
    EXPECT_EQ(cache->getCachedCount(), 1u);
}

TEST_F(SpineDataManagerTest, FailedLoadCachesNothingAndIsRetried) {
    // Only the JSON is written, so the load fails for want of the image and atlas, although the
    // skeleton text is valid.
    env.writeDataFile("EFFECT/probe.json", kSkeleton);
    SpineDataManager* cache = SpineDataManager::getInstance();
    {
        LogCapture log;
        EXPECT_EQ(cache->getSpineAnimationDataBy("probe"), nullptr);
        EXPECT_EQ(cache->getSpineAnimationDataBy("nothing_here"), nullptr);
    }
    EXPECT_FALSE(cache->isCached("probe"));
    EXPECT_EQ(cache->getCachedCount(), 0u);
    writeProbe();
    // The same name now loads, which shows that the earlier failure was not remembered.
    EXPECT_NE(cache->getSpineAnimationDataBy("probe"), nullptr);
    EXPECT_TRUE(cache->isCached("probe"));
}

TEST_F(SpineDataManagerTest, SpineNodesShareTheCachedData) {
    writeProbe();
    eng::SkeletonAnimation* a = Spine::create("probe");
    eng::SkeletonAnimation* b = Spine::create("probe");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The nodes are separate while their data pointer is shared.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    EXPECT_EQ(a->getSkeletonData(), SpineDataManager::getInstance()->getSpineAnimationDataBy("probe"));
    LogCapture log;
    EXPECT_EQ(Spine::create("missing_effect"), nullptr);
}

TEST_F(SpineDataManagerTest, ShippedSkeletonsLoadThroughTheSearchPaths) {
    // No probe is written here, so these names have to be found in the game's own data.
    for (const char* name : {"texiaodonghua", "zhidaojiemian", "fengmian", "boxbox"}) {
        eng::SkeletonAnimation* node = Spine::create(name);
        EXPECT_NE(node, nullptr) << name;
    }
}

TEST_F(SpineDataManagerTest, ParticleNeedsANameAndAFile) {
    EXPECT_EQ(Particle::create(""), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(Particle::create("new/particles/no_such_effect.plist"), nullptr);
    }
    env.writeDataFile("new/particles/probe.plist", R"({ "duration": 0.5, "maxParticles": 4, "life": 0.2,
        "speed": 10, "startSize": 4, "endSize": 1 })");
    eng::ParticleSystem* system = Particle::create("new/particles/probe.plist");
    ASSERT_NE(system, nullptr);
    // The finite duration lets the effect end, and the flag then has it removed without help from
    // the caller.
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
}

}  // namespace
