/*
 * Moves a node along a cubic curve given in absolute points. Each update computes the place afresh
 * from the start recorded by startWithTarget. A position set by something else between frames is
 * therefore overwritten, where BezierBy would carry it along.
 */
#include "engine/actions/BezierTo.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    return finishCreate(action, action->initWithDuration(duration, config), "BezierTo");
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    return true;
}

BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _config); }

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
}

void BezierTo::update(float t) { _target->setPosition(cubicBezierPoint(_startPosition, _config, t)); }

}  // namespace eng
