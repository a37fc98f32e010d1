/*
 * Runs the engine's actions on nodes in a test scene, stepping it frame by frame at 60 frames a
 * second, and checks where each node ends up. A table pairs each action with the frame it must
 * finish on and a test of its end state. Further tests look at values partway through, at several
 * actions changing one node together, at reversed actions and at arguments that must yield null.
 * The expected numbers rest on a node that starts at (100, 200), turned by 30 degrees, with
 * opacity 128.
 */
#include <functional>
#include <string>
#include <vector>
#include "ActionTestScene.h"
#include "engine/actions/Actions.h"

namespace {

using eng::Action;
using eng::Node;
using eng::Vec2;

struct CatalogCase {
    std::string name;
    std::function<Action*()> make;
    // Duration times 60, so FadeOut over 0.8 s takes 48 frames. Instant actions such as Show have
    // no duration and count as 1, the first step after runAction.
    int frames;  // the frame on which the action must reach its end state, not before
    std::function<void(Node*)> prepare;
    std::function<bool(const Node*)> atEnd;
};

// Compares with == and no tolerance: an action has to land on its target itself, not on a sum of
// small steps that comes close.
bool at(const Node* node, float x, float y) { return node->getPosition() == Vec2(x, y); }

std::vector<CatalogCase> catalog() {
    // The third point is the end of the curve and the first two only bend it. BezierTo reads them
    // as positions and stops at (400, 600); BezierBy adds them to the start, so (10, -20) gives
    // (110, 180). The lambdas below capture both configs by value because they run after this
    // function has returned.
    const eng::BezierConfig absolute{{150, 500}, {400, 700}, {400, 600}};
    const eng::BezierConfig relative{{30, 80}, {-20, 40}, {10, -20}};
    auto none = [](Node*) {};
    return {
        {"MoveTo", [] { return eng::MoveTo::create(0.5f, Vec2(300, -50)); }, 30, none,
         [](const Node* n) { return at(n, 300, -50); }},
        {"MoveBy", [] { return eng::MoveBy::create(1.0f, Vec2(50, -30)); }, 60, none,
         [](const Node* n) { return at(n, 150, 170); }},
        {"ScaleTo", [] { return eng::ScaleTo::create(0.25f, 2.0f, 3.0f); }, 15, none,
         [](const Node* n) { return n->getScaleX() == 2.0f && n->getScaleY() == 3.0f; }},
        {"ScaleBy", [] { return eng::ScaleBy::create(0.5f, 0.5f, 4.0f); }, 30,
         [](Node* n) { n->setScale(1.5f); },
         [](const Node* n) { return n->getScaleX() == 0.75f && n->getScaleY() == 6.0f; }},
        {"RotateTo", [] { return eng::RotateTo::create(1.0f, 90.0f); }, 60, none,
         [](const Node* n) { return n->getRotation() == 90.0f; }},
        {"RotateBy", [] { return eng::RotateBy::create(1.5f, -720.0f); }, 90, none,
         [](const Node* n) { return n->getRotation() == -690.0f; }},
        {"FadeTo", [] { return eng::FadeTo::create(0.5f, 100); }, 30, none,
         [](const Node* n) { return n->getOpacity() == 100; }},
        {"FadeIn", [] { return eng::FadeIn::create(0.5f); }, 30, none,
         [](const Node* n) { return n->getOpacity() == 255; }},
        {"FadeOut", [] { return eng::FadeOut::create(0.8f); }, 48, none,
         [](const Node* n) { return n->getOpacity() == 0; }},
        {"TintTo", [] { return eng::TintTo::create(0.5f, 10, 20, 30); }, 30, none,
         [](const Node* n) { return n->getColor() == eng::Color3B(10, 20, 30); }},
        {"BezierTo", [absolute] { return eng::BezierTo::create(0.5f, absolute); }, 30, none,
         [](const Node* n) { return at(n, 400, 600); }},
        {"BezierBy", [relative] { return eng::BezierBy::create(1.0f, relative); }, 60, none,
         [](const Node* n) { return at(n, 110, 180); }},
        {"JumpBy", [] { return eng::JumpBy::create(1.0f, Vec2(40, 0), 50.0f, 3); }, 60, none,
         [](const Node* n) { return at(n, 140, 200); }},
        // Ends visible again; hidden on its last frame would mean the restore is missing.
        {"Blink", [] { return eng::Blink::create(1.0f, 5); }, 60, none,
         [](const Node* n) { return n->isVisible(); }},
        {"DelayTime", [] { return eng::DelayTime::create(0.1f); }, 6, none,
         [](const Node* n) { return at(n, 100, 200); }},
        {"Show", [] { return eng::Show::create(); }, 1, [](Node* n) { n->setVisible(false); },
         [](const Node* n) { return n->isVisible(); }},
        {"Hide", [] { return eng::Hide::create(); }, 1, none, [](const Node* n) { return !n->isVisible(); }},
        {"ToggleVisibility", [] { return eng::ToggleVisibility::create(); }, 1, none,
         [](const Node* n) { return !n->isVisible(); }},
        {"Place", [] { return eng::Place::create(Vec2(5, 6)); }, 1, none, [](const Node* n) { return at(n, 5, 6); }},
        {"CallFuncN", [] { return eng::CallFuncN::create([](Node* n) { n->setName("called"); }); }, 1, none,
         [](const Node* n) { return n->getName() == "called"; }},
        {"EaseSineOut", [] { return eng::EaseSineOut::create(eng::MoveBy::create(1.0f, Vec2(60, 0))); }, 60, none,
         [](const Node* n) { return at(n, 160, 200); }},
        {"EaseBounceOut", [] { return eng::EaseBounceOut::create(eng::MoveBy::create(0.5f, Vec2(0, 90))); }, 30,
         none, [](const Node* n) { return at(n, 100, 290); }},
        {"EaseBackInOut", [] { return eng::EaseBackInOut::create(eng::RotateBy::create(0.4f, 60)); }, 24, none,
         [](const Node* n) { return n->getRotation() == 90.0f; }},
    };
}

class ActionCatalogTest : public ActionTestScene {};

// Each action and a clone of it, on two nodes, reach the end state on exactly the expected
// frame and then leave the action manager.
TEST_F(ActionCatalogTest, EveryActionEndsOnItsFrame) {
    for (const CatalogCase& c : catalog()) {
        SCOPED_TRACE(c.name);
        Node* original = makeNode();
        Node* copy = makeNode();
        c.prepare(original);
        c.prepare(copy);
        Action* action = c.make();
        ASSERT_NE(action, nullptr);
        original->runAction(action);
        // The clone is taken before any frame has passed and runs on a node of its own, so a clone
        // that shared progress or target with the original would miss its end state.
        copy->runAction(action->clone());
        // Instant actions have no earlier frame to look at.
        if (c.frames > 1) {
            _app.step(c.frames - 1);
            // Fails only if the end state is reached and nothing is running any more. The state
            // alone is no proof of an early end: DelayTime leaves the node where it was and Blink
            // may be showing it, so their conditions can hold long before the last frame.
            EXPECT_FALSE(c.atEnd(original) && original->getNumberOfRunningActions() == 0)
                << "ended a frame early";
        }
        _app.step();
        EXPECT_TRUE(c.atEnd(original));
        EXPECT_TRUE(c.atEnd(copy));
        EXPECT_EQ(original->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
    }
}

// Four actions of one second share a node, and MoveBy and JumpBy both change its position, so
// their offsets must add up. After 15 frames the move has given (15, -15) and the hop its full 50,
// hence y = 200 - 15 + 50 = 235. Opacity falls from 128 to 96 at a quarter and 64 at half. Two
// hops and two blinks make each last 30 frames.
TEST_F(ActionCatalogTest, MidwayStatesFollowTheirCurves) {
    Node* node = makeNode();
    node->runAction(eng::MoveBy::create(1.0f, Vec2(60, -60)));
    node->runAction(eng::FadeTo::create(1.0f, 0));
    node->runAction(eng::JumpBy::create(1.0f, Vec2(0, 0), 50.0f, 2));
    node->runAction(eng::Blink::create(1.0f, 2));
    _app.step(12);  // t = 0.2: in the hidden half of the first blink
    EXPECT_FALSE(node->isVisible());
    _app.step(3);  // t = 0.25: the top of the first hop
    EXPECT_NEAR(node->getPositionX(), 115.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 200.0f - 15.0f + 50.0f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 96);
    _app.step(9);  // t = 0.4: in the shown half of the first blink
    EXPECT_TRUE(node->isVisible());
    _app.step(6);  // t = 0.5: landed from the first hop
    EXPECT_NEAR(node->getPositionY(), 170.0f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 64);
}

// At frame 60, x is 100 + 60 - 20 = 140 and y is 200 + 30 = 230. The move that ended at frame 30
// must keep its share, and the bezier's control points leave nothing behind.
TEST_F(ActionCatalogTest, MovesOnOneNodeAddUp) {
    Node* node = makeNode();
    node->runAction(eng::MoveBy::create(1.0f, Vec2(60, 0)));
    node->runAction(eng::MoveBy::create(0.5f, Vec2(0, 30)));
    node->runAction(eng::BezierBy::create(1.0f, eng::BezierConfig{{0, 50}, {0, 50}, {-20, 0}}));
    _app.step(60);
    EXPECT_NEAR(node->getPositionX(), 140.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 230.0f, 1e-3f);
}

// Five sequences run side by side, each going forward for 30 frames and back for 30. Halfway, x is
// 100 + 30 + 10 + 70 = 210 and rotation 30 + 135 = 165. Scale is multiplied, not added: 2 * 4 = 8,
// then back to 2.
TEST_F(ActionCatalogTest, ReversedActionsUndoTheOriginal) {
    Node* node = makeNode();
    node->setScale(2.0f);
    auto* move = eng::MoveBy::create(0.5f, Vec2(30, -40));
    auto* turn = eng::RotateBy::create(0.5f, 135.0f);
    auto* grow = eng::ScaleBy::create(0.5f, 4.0f);
    auto* hop = eng::JumpBy::create(0.5f, Vec2(10, 20), 30.0f, 2);
    auto* curve = eng::BezierBy::create(0.5f, eng::BezierConfig{{10, 40}, {60, 40}, {70, 0}});
    for (eng::FiniteTimeAction* action : std::vector<eng::FiniteTimeAction*>{move, turn, grow, hop, curve}) {
        node->runAction(eng::Sequence::create(action, action->reverse()));
    }
    _app.step(30);
    EXPECT_NEAR(node->getPositionX(), 210.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 165.0f, 1e-3f);
    _app.step(30);
    EXPECT_NEAR(node->getPositionX(), START_X, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), START_Y, 1e-3f);
    EXPECT_NEAR(node->getRotation(), START_ROTATION, 1e-3f);
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-6f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCatalogTest, FadesAndShowHideReverseIntoTheirOpposites) {
    Node* node = makeNode();
    node->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f)->reverse(), eng::Hide::create()->reverse()));
    // Hidden by hand so that the visible node at the end can only come from the reversed Hide. It
    // is instant and must fire in frame 30, the same one that ends the fade.
    node->setVisible(false);
    _app.step(30);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_TRUE(node->isVisible());
}

