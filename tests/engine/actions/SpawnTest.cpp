/*
 * Checks that a spawn runs its children side by side, lasts as long as the longest, and lets
 * shorter ones finish on their own frame. Further tests put a spawn inside a sequence, reverse it,
 * and remove its node from within one of its children.
 */
#include "ActionTestScene.h"
#include "engine/actions/Actions.h"

namespace {

using eng::Node;
using eng::Vec2;

class SpawnTest : public ActionTestScene {};

TEST_F(SpawnTest, EndsWithItsLongestChildAndEveryChildReachesItsEnd) {
    Node* node = makeNode();
    int calls = 0;
    node->runAction(eng::Spawn::create(eng::MoveBy::create(1.0f, Vec2(60, 0)), eng::ScaleTo::create(0.5f, 2.0f),
                                       eng::FadeOut::create(0.25f), eng::CallFunc::create([&] { ++calls; })));
    _app.step();
    EXPECT_EQ(calls, 1);
    // Frame 15 ends the quarter-second fade, frame 30 the half-second scale and frame 60 the move.
    _app.step(14);
    EXPECT_EQ(node->getOpacity(), 0);
    _app.step(15);
    EXPECT_EQ(node->getScale(), 2.0f);
    _app.step(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    _app.step();
    EXPECT_EQ(node->getPosition(), Vec2(160, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpawnTest, SequenceAfterASpawnContinuesWhenTheLongestEnds) {
    Node* node = makeNode();
    bool called = false;
    node->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.5f, Vec2(10, 0)), eng::RotateBy::create(1.0f, 90.0f)),
        eng::CallFunc::create([&] { called = true; })));
    EXPECT_EQ(framesUntil([&] { return called; }), 60);
    EXPECT_EQ(node->getRotation(), 120.0f);
}

TEST_F(SpawnTest, ReverseDelaysShorterChildrenSoAllEndTogether) {
    Node* node = makeNode();
    auto* spawn = eng::Spawn::create(eng::MoveBy::create(1.0f, Vec2(60, 0)), eng::RotateBy::create(0.5f, 90.0f));
    node->runAction(eng::Sequence::create(spawn, spawn->reverse()));
    _app.step(60);
    EXPECT_EQ(node->getRotation(), 120.0f);
    _app.step(30);  // the turn waits for the second half of the reversed spawn
    EXPECT_EQ(node->getRotation(), 120.0f);
    // Frame 30 of the reversed spawn: the move is half-way back, 160 - 30, while the half-second
    // turn is only now due to start.
    EXPECT_NEAR(node->getPositionX(), 130.0f, 1e-3f);
    _app.step(30);
    EXPECT_EQ(node->getRotation(), START_ROTATION);
    EXPECT_NEAR(node->getPositionX(), START_X, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SpawnTest, RemoveSelfInsideASpawnStopsTheOtherChildren) {
    Node* node = makeNode();
    // Held by the test because removal drops the parent's reference and the node is still read
    // afterwards; the release at the end pairs with this.
    node->retain();
    node->runAction(eng::Spawn::create(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::RemoveSelf::create()),
                                       eng::MoveBy::create(1.0f, Vec2(60, 0))));
    _app.step(6);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The test does not fix whether the move got its sixth frame, only that it goes no further.
    Vec2 removedAt = node->getPosition();
    _app.step(60);
    EXPECT_EQ(node->getPosition(), removedAt);
    node->release();
}

}  // namespace
