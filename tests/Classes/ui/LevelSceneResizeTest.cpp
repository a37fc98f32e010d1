/*
 * Launches a level in a headless app and checks that a bubble on the board keeps equal width and
 * height on screen as the window changes shape. The fixture installs a fake clock and a silent
 * audio backend before the app exists, and the test then starts the delegate on top of that app.
 * Sizes are measured by taking the node's unit vectors to world space and from there to window
 * pixels.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "scenes/AppDelegate.h"
#include "support/TestEnvironment.h"

namespace {

// On-screen size of one unit of the node along x and y (the design space is stretched over
// the frame).
eng::Vec2 pixelScale(eng::Node* node, const eng::Size& frame) {
    eng::Vec2 origin = node->convertToWorldSpace(eng::Vec2(0, 0));
    eng::Vec2 across = node->convertToWorldSpace(eng::Vec2(1, 0)) - origin;
    eng::Vec2 up = node->convertToWorldSpace(eng::Vec2(0, 1)) - origin;
    // The vector's length is used, so rotation does not matter. On a 720 x 1560 frame a world unit
    // is 1 pixel across but 1.21875 up.
    return eng::Vec2(std::hypot(across.x, across.y) * frame.width / 720.0f,
                     std::hypot(up.x, up.y) * frame.height / 1280.0f);
}

class LevelSceneResizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::setFake(1'700'000'000);
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        app = std::make_unique<eng::HeadlessApp>();
    }
    void TearDown() override {
        // The delegate and the spawn manager must go while the app still exists.
        delegate.reset();
        SpawnManager::destroyInstance();
        app.reset();
    }

    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(LevelSceneResizeTest, BubblesOnTheBoardStayRoundWhenTheWindowChangesShape) {
    delegate = std::make_unique<AppDelegate>(AppDelegate::Launch{1, true, nullptr});
    ASSERT_TRUE(delegate->applicationDidFinishLaunching());
    ASSERT_TRUE(app->stepUntil([] { return GameState::_state == GameState::WAITING; }, 900));
    Board* board = GamePlayLayer::_instance->board;
    BubbleSprite* bubble = nullptr;
    // Cells in the row may be empty, so the scan stops at the first bubble found.
    for (int x = 0; x < Board::getCellCount(0) && !bubble; ++x) bubble = board->getBubble(x, 0);
    ASSERT_NE(bubble, nullptr);

    for (const eng::Size& frame : {eng::Size(720, 1560), eng::Size(1280, 720), eng::Size(720, 1280)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        app->director().setFrameSize(frame);
        app->step();
        eng::Vec2 scale = pixelScale(bubble, frame);
        EXPECT_NEAR(scale.x, scale.y, 1e-3f) << "round, not an ellipse";
    }
}

}  // namespace
