/*
 * Tests how a Timeline turns frames into node values and when it calls back. The fixture loads one
 * layout twice, as nodes and as a timeline, puts the nodes into a running scene and runs the
 * timeline on their root; app.step then moves it on. The timeline stays still until a play or goto
 * call. At the layout's 60 frames per second one step is one frame, which the numbers in the tests
 * rely on.
 */
#include <gtest/gtest.h>
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

using namespace eng;

namespace {

// "box" moves right 3 units a frame over 0..30 and back over 30..60; "flag" shows from 20;
// "grow" scales with an ease-in curve over 40..60.
const char* kLayout = R"({ "type": "Node", "name": "root", "children": [
    { "type": "Node", "name": "box", "position": [5, 5] },
    { "type": "Node", "name": "flag", "visible": false },
    { "type": "Node", "name": "grow" } ],
  "timeline": { "fps": 60, "duration": 60,
    "animations": { "show": [0, 30], "back": [30, 60] },
    "tracks": [
      { "node": "box", "property": "position", "keys": [[0, 0, 100], [30, 90, 100], [60, 0, 100]] },
      { "node": "flag", "property": "visible", "keys": [[0, false], [20, true]] },
      { "node": "grow", "property": "scale", "ease": "easeIn", "keys": [[40, 1], [60, 3, 5]] } ] } })";

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeDataFile("ui/anim.csb", kLayout);
        scene = Scene::create();
        app.runScene(scene);
        root = LayoutLoader::createNode("ui/anim.csb");
        timeline = LayoutLoader::createTimeline("ui/anim.csb");
        ASSERT_NE(root, nullptr);
        ASSERT_NE(timeline, nullptr);
        scene->addChild(root);
        // The timeline was made apart from the nodes, so running it on the root is what lets its
        // tracks reach "box", "flag" and "grow".
        root->runAction(timeline);
        box = root->getChildByName("box");
    }
    void TearDown() override { LayoutLoader::purgeCache(); }

    TestEnvironment env;
    HeadlessApp app;
    Scene* scene = nullptr;
    Node* root = nullptr;
    Timeline* timeline = nullptr;
    Node* box = nullptr;
};

