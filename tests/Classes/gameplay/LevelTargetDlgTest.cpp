/*
 * Opens a level, waits for its goal banner and checks that play starts once the banner's time is
 * up, or after the back key dismisses it early.
 */
#include "Classes/gameplay/GamePlayFixture.h"
#include "core/GameState.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/LevelTargetDlg.h"

namespace {

// The goal banner on a real level scene.
class LevelTargetDlgTest : public GamePlayFixture {
protected:
    // Gives the banner up to 600 frames to appear and returns null if it does not, so callers
    // assert on the result first.
    LevelTargetDlg* waitForBanner() {
        app->stepUntil([this] { return findPopup<LevelTargetDlg>() != nullptr; }, 600);
        return findPopup<LevelTargetDlg>();
    }
    bool playStarted() const { return GameState::_state == GameState::WAITING && layer->cannonReady; }
};

TEST_F(LevelTargetDlgTest, BannerStartsPlayAfter1Point3SecondsAndCloses) {
    ASSERT_TRUE(openLevel(levelJson("0_0_11/1_0_11")));
    ASSERT_NE(waitForBanner(), nullptr);
    // At 60 frames a second, 1.3 seconds is 78 frames, so 70 falls just short.
    app->step(70);
    EXPECT_FALSE(playStarted());
    EXPECT_NE(findPopup<LevelTargetDlg>(), nullptr);
    EXPECT_TRUE(waitForShot());
    app->step(30);
    EXPECT_EQ(findPopup<LevelTargetDlg>(), nullptr);
}

TEST_F(LevelTargetDlgTest, BackKeyOnTheBannerStillStartsPlay) {
    ASSERT_TRUE(openLevel(levelJson("0_0_11/1_0_11")));
    ASSERT_NE(waitForBanner(), nullptr);
    app->step(30);
    app->pressKey(eng::KeyCode::Back);
    app->step(30);
    EXPECT_EQ(findPopup<LevelTargetDlg>(), nullptr);
    EXPECT_TRUE(waitForShot());
}

}  // namespace
