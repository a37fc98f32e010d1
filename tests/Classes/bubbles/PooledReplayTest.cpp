// A level played twice in one process, as a player does who retries it: the second play takes
// its special bubbles from the pools the first one filled.
#include <gtest/gtest.h>
#include "board/Board.h"
#include "bubbles/BubbleFrog.h"
#include "bubbles/BubbleSprite.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "Classes/gameplay/GamePlayFixture.h"

namespace {

class PooledReplayTest : public GamePlayFixture {
protected:
    // Bursts the frog of cell (5, 0) as a match does and waits until its death has ended.
    BubbleSprite* killFrog() {
        BubbleSprite* frog = layer->board->getBubble(5, 0);
        EXPECT_NE(dynamic_cast<BubbleFrog*>(frog), nullptr);
        if (!frog) return nullptr;
        layer->board->removeBubble(frog, true);
        EXPECT_TRUE(frog->explode(ExplosionReason::Match, 40, BubbleColor::None));
        EXPECT_TRUE(app->stepUntil([frog] { return frog->returned; }, 180)) << "the frog never finished dying";
        return frog;
    }
};

TEST_F(PooledReplayTest, AFrogOfTheSecondPlayFinishesDyingAndLeavesTheBoard) {
    const std::string text = levelJson("5_0_110/0_0_11/1_0_11/2_0_12/3_0_13", 1, 20, 1);
    ASSERT_TRUE(startLevel(text));
    BubbleSprite* first = killFrog();
    ASSERT_NE(first, nullptr);

    ASSERT_TRUE(startLevel(text));
    BubbleSprite* second = layer->board->getBubble(5, 0);
    EXPECT_EQ(second, first);  // the pooled frog, used again
    ASSERT_NE(killFrog(), nullptr);
    // No ghost: the dead frog is drawn nowhere.
    EXPECT_EQ(second->getParent(), nullptr);
}

}  // namespace
