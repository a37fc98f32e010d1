/*
 * Puts an animated hand on a button and takes it off again, keeping no state of its own: the
 * child's name is the sole record that a hand is shown.
 */
#include "gameplay/TutorialHand.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

eng::Node* TutorialHand::attach(eng::Node* button) {
    if (!button) return nullptr;
    if (eng::Node* shown = button->getChildByName(NODE_NAME)) return shown;
    eng::Node* hand = eng::LayoutLoader::createNode(LAYOUT_FILE);
    if (!hand) {
        eng::log("TutorialHand: \"%s\" cannot be read", LAYOUT_FILE);
        return nullptr;
    }
    // A layout without a timeline still gives a hand, just a still one.
    if (eng::Timeline* timeline = eng::LayoutLoader::createTimeline(LAYOUT_FILE)) {
        hand->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    hand->setName(NODE_NAME);
    // Child positions are relative to the button: a 120 by 80 button puts the hand at (60, 40).
    eng::Size size = button->getContentSize();
    hand->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    button->addChild(hand, Z_ORDER);
    return hand;
}

void TutorialHand::detach(eng::Node* button) {
    if (!button) return;
    if (eng::Node* hand = button->getChildByName(NODE_NAME)) hand->removeFromParent();
}
