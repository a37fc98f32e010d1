/*
 * Plays skeleton animations from small JSON, atlas and PNG files written by the tests, and checks
 * events, poses and pictures. The fixture loads one skeleton, puts it in a running scene and
 * gathers its complete and end events in a single list. Time passes by stepping the app, 60 frames
 * to the second, while replacing or clearing a track reports its end within the call. The picture
 * tests at the end work without a scene and look at the sprite right after a call or after an
 * update by hand.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TestImages.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

using namespace eng;

namespace {

// At 60 frames a second idle lasts 60 frames, fly 30 and fade 15. The size differs from the 60 x
// 60 picture written in SetUp, so the sprite must be stretched by 2 across and by 1 down.
const char* kNiao = R"({ "image": "EFFECT/niao.png", "size": [120, 60], "setup": "idle",
  "animations": { "idle": { "duration": 1.0, "motion": "bob" },
                  "fly":  { "duration": 0.5, "motion": "rise" },
                  "fade": { "duration": 0.25, "motion": "fade" } } })";

class SkeletonAnimationTest : public ::testing::Test {
protected:
    // The files must exist before the load. When an assertion here fails, SetUp returns early and
    // gtest skips the test body, so the tests may use `data` and `skeleton` without checking them.
    void SetUp() override {
        env.writeDataFile("EFFECT/niao.png", makePng(60, 60));
        env.writeDataFile("EFFECT/niao.atlas", "niao.png\nsize: 60,60\n");
        env.writeDataFile("EFFECT/niao.json", kNiao);
        scene = Scene::create();
        app.runScene(scene);
        data = SkeletonData::load("EFFECT/niao.json", "EFFECT/niao.atlas");
        ASSERT_NE(data, nullptr);
        skeleton = SkeletonAnimation::createWithData(data);
        ASSERT_NE(skeleton, nullptr);
        scene->addChild(skeleton);
        // Both listeners write to the same list, tagged by kind, track and name, which keeps the
        // order between a completion and an end.
        skeleton->setCompleteListener([this](int track, const std::string& name) {
            events.push_back("complete " + std::to_string(track) + " " + name);
        });
        skeleton->setEndListener([this](int track, const std::string& name) {
            events.push_back("end " + std::to_string(track) + " " + name);
        });
    }
    // The frame cache is one shared instance that outlives a fixture, so it is dropped here and
    // the next test starts with a new one.
    void TearDown() override { SpriteFrameCache::destroyInstance(); }

    TestEnvironment env;
    HeadlessApp app;
    Scene* scene = nullptr;
    SkeletonData* data = nullptr;
    // Kept alive by the scene; a test that removes it from there and goes on using it must hold a
    // reference of its own.
    SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> events;
};

TEST_F(SkeletonAnimationTest, DataKeepsImageSizeSetupAndAnimations) {
    EXPECT_EQ(data->getImage(), "EFFECT/niao.png");
    EXPECT_EQ(data->getSize(), Size(120, 60));
    EXPECT_EQ(data->getSetupAnimation(), "idle");
    ASSERT_NE(data->findAnimation("fly"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("fly")->duration, 0.5f);
    EXPECT_EQ(data->findAnimation("fly")->motion, SkeletonMotion::Rise);
    ASSERT_NE(skeleton->getSprite(), nullptr);
    EXPECT_FLOAT_EQ(skeleton->getSprite()->getScaleX(), 2.0f);  // 60 px image shown 120 wide
}

TEST_F(SkeletonAnimationTest, MissingOrInvalidFilesGiveNullAndOneLogLine) {
    // A null text means that file is not written. `fault` is a piece the log line must hold to
    // show what went wrong, such as the path or the bad field.
    struct Case {
        const char* json;
        const char* atlas;
        const char* fault;
    };
    const Case cases[] = {
        {nullptr, "niao.png\n", "EFFECT/bad.json"},
        {R"({ "animations": {} })", nullptr, "EFFECT/bad.atlas"},
        {R"({ "animations": )", "niao.png\n", "JSON"},
        {R"({ "animations": { "a": { "motion": "bob" } } })", "niao.png\n", "duration"},
        {R"({ "image": 3, "animations": {} })", "niao.png\n", "image"},
        {R"({ "setup": "gone", "animations": {} })", "niao.png\n", "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new environment per case, because the second case needs bad.atlas to be missing and
        // the first has written it.
        TestEnvironment fresh;
        if (c.json) fresh.writeDataFile("EFFECT/bad.json", c.json);
        if (c.atlas) fresh.writeDataFile("EFFECT/bad.atlas", c.atlas);
        LogCapture logs;
        EXPECT_EQ(SkeletonData::load("EFFECT/bad.json", "EFFECT/bad.atlas"), nullptr);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(c.fault), std::string::npos) << logs.lines()[0];
    }
}

TEST_F(SkeletonAnimationTest, ImageFallsBackToTheAtlasFirstLine) {
    env.writeDataFile("EFFECT/bare.json", R"({ "animations": { "a": { "duration": 1 } } })");
    // The spaces and the carriage return must be trimmed off, and the line is taken as the whole
    // path, without the atlas's folder in front.
    env.writeDataFile("EFFECT/bare.atlas", "  EFFECT/niao.png \r\nformat: RGBA8888\n");
    SkeletonData* bare = SkeletonData::load("EFFECT/bare.json", "EFFECT/bare.atlas");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getImage(), "EFFECT/niao.png");
}

TEST_F(SkeletonAnimationTest, OneShotCompletesAfterItsDurationAndHoldsItsLastPose) {
    ASSERT_TRUE(skeleton->setAnimation(0, "fly", false));
    app.step(29);
    EXPECT_TRUE(events.empty());
    app.step(1);
    EXPECT_EQ(events, std::vector<std::string>{"complete 0 fly"});
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "fly");
    // Rise ends a quarter of the picture's height up.
    EXPECT_FLOAT_EQ(skeleton->getSprite()->getPositionY(), 15.0f);
    app.step(60);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SkeletonAnimationTest, LoopCompletesEveryDurationAndQueuedAnimationFollows) {
    skeleton->setAnimation(0, "fade", true);
    // The queued fly waits for the end of the running loop rather than cutting it, so fade reports
    // a completion and then its end, both by frame 15.
    skeleton->addAnimation(0, "fly", false);
    app.step(15);
    EXPECT_EQ(events, (std::vector<std::string>{"complete 0 fade", "end 0 fade"}));
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "fly");
    events.clear();
    skeleton->setAnimation(1, "fade", true);
    // fly started on frame 15, so it completes 30 frames into this step; fade on track 1 completes
    // after 15, 30 and 45. Both fall on the 30th, where track 0 comes first.
    app.step(45);
    // Within one frame, lower tracks report first.
    EXPECT_EQ(events, (std::vector<std::string>{"complete 1 fade", "complete 0 fly", "complete 1 fade",
                                                "complete 1 fade"}));
}

TEST_F(SkeletonAnimationTest, QueuedAnimationWaitsOutItsDelayAndSetAnimationEndsTheOld) {
    skeleton->setAnimation(0, "fly", false);
    skeleton->addAnimation(0, "fade", false, 0.25f);
    // 30 frames of fly, 15 of delay and 14 of the 15 that fade takes; the next frame completes it
    // on the 60th.
    app.step(30 + 15 + 14);
    EXPECT_EQ(events, (std::vector<std::string>{"complete 0 fly", "end 0 fly"}));
    app.step(1);
    EXPECT_EQ(events.back(), "complete 0 fade");
    // No frame is stepped from here on: replacing or clearing an animation reports its end within
    // the call.
    skeleton->setAnimation(0, "idle", true);
    EXPECT_EQ(events.back(), "end 0 fade");
    skeleton->clearTracks();
    EXPECT_EQ(events.back(), "end 0 idle");
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "");
}

TEST_F(SkeletonAnimationTest, TimeScaleShortensTheWait) {
    // At double speed the one-second idle takes 30 frames.
    skeleton->setTimeScale(2.0f);
    skeleton->setAnimation(0, "idle", false);
    app.step(29);
    EXPECT_TRUE(events.empty());
    app.step(1);
    EXPECT_EQ(events, std::vector<std::string>{"complete 0 idle"});
}

TEST_F(SkeletonAnimationTest, UnknownNameLogsOnceAndPlaysNothing) {
    skeleton->setAnimation(0, "fly", true);
    LogCapture logs;
    EXPECT_FALSE(skeleton->setAnimation(0, "swim", true));
    // Track 2 has nothing playing, and a refused name must leave it so, just as it leaves fly
    // running on track 0 with no end event.
    EXPECT_FALSE(skeleton->addAnimation(2, "swim", true));
    EXPECT_EQ(logs.count("swim"), 2);
    EXPECT_FALSE(skeleton->hasAnimation("swim"));
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "fly");
    EXPECT_EQ(skeleton->getCurrentAnimationName(2), "");
    EXPECT_TRUE(events.empty());
}

TEST_F(SkeletonAnimationTest, ListenerMayReplaceItselfAndRemoveTheNode) {
    // Holds the node through its removal inside the listener, as it is still queried below.
    RefPtr<SkeletonAnimation> watch(skeleton);
    int calls = 0;
    skeleton->setCompleteListener([&](int, const std::string&) {
        ++calls;
        // The lambda goes on using its captures after clearing the listener slot, so the skeleton
        // must keep the running callback alive until it returns.
        skeleton->setCompleteListener(nullptr);
        skeleton->setAnimation(0, "idle", true);
        skeleton->removeFromParent();
    });
    skeleton->setAnimation(0, "fade", false);
    app.step(15);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(skeleton->getParent(), nullptr);
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "idle");
    app.step(90);
    EXPECT_EQ(calls, 1);
}

TEST_F(SkeletonAnimationTest, EveryUpdateUndoesADirectChangeToThePicture) {
    // A held last pose (nothing moves any more) and a bob (only the height moves): the parts
    // of the pose that stay the same from frame to frame are written back too.
    struct Case {
        const char* animation;
        bool loop;
        int frames;
        float y;
    };
    // fly is over by frame 30, so frame 40 is in the held pose; frame 60 closes a loop of idle.
    // `y` is compared only for the held pose.
    const Case cases[] = {{"fly", false, 40, 15.0f}, {"idle", true, 60, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        ASSERT_TRUE(skeleton->setAnimation(0, c.animation, c.loop));
        app.step(c.frames);
        Sprite* sprite = skeleton->getSprite();
        // -0.0f compares equal to 0.0f, so an update that skips writing equal values would leave
        // the minus sign behind; the signbit check below catches that.
        sprite->setPosition(-0.0f, 99.0f);
        sprite->setScale(5.0f, 6.0f);
        sprite->setRotation(45.0f);
        sprite->setOpacity(7);
        app.step(1);
        EXPECT_EQ(sprite->getPositionX(), 0.0f);
        EXPECT_FALSE(std::signbit(sprite->getPositionX()));
        // 120 x 60 asked of a 60 x 60 picture.
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
        EXPECT_EQ(sprite->getRotation(), 0.0f);
        EXPECT_EQ(sprite->getOpacity(), 255);
        if (c.loop) {
            // One frame into the next loop of a one-second bob: a little above the rest place.
            EXPECT_GT(sprite->getPositionY(), 0.0f);
            EXPECT_LT(sprite->getPositionY(), 1.0f);
        } else {
            EXPECT_FLOAT_EQ(sprite->getPositionY(), c.y);
        }
    }
}

TEST_F(SkeletonAnimationTest, SetupPoseRestsThePicture) {
    skeleton->setAnimation(0, "fade", false);
    // 10 of the 15 frames of fade: partly faded, so the reset has something to undo.
    app.step(10);
    EXPECT_LT(skeleton->getSprite()->getOpacity(), 255);
    skeleton->setToSetupPose();
    EXPECT_EQ(skeleton->getSprite()->getOpacity(), 255);
    EXPECT_EQ(skeleton->getSprite()->getPosition(), Vec2::ZERO);
}

}  // namespace

namespace {

// One skeleton file serving several looks: each animation may name its own picture.
TEST(SkeletonPictureTest, AnAnimationWithItsOwnPictureShowsItAndTheRestShowTheSkeletons) {
    TestEnvironment env;
    HeadlessApp app;
    env.writeDataFile("EFFECT/teshuqiu.png", makePng(40, 40));
    env.writeDataFile("EFFECT/bomb.png", makePng(20, 20));
    env.writeDataFile("EFFECT/teshuqiu.atlas", "teshuqiu.png\n");
    env.writeDataFile("EFFECT/teshuqiu.json", R"({ "image": "EFFECT/teshuqiu.png", "size": [80, 80],
      "animations": { "idle": { "duration": 1.0 },
                      "bomb": { "duration": 0.5, "image": "EFFECT/bomb.png", "size": [60, 60] } } })");
    SkeletonData* data = SkeletonData::load("EFFECT/teshuqiu.json", "EFFECT/teshuqiu.atlas");
    ASSERT_NE(data, nullptr);
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithData(data);
    ASSERT_NE(skeleton, nullptr);
    Sprite* sprite = skeleton->getSprite();
    // The picture changes within setAnimation; no update follows. bomb has its own size, where 60
    // over 20 pixels gives 3, while idle uses the skeleton's, where 80 over 40 gives 2.
    skeleton->setAnimation(0, "bomb", true);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 3.0f);
    skeleton->setAnimation(0, "idle", true);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    SpriteFrameCache::destroyInstance();
}

// Tracks started in any order: the lowest one with a picture of its own decides it, and
// a track that was never started or was cleared plays nothing, beside the others.
TEST(SkeletonPictureTest, TheLowestTrackWithItsOwnPictureShowsItWhateverOrderTheTracksStarted) {
    TestEnvironment env;
    HeadlessApp app;
    env.writeDataFile("EFFECT/looks.png", makePng(40, 40));
    env.writeDataFile("EFFECT/red.png", makePng(20, 20));
    env.writeDataFile("EFFECT/blue.png", makePng(10, 10));
    env.writeDataFile("EFFECT/looks.atlas", "looks.png\n");
    env.writeDataFile("EFFECT/looks.json", R"({ "image": "EFFECT/looks.png",
      "animations": { "plain": { "duration": 1.0 },
                      "red": { "duration": 1.0, "image": "EFFECT/red.png" },
                      "blue": { "duration": 1.0, "image": "EFFECT/blue.png" } } })");
    SkeletonData* data = SkeletonData::load("EFFECT/looks.json", "EFFECT/looks.atlas");
    ASSERT_NE(data, nullptr);
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithData(data);
    ASSERT_NE(skeleton, nullptr);
    Sprite* sprite = skeleton->getSprite();
    skeleton->setAnimation(7, "blue", true);
    // Track 4 is lower than 7, but plain names no picture, so blue still shows, 10 x 10.
    skeleton->setAnimation(4, "plain", true);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    skeleton->setAnimation(2, "red", true);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    // Track 3 lies between used tracks and has played nothing; clearing it must not shift or end
    // its neighbours.
    skeleton->clearTrack(3);
    EXPECT_EQ(skeleton->getCurrentAnimationName(3), "");
    EXPECT_EQ(skeleton->getCurrentAnimationName(2), "red");
    EXPECT_EQ(skeleton->getCurrentAnimationName(4), "plain");
    EXPECT_EQ(skeleton->getCurrentAnimationName(7), "blue");
    // A cleared track's picture goes with the next update.
    skeleton->clearTrack(2);
    // A step of zero time applies the tracks again without moving them on. With red gone, blue on
    // track 7 is the only animation left that names a picture.
    skeleton->update(0.0f);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    skeleton->clearTrack(7);
    skeleton->update(0.0f);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    EXPECT_EQ(skeleton->getCurrentAnimationName(4), "plain");
    SpriteFrameCache::destroyInstance();
}

}  // namespace
