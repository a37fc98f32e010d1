/*
 * Checks the counting of turn holds in two steps: take hands out a token per hold, and release,
 * dropOrphans, dropHoldsOf or clear ends holds again. The first test pairs tokens with releases.
 * The second ties holds to scene nodes and shows which holds end when a node leaves its parent.
 */
#include <gtest/gtest.h>
#include "board/TurnHolds.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Node.h"

namespace {

using Kind = TurnHolds::Kind;

TEST(TurnHoldsTest, EachHoldCountsOnceUntilItsTokenComesBack) {
    TurnHolds holds;
    const TurnHolds::Token shot = holds.take(Kind::Busy);
    const TurnHolds::Token ripple = holds.take(Kind::Busy);
    const TurnHolds::Token flight = holds.take(Kind::FlyingTarget);
    EXPECT_EQ(holds.count(Kind::Busy), 2);
    EXPECT_EQ(holds.count(Kind::FlyingTarget), 1);
    EXPECT_EQ(holds.count(Kind::FallingBody), 0);
    holds.release(shot);
    // A token given back twice, and the token 0, change nothing: no count goes below what is held.
    holds.release(shot);
    holds.release(0);
    EXPECT_EQ(holds.count(Kind::Busy), 1);
    holds.release(ripple);
    holds.release(flight);
    EXPECT_EQ(holds.count(Kind::Busy), 0);
    EXPECT_EQ(holds.count(Kind::FlyingTarget), 0);
    EXPECT_EQ(holds.holdCount(), 0);
}

TEST(TurnHoldsTest, AHolderThatLeavesTheSceneEndsItsHoldsOnTheNextTick) {
    eng::HeadlessApp app;
    eng::RefPtr<eng::Node> parent(eng::Node::create());
    eng::Node* mover = eng::Node::create();
    eng::Node* other = eng::Node::create();
    parent->addChild(mover);
    parent->addChild(other);
    TurnHolds holds;
    const TurnHolds::Token moving = holds.take(Kind::Busy, mover);
    holds.take(Kind::FallingBody, other);
    holds.take(Kind::Busy);  // timed by the board: no holder, never orphaned
    EXPECT_EQ(holds.dropOrphans(), 0);
    // Culled mid-move: its own release never runs.
    mover->removeFromParent();
    // Leaving the parent does not end the hold by itself; the count stays at 2 until dropOrphans
    // runs. That call ends one hold, since other still has its parent and the third hold has no
    // holder.
    EXPECT_EQ(holds.count(Kind::Busy), 2);
    EXPECT_EQ(holds.dropOrphans(), 1);
    EXPECT_EQ(holds.count(Kind::Busy), 1);
    // dropOrphans has already ended this hold, so the late release must not take the board's own
    // Busy hold with it.
    holds.release(moving);
    EXPECT_EQ(holds.count(Kind::Busy), 1);
    holds.dropHoldsOf(other);
    EXPECT_EQ(holds.count(Kind::FallingBody), 0);
    holds.clear();
    EXPECT_EQ(holds.holdCount(), 0);
}

}  // namespace