// A create call given unusable arguments returns null, and so does a container handed a null
// child. A zero scale factor has no inverse. MoveTo holds only its target, so its reverse is null,
// and a sequence containing it has a null reverse too, not a partial one.
TEST_F(ActionCatalogTest, InvalidArgumentsGiveNull) {
    EXPECT_EQ(eng::CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(eng::ScaleBy::create(1.0f, 0.0f), nullptr);
    EXPECT_EQ(eng::JumpBy::create(1.0f, Vec2(1, 1), 5.0f, 0), nullptr);
    EXPECT_EQ(eng::Blink::create(1.0f, 0), nullptr);
    EXPECT_EQ(eng::Sequence::create(eng::DelayTime::create(1.0f), static_cast<eng::FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(eng::Spawn::create(std::vector<eng::FiniteTimeAction*>{nullptr}), nullptr);
    EXPECT_EQ(eng::Repeat::create(eng::DelayTime::create(1.0f), 0), nullptr);
    EXPECT_EQ(eng::RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(eng::EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(eng::EaseIn::create(eng::DelayTime::create(1.0f), 0.0f), nullptr);
    EXPECT_EQ(eng::MoveTo::create(1.0f, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(eng::Sequence::create(eng::MoveTo::create(1.0f, Vec2(1, 1)))->reverse(), nullptr);
}

}  // namespace
