/*
 * Runs each easing curve of one shared table through three tests, so a new curve needs only a new
 * row. A case wraps a plain move in its ease, and the tests either drive it by hand through
 * startWithTarget, update and stop, or let the scene step it frame by frame. Checked are the
 * curve's values, its last frame and its reverse; a final test eases sequences, repeats and
 * spawns.
 */
#include <functional>
#include <string>
#include <vector>
#include "ActionTestScene.h"
#include "engine/actions/Actions.h"

namespace {

using eng::ActionInterval;
using eng::Node;
using eng::Vec2;

struct EaseCase {
    std::string name;
    std::function<eng::ActionEase*(ActionInterval*)> wrap;
    float midT;
    float midValue;  // the textbook value of the curve at midT
};

// The in-out curves are sampled at a quarter or three quarters, since at 0.5 their two halves meet
// at 0.5 whatever the shape. InOut3 at 0.75 gives 1 - 0.5 * (2 - 1.5)^3 = 0.9375; BounceInOut at
// 0.25 is half of BounceIn at 0.5, 0.234375 / 2 = 0.1171875.
std::vector<EaseCase> eases() {
    return {
        {"SineIn", [](ActionInterval* a) { return eng::EaseSineIn::create(a); }, 0.5f, 0.2928932f},
        {"SineOut", [](ActionInterval* a) { return eng::EaseSineOut::create(a); }, 0.5f, 0.7071068f},
        {"SineInOut", [](ActionInterval* a) { return eng::EaseSineInOut::create(a); }, 0.25f, 0.1464466f},
        {"BackIn", [](ActionInterval* a) { return eng::EaseBackIn::create(a); }, 0.5f, -0.0876975f},
        {"BackOut", [](ActionInterval* a) { return eng::EaseBackOut::create(a); }, 0.5f, 1.0876975f},
        {"BackInOut", [](ActionInterval* a) { return eng::EaseBackInOut::create(a); }, 0.25f, -0.0996818f},
        {"BounceIn", [](ActionInterval* a) { return eng::EaseBounceIn::create(a); }, 0.5f, 0.234375f},
        {"BounceOut", [](ActionInterval* a) { return eng::EaseBounceOut::create(a); }, 0.5f, 0.765625f},
        {"BounceInOut", [](ActionInterval* a) { return eng::EaseBounceInOut::create(a); }, 0.25f, 0.1171875f},
        {"In2", [](ActionInterval* a) { return eng::EaseIn::create(a, 2.0f); }, 0.5f, 0.25f},
        {"Out2", [](ActionInterval* a) { return eng::EaseOut::create(a, 2.0f); }, 0.5f, 0.75f},
        {"InOut3", [](ActionInterval* a) { return eng::EaseInOut::create(a, 3.0f); }, 0.75f, 0.9375f},
    };
}

class EaseTest : public ActionTestScene {};

TEST_F(EaseTest, CurvesMapTheEndsExactlyAndFollowTheirShape) {
    for (const EaseCase& c : eases()) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        eng::ActionEase* ease = c.wrap(eng::MoveBy::create(1.0f, Vec2(1000, 0)));
        ASSERT_NE(ease, nullptr);
        ease->startWithTarget(node);
        ease->update(0.0f);
        EXPECT_EQ(node->getPosition(), Vec2(START_X, START_Y));
        ease->update(c.midT);
        // The 1000-point move magnifies the curve: 0.01 points is an error of 0.00001 in its
        // value. BackIn must give x = 100 - 87.7, so values below 0 may not be clamped.
        EXPECT_NEAR(node->getPositionX(), START_X + 1000.0f * c.midValue, 0.01f);
        ease->update(1.0f);
        EXPECT_EQ(node->getPosition(), Vec2(START_X + 1000.0f, START_Y));
        ease->stop();
    }
}

TEST_F(EaseTest, EasedActionsEndOnTheFrameThePlainOnesDo) {
    for (const EaseCase& c : eases()) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        Node* copy = makeNode();
        eng::ActionEase* ease = c.wrap(eng::MoveBy::create(0.5f, Vec2(40, 0)));
        node->runAction(ease);
        // Cloned before the first step, so both start together and must land alike.
        copy->runAction(ease->clone());
        _app.step(29);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        _app.step();
        EXPECT_EQ(node->getPosition(), Vec2(140, 200));
        EXPECT_EQ(copy->getPosition(), Vec2(140, 200));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EaseTest, ReversedEaseRetracesTheMove) {
    for (const EaseCase& c : eases()) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        eng::ActionEase* ease = c.wrap(eng::MoveBy::create(0.5f, Vec2(40, 0)));
        eng::ActionEase* back = ease->reverse();
        ASSERT_NE(back, nullptr);
        // The reverse at time t stands where the original stood at time 1 - t.
        ease->startWithTarget(node);
        ease->update(1.0f - c.midT);
        float forwardX = node->getPositionX();
        ease->stop();
        // The reversed move starts from where the node is, so the node is first put at the forward
        // move's end. For InOut3 both then stand at 102.5: forward at 0.25 gives 40 * 0.0625 =
        // 2.5, and back has covered 37.5 of 40 at 0.75.
        node->setPosition(START_X + 40.0f, START_Y);
        back->startWithTarget(node);
        back->update(c.midT);
        EXPECT_NEAR(node->getPositionX(), forwardX, 1e-3f);
        back->stop();
    }
}

TEST_F(EaseTest, EasedCompoundsRunEveryChildOnceToItsEnd) {
    Node* node = makeNode();
    int calls = 0;
    node->runAction(eng::EaseSineInOut::create(eng::Sequence::create(
        eng::MoveBy::create(0.5f, Vec2(10, 0)), eng::CallFunc::create([&] { ++calls; }),
        eng::MoveBy::create(0.5f, Vec2(0, 10)))));
    // Four turns of 10 degrees on top of 30 make the 70 expected at the end.
    node->runAction(eng::EaseIn::create(eng::Repeat::create(eng::RotateBy::create(0.25f, 10.0f), 4), 2.0f));
    // This curve passes 1 before it ends, so the children are driven beyond their ends and must
    // still settle exactly on scale 3 and opacity 0.
    node->runAction(eng::EaseBackOut::create(eng::Spawn::create(eng::ScaleTo::create(1.0f, 3.0f),
                                                                 eng::FadeTo::create(0.5f, 0))));
    _app.step(30);  // sine in-out is at exactly half way: the first move has finished
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 110.0f);
    _app.step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(110, 210));
    EXPECT_EQ(node->getRotation(), 70.0f);
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
