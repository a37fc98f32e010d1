/*
 * Builds the cannon's top from two sprites and plays press, release and shot as scale actions on
 * the barrel. A press leaves the barrel squashed until touchUp or shootFruitAction brings it back
 * to its rest scale.
 */
#include "gameplay/BatteryTop.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/sprites/Sprite.h"
#include "ui/ScaledLayer.h"

namespace {
// The barrel's spring back after a press: over-stretch, under-shoot, rest.
eng::Sequence* springBack() {
    // The last step must end at SCALE (0.8) on both axes, or the barrel would rest at another size
    // after each shot.
    return eng::Sequence::create(eng::ScaleTo::create(0.07f, 0.8f, 0.984f), eng::ScaleTo::create(0.01f, 0.72f, 0.8f),
                                 eng::ScaleTo::create(0.0166f, 0.8f, 0.8f));
}
}  // namespace

BatteryTop* BatteryTop::create() {
    BatteryTop* node = new BatteryTop();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool BatteryTop::init() {
    if (!Node::init()) return false;
    _base = eng::Sprite::createWithSpriteFrameName("new/img/paotaihe.png");
    _barrel = eng::Sprite::createWithSpriteFrameName("new/img/paotong.png");
    // An empty sprite stands in for a missing frame, so the later methods can use the pointers
    // without a null check.
    if (!_base) _base = eng::Sprite::create();
    if (!_barrel) _barrel = eng::Sprite::create();
    _base->setScale(SCALE);
    pro::ScaledLayer::adjustNodeScale(_base, pro::ScaledLayer::Fit);
    _barrel->setScale(SCALE);
    // The barrel turns about its foot, which sits in the middle of the base.
    _barrel->setAnchorPoint(eng::Vec2(0.5f, 0.25f));
    addChild(_base, 0);
    addChild(_barrel, 1);
    return true;
}

void BatteryTop::touchDown() {
    // A spring still running would go on changing the scale against the new action.
    _barrel->stopAllActions();
    _barrel->runAction(eng::ScaleTo::create(0.01f, 0.84f, 0.528f));
}

void BatteryTop::touchUp() {
    _barrel->stopAllActions();
    _barrel->runAction(springBack());
}

void BatteryTop::shootFruitAction() {
    _barrel->stopAllActions();
    _barrel->runAction(eng::Sequence::create(eng::ScaleTo::create(0.05f, 0.84f, 0.528f), springBack()));
}

void BatteryTop::setTopRotation(float angle) { _barrel->setRotation(angle); }
