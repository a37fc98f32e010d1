/*
 * Checks that pausing a tree stops the actions of its top node and its child part-way while
 * another node's action runs to its end, and that resuming picks them up where they stood.
 */
#include "ActionTestScene.h"
#include "engine/actions/Actions.h"

namespace {

using eng::Node;
using eng::Vec2;

class ActionPauseTest : public ActionTestScene {};

TEST_F(ActionPauseTest, PausedTreeFreezesWhileADialogElsewhereRuns) {
    Node* board = makeNode();
    Node* bubble = makeNode(board);
    Node* dialog = makeNode();
    bool bubbleDone = false;
    board->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 60.0f)));
    bubble->runAction(eng::Sequence::create(eng::MoveBy::create(1.0f, Vec2(60, 0)),
                                            eng::CallFunc::create([&] { bubbleDone = true; })));
    _app.step(30);
    board->pauseTree();
    dialog->runAction(eng::MoveBy::create(0.5f, Vec2(0, -30)));
    _app.step(120);
    // Frame 30 of 60 for both one-second actions: 30 + 60/2 degrees, and x = 100 + 60/2. The 120
    // paused frames would have been enough to end the move.
    EXPECT_EQ(board->getRotation(), START_ROTATION + 30.0f);
    EXPECT_EQ(bubble->getPositionX(), 130.0f);
    EXPECT_FALSE(bubbleDone);
    EXPECT_EQ(dialog->getPosition(), Vec2(100, 170));
    board->resumeTree();
    // Paused time is not counted: the bubble's move still has exactly 30 frames to go.
    EXPECT_EQ(framesUntil([&] { return bubbleDone; }), 30);
    EXPECT_EQ(bubble->getPositionX(), 160.0f);
    EXPECT_EQ(board->getRotation(), START_ROTATION + 60.0f);
}

}  // namespace
