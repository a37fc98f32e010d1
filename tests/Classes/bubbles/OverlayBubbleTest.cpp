/*
 * Checks the overlays a bubble can wear: the cage (Straw), the snail and the slime (MuddySlime).
 * Each test sets up a board, mostly with overlays written in the level string, then hits, matches
 * or removes the host and reads its overlay pointer, its flags and the pool counts. The pool
 * counts are exact, so they need pools that hold no overlay of that type when a test begins. The
 * last two tests run whole turns through the fixture's resolve(), where matching and overlays
 * meet.
 */
#include <gtest/gtest.h>
#include "bubbles/BubbleMuddySlime.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleStraw.h"
#include "engine/animation/SkeletonAnimation.h"
#include "SpecialBubbleFixture.h"

namespace {

class OverlayBubbleTest : public SpecialBubbleFixture {
protected:
    // The kind carries no colour: a slime takes its look from the host. Spawning names the host
    // and setOverlap then attaches the overlay to it, so both calls are needed, in this order.
    BubbleOverlap* cover(BubbleSprite* bubble, BubbleType type) {
        BubbleOverlap* overlap = spawner->spawnBubbleOverlap(BubbleKind(type, BubbleColor::None), bubble);
        bubble->setOverlap(overlap);
        return overlap;
    }
    // The overlay's own idle animation.
    static std::string idleOf(BubbleOverlap* overlap) {
        // The first skeleton child decides, so an overlay with several would be judged by that one
        // alone.
        for (eng::Node* node : overlap->getChildren()) {
            if (auto* spine = dynamic_cast<eng::SkeletonAnimation*>(node)) return spine->getCurrentAnimationName(0);
        }
        return "";
    }
};

TEST_F(OverlayBubbleTest, LevelFileOverlaysAreMadeByTheirClasses) {
    // Entries read column_row_code. The host at (4, 0) has colour 4, which is why its slime must
    // idle as sheng_lanB, the fourth name in the colour table further down.
    boardWith("2_0_11/3_0_12/4_0_14", 1, "2_0_200/3_0_210/4_0_220");
    EXPECT_EQ(idleOf(board->getBubble(2, 0)->overlay), "tongB");
    EXPECT_EQ(idleOf(board->getBubble(3, 0)->overlay), "woniulanB");
    EXPECT_EQ(idleOf(board->getBubble(4, 0)->overlay), "sheng_lanB");
    EXPECT_TRUE(board->getBubble(2, 0)->pinned);
    EXPECT_FALSE(board->getBubble(3, 0)->pinned);
}

// Both overlay entries name cell (2, 0), and the later one wins. The cage put on first must go
// back to its pool and take its pin with it.
TEST_F(OverlayBubbleTest, SecondOverlayOnOneCellReplacesTheFirst) {
    boardWith("2_0_11", 1, "2_0_200/2_0_220");
    BubbleSprite* bubble = board->getBubble(2, 0);
    ASSERT_NE(bubble->overlay, nullptr);
    EXPECT_EQ(bubble->overlay->getType(), BubbleType::MuddySlime);
    // One child means the slime alone: the cage has left the image as well as the overlay pointer.
    EXPECT_EQ(bubble->image->getChildrenCount(), 1u);
    EXPECT_FALSE(bubble->pinned);  // no cage holds it any more
    EXPECT_EQ(pooled(BubbleType::Straw), 1);
    // Reused, the bubble shows nothing of its last life.
    board->removeBubble(bubble, false);
    EXPECT_EQ(spawn(BubbleType::Simple, BubbleColor::Red)->image->getChildrenCount(), 0u);
}

TEST_F(OverlayBubbleTest, CageBreaksWhenHitAndSetsItsHostFree) {
    boardWith("2_0_11/8_0_11", 1, "2_0_200/8_0_200");
    BubbleSprite* caged = board->getBubble(2, 0);
    BubbleSprite* shot = spawn(BubbleType::Simple, BubbleColor::Blue);
    // The false says the shot landed beside the caged bubble without striking it, which is enough
    // to break a cage. The shot itself needs no cell for this.
    EXPECT_TRUE(caged->onHit(shot, false));
    EXPECT_EQ(caged->overlay, nullptr);
    EXPECT_FALSE(caged->pinned);
    EXPECT_TRUE(caged->activated);  // examined for a match again this turn
    EXPECT_EQ(pooled(BubbleType::Straw), 1);
    EXPECT_EQ(host.countOf("addSpineEffect"), 1);

    // Broken by a neighbour's burst, it frees the host without activating it.
    BubbleSprite* far = board->getBubble(8, 0);
    // The cast holds because the level string put a cage on this cell.
    static_cast<BubbleStraw*>(far->overlay)->distoryStraw();
    EXPECT_EQ(far->overlay, nullptr);
    EXPECT_FALSE(far->pinned);
    EXPECT_FALSE(far->activated);
    EXPECT_EQ(pooled(BubbleType::Straw), 2);
}

// A false from explode means the overlay was spent in place of the host, which stays in its cell.
// The snail gives no such cover.
TEST_F(OverlayBubbleTest, CageAndSlimeTakeAMatchForTheirHostButTheSnailDoesNot) {
    boardWith("2_0_11/4_0_13/6_0_12", 1, "2_0_200/4_0_220/6_0_210");
    for (int x : {2, 4}) {
        BubbleSprite* covered = board->getBubble(x, 0);
        // Read before explode, because the overlay pointer is null afterwards and the type is
        // still needed for the pool count.
        const BubbleType type = covered->overlay->getType();
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_FALSE(covered->explode(ExplosionReason::Match, 10, covered->getColor()));
        EXPECT_FALSE(covered->exploding);
        EXPECT_EQ(covered->overlay, nullptr);
        EXPECT_EQ(board->getBubble(x, 0), covered);
        EXPECT_EQ(pooled(type), 1);
    }
    BubbleSprite* snailed = board->getBubble(6, 0);
    EXPECT_FALSE(snailed->onHit(spawn(BubbleType::Simple, BubbleColor::Red), false));
    ASSERT_NE(snailed->overlay, nullptr);
    // With true the bubble leaves the grid but stays usable for explode; with false it goes back
    // to the pool.
    board->removeBubble(snailed, true);
    EXPECT_TRUE(snailed->explode(ExplosionReason::Match, 10, BubbleColor::Green));
    // The burst runs over several frames, so the return of host and snail can be read only after
    // some steps.
    app->step(12);
    EXPECT_TRUE(snailed->returned);
    EXPECT_EQ(snailed->overlay, nullptr);
    EXPECT_EQ(pooled(BubbleType::Snail), 1);  // it left with its host
}

TEST_F(OverlayBubbleTest, SlimeLooksLikeItsHostsColour) {
    boardWith("0_0_11");
    const char* idle[] = {"sheng_hongB", "sheng_lvB", "sheng_huangB", "sheng_lanB", "sheng_ziB"};
    const char* burst[] = {"sheng_hong", "sheng_lv", "sheng_huang", "sheng_lan", "sheng_zi"};
    for (int c = 1; c <= 5; ++c) {
        // This local hides the fixture's recording layer, also called host, inside the loop.
        BubbleSprite* host = spawn(BubbleType::Simple, static_cast<BubbleColor>(c));
        BubbleOverlap* slime = cover(host, BubbleType::MuddySlime);
        // Colours count from 1 and the arrays from 0: colour 3 is checked against idle[2],
        // sheng_huangB.
        EXPECT_EQ(idleOf(slime), idle[c - 1]);
        EXPECT_EQ(slime->getChildrenCount(), 1u);  // a reused slime drops its old colour
        EXPECT_STREQ(BubbleMuddySlime::getBreakAnimation(static_cast<BubbleColor>(c)), burst[c - 1]);
        slime->onDetach();
    }
    EXPECT_STREQ(BubbleMuddySlime::getIdleAnimation(BubbleColor::None), "");
}

}  // namespace

