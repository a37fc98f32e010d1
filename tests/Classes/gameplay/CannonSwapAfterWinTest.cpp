// The swap button pressed in the frames after the winning shot has won the level (a swap is
// allowed then): the swap may still be under way when bonus time clears the cannon, 0.3 s
// after the win, and the level must still reach its end with every move left fired as a fruit.
#include <gtest/gtest.h>
#include "GamePlayFixture.h"
#include "core/GameState.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"

namespace {
// Three reds on the top line with a trapped chick under the last: a red shot straight up wins.
const char* const WIN_MAP = "4_0_11/5_0_11/6_0_11/6_1_30";
constexpr int MOVES = 6;
// Bonus time takes a few seconds: clearing the top, the drop, the announcement, one fruit per
// move and the settling; thirty seconds of frames is far more than it needs.
constexpr int BONUS_FRAMES = 1800;
}  // namespace

class CannonSwapAfterWinTest : public GamePlayFixture, public ::testing::WithParamInterface<int> {
protected:
    // The player's tap on the swap button.
    void pressSwapButton() {
        eng::Node* button = eng::seekNodeByName(layerNode(), "btn_bubble_switch");
        ASSERT_NE(button, nullptr);
        const eng::Vec2 at = button->convertToWorldSpaceAR(eng::Vec2::ZERO);
        app->touchDown(at);
        app->step();
        app->touchUp(at);
        app->step();
    }
};

TEST_P(CannonSwapAfterWinTest, TheLevelEndsAndEveryMoveLeftBecomesAFruit) {
    const int framesAfterWin = GetParam();
    ASSERT_TRUE(startLevel(levelJson(WIN_MAP, 1, MOVES, 1, "1_100")));
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_EQ(level->remainMove, MOVES - 1);
    // The shot lands, its chick flies off, and the level is won: bonus time starts.
    ASSERT_TRUE(app->stepUntil([] { return GameState::_isEnded; }, 600));
    ASSERT_EQ(GameState::_state, GameState::WON);
    app->step(framesAfterWin);
    pressSwapButton();

    ASSERT_TRUE(app->stepUntil([this] { return layer->levelResult != 0; }, BONUS_FRAMES))
        << "bonus time never ended; cannon ready " << layer->cannonReady << ", moves left " << level->remainMove;
    EXPECT_EQ(layer->levelResult, 1);
    EXPECT_FALSE(GameState::_isBonusTime);
    EXPECT_EQ(level->remainMove, 0);
    EXPECT_TRUE(layer->cannonReady);
}

INSTANTIATE_TEST_SUITE_P(FramesAfterTheWin, CannonSwapAfterWinTest, ::testing::Range(0, 31));
