/*
 * Drives the director through scene changes, pausing and teardown inside a headless app, and
 * compares the resulting life-cycle events with an exact list. Scene changes are requested first
 * and take effect when the app steps a frame, so most tests alternate a request with a step.
 * Tracing scenes write to a log owned by the fixture and reached through a global pointer, which
 * lets even their destructors report. Teardown is tested by letting the app go out of scope and
 * looking at what was recorded outside it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

std::vector<std::string>* gLog = nullptr;

// Writes to gLog without a null check, so the log must be set for as long as an instance lives,
// its destructor included. Enter is logged after the base call, while exit and cleanup are logged
// before it.
class TracingScene : public eng::Scene {
public:
    static TracingScene* create(const std::string& name) {
        auto* scene = new TracingScene();
        scene->init();
        scene->setName(name);
        scene->autorelease();
        return scene;
    }
    ~TracingScene() override { gLog->push_back("dead " + getName()); }
    void onEnter() override { Scene::onEnter(); gLog->push_back("enter " + getName()); }
    void onExit() override { gLog->push_back("exit " + getName()); Scene::onExit(); }
    void cleanup() override { gLog->push_back("cleanup " + getName()); Scene::cleanup(); }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    // Runs after the locals of the test body, the app among them, are destroyed, so scenes that
    // die with the app still find the log.
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, PushPopAndReplaceRunEnterAndExitInOrder) {
    std::vector<std::string> expected;
    {
        // The app has a block of its own so that its destructor runs before the last comparison,
        // which expects the title scene to be exited, cleaned up and destroyed by it.
        eng::HeadlessApp app;
        eng::Director& director = app.director();
        app.runScene(TracingScene::create("map"));
        director.pushScene(TracingScene::create("level"));
        // The change is applied by the next frame, not inside the caller's stack frame.
        EXPECT_EQ(director.getSceneStackSize(), 1u);
        // The pushed scene is already reported as running although the stack still counts one
        // scene; the two agree again after the step.
        EXPECT_EQ(director.getRunningScene()->getName(), "level");
        app.step();
        EXPECT_EQ(director.getSceneStackSize(), 2u);
        director.popScene();
        app.step();
        EXPECT_EQ(director.getRunningScene()->getName(), "map");
        director.replaceScene(TracingScene::create("title"));
        app.step();
        // Pushing exits the map without cleanup, since it stays on the stack and enters again
        // after the pop. Popping and replacing both end with cleanup and destruction of the scene
        // that leaves, before the next one enters.
        expected = {"enter map",      "exit map",     "enter level", "exit level", "cleanup level",
                    "dead level",     "enter map",    "exit map",    "cleanup map", "dead map",
                    "enter title"};
        EXPECT_EQ(log, expected);
        log.clear();
    }
    expected = {"exit title", "cleanup title", "dead title"};
    EXPECT_EQ(log, expected);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheRun) {
    eng::HeadlessApp app;
    app.runScene(TracingScene::create("only"));
    app.director().popScene();
    app.step();
    EXPECT_TRUE(app.director().isEnding());
    EXPECT_EQ(app.director().getRunningScene(), nullptr);
}

TEST_F(DirectorTest, ReleasingTheScenesExitsTheStackTopDownAndDropsThePendingOne) {
    eng::HeadlessApp app;
    eng::Director& director = app.director();
    app.runScene(TracingScene::create("map"));
    director.pushScene(TracingScene::create("level"));
    app.step();
    // No step follows, so this change is still pending when the scenes are released.
    director.replaceScene(TracingScene::create("next"));
    log.clear();
    director.releaseScenes();
    // The map below the level was exited when the level was pushed; it is only cleaned up.
    std::vector<std::string> expected = {"exit level", "cleanup level", "dead level", "cleanup map", "dead map"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(director.getRunningScene(), nullptr);
    app.step();
    // The pending scene never entered; it goes with the frame's autoreleased objects, and
    // nothing is exited twice.
    expected.push_back("dead next");
    EXPECT_EQ(log, expected);
}

TEST_F(DirectorTest, FrameToDesignFlipsYAndStretchesExactly) {
    eng::HeadlessApp app(eng::Size(360, 1280));
    // The frame is half as wide as the 720 x 1280 design and equally high, so x = 180 doubles to
    // 360. The frame's y runs down from the top, so y = 0 becomes 1280.
    eng::Vec2 design = app.director().convertFrameToDesign({180, 0});
    EXPECT_FLOAT_EQ(design.x, 360);
    EXPECT_FLOAT_EQ(design.y, 1280);
    EXPECT_EQ(app.director().getVisibleSize(), eng::Size(720, 1280));
}

TEST_F(DirectorTest, BackgroundStopsUpdatesButNotTheMainThreadQueue) {
    eng::HeadlessApp app;
    app.runScene(eng::Scene::create());
    eng::Scheduler* scheduler = app.director().getScheduler();
    int updates = 0, queued = 0;
    int target = 0;
    // The address of target serves as the identity of the update; its value is not used.
    scheduler->scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    app.director().pause();
    scheduler->performFunctionInMainThread([&] { ++queued; });
    app.step(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(queued, 1);
    app.director().resume();
    app.step();
    EXPECT_EQ(updates, 1);
    scheduler->unscheduleUpdate(&target);
}

TEST_F(DirectorTest, ReplacingBeforeTheFirstFrameRunsTheReplacementAlone) {
    eng::HeadlessApp app;
    eng::Director& director = app.director();
    director.runWithScene(TracingScene::create("loading"));
    director.replaceScene(TracingScene::create("title"));
    app.step();
    EXPECT_EQ(director.getSceneStackSize(), 1u);
    EXPECT_EQ(director.getRunningScene()->getName(), "title");
    // The loading scene never entered; it dies with the frame's autoreleased objects.
    EXPECT_EQ(log, (std::vector<std::string>{"enter title", "dead loading"}));
}

// Records whether the engine's services still existed when it died.
class WitnessNode : public eng::Node {
public:
    static WitnessNode* create(bool* diedWithDirector) {
        auto* node = new WitnessNode();
        node->init();
        node->_diedWithDirector = diedWithDirector;
        node->autorelease();
        return node;
    }
    // Writes through the pointer given to create, so that bool has to outlive the node.
    ~WitnessNode() override { *_diedWithDirector = eng::Director::getInstance() != nullptr; }

private:
    bool* _diedWithDirector = nullptr;
};

TEST_F(DirectorTest, WorkStillQueuedAtTeardownIsDroppedWhileTheServicesLive) {
    bool diedWithDirector = false;
    bool ran = false;
    {
        eng::HeadlessApp app;
        app.runScene(eng::Scene::create());
        // A completion posted just before the end holds the last reference to its node.
        eng::RefPtr<eng::Node> held(WitnessNode::create(&diedWithDirector));
        // The lambda takes its own copy of the reference. held was declared after app and is
        // destroyed first, so at teardown the queued copy still keeps the node until the queue is
        // dropped.
        app.director().getScheduler()->performFunctionInMainThread([held, &ran] { ran = held.get() != nullptr; });
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(diedWithDirector);
}

}  // namespace