namespace {

// The shot at (2, 0) lacks a third red until the cage on (1, 0) breaks. The hit must free and
// activate that bubble before the explosion steps run, so that (0, 0), (1, 0) and (2, 0) burst
// together.
TEST_F(OverlayBubbleTest, CagedBubbleNextToTheShotJoinsTheMatchInTheSameTurn) {
    boardWith("0_0_11/1_0_11/5_0_11/9_0_11", 1, "1_0_200/9_0_200");
    BubbleSprite* shot = landShot(BubbleType::Simple, BubbleColor::Red, 2, 0);
    shot->activated = true;
    List<BubbleSprite*> ring;
    board->getNeighborBubbles(shot, ring);
    // Hits go round the whole ring, as when a shot lands, with only (1, 0) counted as struck
    // directly.
    for (BubbleSprite* neighbour : ring) neighbour->onHit(shot, neighbour == board->getBubble(1, 0));
    ASSERT_TRUE(resolve());
    EXPECT_FALSE(board->hasBubble(0, 0));
    EXPECT_FALSE(board->hasBubble(1, 0));
    EXPECT_FALSE(board->hasBubble(2, 0));
    ASSERT_NE(board->getBubble(9, 0), nullptr);
    EXPECT_NE(board->getBubble(9, 0)->overlay, nullptr);  // far from the shot: still caged
}

// The two outer reds touch only through the slimed one between them. Their bursting shows that a
// slimed bubble still counts as a link of its colour, though the match costs it just the slime.
TEST_F(OverlayBubbleTest, SlimedBubbleInAMatchKeepsItsPlaceAndLosesItsSlime) {
    boardWith("0_0_11/1_0_11/2_0_11", 1, "1_0_220");
    BubbleSprite* slimed = board->getBubble(1, 0);
    board->getBubble(0, 0)->activated = true;
    ASSERT_TRUE(resolve());
    EXPECT_FALSE(board->hasBubble(0, 0));
    EXPECT_FALSE(board->hasBubble(2, 0));
    EXPECT_EQ(board->getBubble(1, 0), slimed);
    EXPECT_EQ(slimed->overlay, nullptr);
    EXPECT_EQ(pooled(BubbleType::MuddySlime), 1);
}

}  // namespace
