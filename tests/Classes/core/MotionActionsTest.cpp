#include <gtest/gtest.h>
#include "core/CircleTo.h"
#include "core/ParabolicSpline1To.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// A node in a running scene: actions only run on running nodes.
eng::Node* runningNode(eng::HeadlessApp& app) {
    eng::Scene* scene = eng::Scene::create();
    app.runScene(scene);
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    return node;
}

void expectAt(const eng::Node* node, float x, float y, float tolerance = 1e-3f) {
    EXPECT_NEAR(node->getPositionX(), x, tolerance);
    EXPECT_NEAR(node->getPositionY(), y, tolerance);
}

}  // namespace

TEST(MotionActionsTest, CircleToTurnsClockwiseAtConstantRadius) {
    eng::HeadlessApp app;
    eng::Node* node = runningNode(app);
    node->setPosition(0, 10);
    node->runAction(CircleTo::create(1.0f, {0, 0}, 180.0f));
    for (int frame = 1; frame <= 60; ++frame) {
        app.step();
        ASSERT_NEAR(node->getPosition().length(), 10.0f, 1e-3f) << "frame " << frame;
        if (frame == 30) expectAt(node, 10, 0);  // half time: a quarter turn to the right
    }
    expectAt(node, 0, -10);
}

TEST(MotionActionsTest, CircleToReverseAndCloneKeepCentreAndDuration) {
    eng::HeadlessApp app;
    eng::Node* node = runningNode(app);
    node->setPosition(20, 0);
    eng::RefPtr<CircleTo> forward(CircleTo::create(0.5f, {10, 0}, 90.0f));
    eng::RefPtr<CircleTo> backward(forward->reverse());
    EXPECT_FLOAT_EQ(backward->getDuration(), 0.5f);
    node->runAction(backward.get());
    app.step(30);
    expectAt(node, 10, 10);  // -90 from the right of the centre is straight above it
    node->runAction(forward->clone());
    app.step(30);
    expectAt(node, 20, 0);
}

TEST(MotionActionsTest, ParabolaPassesItsVertexAndEndsExactlyAtEnd) {
    eng::HeadlessApp app;
    eng::Node* node = runningNode(app);
    node->setPosition(500, 500);  // the path ignores where the node stands
    // Symmetric ends: the vertex is half-way, at x = 0.
    node->runAction(ParabolicSpline1To::create(1.0f, {-100, 0}, {100, 0}, 50));
    app.step(30);
    expectAt(node, 0, 50, 0.5f);
    app.step(30);
    expectAt(node, 100, 0);
}

TEST(MotionActionsTest, ParabolaWithUnevenEndsStillMeetsBothAndTheTopHeight) {
    eng::HeadlessApp app;
    eng::Node* node = runningNode(app);
    eng::RefPtr<ParabolicSpline1To> arc(ParabolicSpline1To::create(1.0f, {0, 0}, {300, 200}, 400));
    node->runAction(arc.get());
    float highest = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        app.step();
        highest = std::max(highest, node->getPositionY());
    }
    EXPECT_NEAR(highest, 400.0f, 1.0f);
    expectAt(node, 300, 200);
}

TEST(MotionActionsTest, VerticalParabolaRisesToTopThenFallsAtOneSpeed) {
    eng::HeadlessApp app;
    eng::Node* node = runningNode(app);
    // D = 2*100 - 0 - 50 = 150, so the top is reached at t = 100 / 150.
    node->runAction(ParabolicSpline1To::create(1.0f, {40, 0}, {40, 50}, 100));
    app.step(20);  // t = 1/3
    expectAt(node, 40, 50, 0.1f);
    app.step(20);  // t = 2/3, the top
    expectAt(node, 40, 100, 0.1f);
    app.step(10);  // t = 5/6: on the way down
    expectAt(node, 40, 75, 0.1f);
    app.step(10);
    expectAt(node, 40, 50);
}

TEST(MotionActionsTest, ParabolaStartingAtItsTopHeightStaysFinite) {
    eng::HeadlessApp app;
    eng::Node* node = runningNode(app);
    node->runAction(ParabolicSpline1To::create(1.0f, {0, 100}, {100, 0}, 100));
    app.step(30);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 0.5f);
    EXPECT_NEAR(node->getPositionY(), 75.0f, 0.5f);  // y = 100 - 100 * (x / 100)^2
}
