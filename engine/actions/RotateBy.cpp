/*
 * Turns a node by a fixed angle, adding a share of it to the rotation recorded at the start.
 * Reversing negates the angle and keeps the duration.
 */
#include "engine/actions/RotateBy.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    return finishCreate(action, action->initWithDuration(duration, degrees), "RotateBy");
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _deltaRotation = degrees;
    return true;
}

RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _deltaRotation); }

RotateBy* RotateBy::reverse() const { return RotateBy::create(_duration, -_deltaRotation); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startRotation = target->getRotation();
}

// Computed from the recorded start, so rounding does not build up over frames: from 30 by 90, t =
// 0.5 gives 75. Rotation set elsewhere meanwhile is overwritten.
void RotateBy::update(float t) { _target->setRotation(_startRotation + _deltaRotation * t); }

}  // namespace eng