TEST_F(TimelineTest, NodesKeepTheirLayoutValuesUntilAFrameIsShown) {
    app.step(5);
    // The first key would put the box at (0, 100); a timeline that is only attached must not apply
    // it.
    EXPECT_EQ(box->getPosition(), Vec2(5, 5));
    timeline->gotoFrameAndPause(10);
    // Frame 10 at 3 units a frame gives x = 30.
    EXPECT_EQ(box->getPosition(), Vec2(30, 100));
    app.step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, PlayByNameReachesTheKeysAtTheirFramesAndEndsOnce) {
    int ends = 0, lastFrames = 0;
    timeline->setAnimationEndCallFunc("show", [&] { ++ends; });
    timeline->setLastFrameCallFunc([&] { ++lastFrames; });
    ASSERT_TRUE(timeline->play("show", false));
    // play shows the first frame at once, before any step.
    EXPECT_EQ(box->getPosition(), Vec2(0, 100));
    app.step(10);
    EXPECT_EQ(box->getPosition(), Vec2(30, 100));
    // 10 + 19 steps stop one frame short of the end at 30, so the callback must still be silent.
    app.step(19);
    EXPECT_EQ(timeline->getCurrentFrame(), 29);
    EXPECT_EQ(ends, 0);
    app.step(1);
    EXPECT_EQ(box->getPosition(), Vec2(90, 100));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FALSE(timeline->isPlaying());
    // Further steps must neither repeat the callback nor move past the last frame.
    app.step(30);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

TEST_F(TimelineTest, HeldAndEasedTracks) {
    Node* flag = root->getChildByName("flag");
    Node* grow = root->getChildByName("grow");
    timeline->gotoFrameAndPlay(0, false);
    // A visible track is held, not blended: the flag stays hidden through frame 19 and changes
    // exactly at 20.
    app.step(19);
    EXPECT_FALSE(flag->isVisible());
    app.step(1);
    EXPECT_TRUE(flag->isVisible());
    app.step(30);  // frame 50: half way through the ease-in, a quarter of the change
    // Half way squared is 0.25, so x goes from 1 to 1 + 0.25 * 2 = 1.5 and y to 1 + 0.25 * 4 = 2.
    // The first key's single number counts for both axes.
    EXPECT_FLOAT_EQ(grow->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(grow->getScaleY(), 2.0f);
    app.step(10);
    EXPECT_FLOAT_EQ(grow->getScaleY(), 5.0f);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, LoopingRangeCallsTheEndOncePerLoopAndStartsOver) {
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    timeline->gotoFrameAndPlay(10, 20, true);
    app.step(10);
    // The end is called on reaching frame 20, a step before the loop starts over.
    EXPECT_EQ(ends, 1);
    app.step(1);  // a loop lasts end - start + 1 frames
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_EQ(box->getPosition(), Vec2(30, 100));
    // 22 steps are two more loops of 11 frames, with ends at steps 10, 21 and 32 of the 33 taken.
    app.step(22);
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, FramesFollowTheFpsAndTheDtHandedIn) {
    // No duration is given, so the end comes from the last key, at frame 30.
    env.writeDataFile("ui/slow.csb", R"({ "type": "Node", "name": "n",
        "timeline": { "fps": 30, "tracks": [ { "node": "n", "property": "rotation", "keys": [[0, 0], [30, 90]] } ] } })");
    Node* slow = LayoutLoader::createNode("ui/slow.csb");
    Timeline* slowTimeline = LayoutLoader::createTimeline("ui/slow.csb");
    scene->addChild(slow);
    slow->runAction(slowTimeline);
    slowTimeline->gotoFrameAndPlay(0, false);
    app.step(30);  // half a second at 30 frames per second
    EXPECT_EQ(slowTimeline->getCurrentFrame(), 15);
    // Frame 15 of 30 is half of the 90 degrees.
    EXPECT_FLOAT_EQ(slow->getRotation(), 45.0f);
    app.step(30);
    EXPECT_EQ(slowTimeline->getCurrentFrame(), 30);
    EXPECT_FALSE(slowTimeline->isPlaying());
}

TEST_F(TimelineTest, UnknownAnimationLogsOnceAndChangesNothing) {
    timeline->play("back", true);
    app.step(3);
    LogCapture logs;
    EXPECT_FALSE(timeline->play("nope", false));
    EXPECT_EQ(logs.count("nope"), 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentAnimationName(), "back");
    // "back" starts at 30 and three steps lead to 33, so the failed call did not rewind it.
    EXPECT_EQ(timeline->getCurrentFrame(), 33);
}

TEST_F(TimelineTest, EndCallbackMayPlayOnOrRemoveTheNode) {
    int backEnds = 0;
    // The callback starts a new animation while the old one is ending, so the timeline must not
    // stop itself once the callback returns.
    timeline->setAnimationEndCallFunc("show", [&] { timeline->play("back", false); });
    timeline->setAnimationEndCallFunc("back", [&] {
        ++backEnds;
        // This removes the node that the timeline runs on, from inside the timeline's own
        // callback.
        root->removeFromParent();
    });
    // The extra reference keeps the timeline alive after its node has left the scene.
    RefPtr<Timeline> watch(timeline);
    timeline->play("show", false);
    app.step(30);
    EXPECT_EQ(timeline->getCurrentAnimationName(), "back");
    EXPECT_TRUE(timeline->isPlaying());
    app.step(30);
    EXPECT_EQ(backEnds, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // After the removal, further steps must not call the end again.
    app.step(5);
    EXPECT_EQ(backEnds, 1);
}

}  // namespace
