// Target records reserved ahead (and the index entries made for them under placeholder keys)
// must read as nothing running, and serve many targets at once, twice over, each target
// stepping only its own actions.
#include <gtest/gtest.h>
#include <vector>
#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "ActionTestScene.h"

namespace {

class ActionManagerReserveTest : public ActionTestScene {};

TEST_F(ActionManagerReserveTest, ReservedRecordsServeManyTargetsAtOnceAndReadAsNothingRunning) {
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    actions->reserveTargets(64);
    actions->reserveTargets(64);
    EXPECT_EQ(actions->getNumberOfRunningActions(), 0u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<eng::Node*> nodes;
        std::vector<int> done(96, 0);
        for (int i = 0; i < 96; ++i) {
            eng::Node* node = makeNode();
            nodes.push_back(node);
            EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(node), 0u);
            node->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, eng::Vec2(float(i), float(-i))),
                                                  eng::CallFunc::create([&done, i] { ++done[i]; })));
        }
        EXPECT_EQ(actions->getNumberOfRunningActions(), 96u);
        _app.step(40);
        EXPECT_EQ(actions->getNumberOfRunningActions(), 0u);
        for (int i = 0; i < 96; ++i) {
            EXPECT_EQ(done[i], 1) << i;
            EXPECT_NEAR(nodes[i]->getPositionX(), START_X + float(i), 1e-3f) << i;
            EXPECT_NEAR(nodes[i]->getPositionY(), START_Y - float(i), 1e-3f) << i;
            nodes[i]->removeFromParent();
        }
    }
}

}  // namespace
