/*
 * Drives a node along a cubic curve while leaving room for other moves on the same node.
 * startWithTarget records the position that update relies on. Each update first shifts the curve's
 * origin by whatever moved the node since the last frame, then sets the next point.
 */
#include "engine/actions/BezierBy.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    return finishCreate(action, action->initWithDuration(duration, config), "BezierBy");
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }

// The same curve walked backwards, measured from its far end.
BezierBy* BezierBy::reverse() const {
    BezierConfig back;
    // Seen from the far end the controls swap places: points (1,0), (3,2) and end (4,0) become
    // (-1,2), (-3,0) and (-4,0).
    back.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    back.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    back.endPosition = -_config.endPosition;
    return BezierBy::create(_duration, back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void BezierBy::update(float t) {
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + cubicBezierPoint(Vec2::ZERO, _config, t);
    _target->setPosition(next);
    _previousPosition = next;
}

}  // namespace eng
