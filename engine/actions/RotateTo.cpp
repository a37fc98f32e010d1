/*
 * Blends a node's rotation from the value read at the start to a fixed end value, as plain numbers
 * without wrapping.
 */
#include "engine/actions/RotateTo.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    return finishCreate(action, action->initWithDuration(duration, degrees), "RotateTo");
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endRotation = degrees;
    return true;
}

RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _endRotation); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startRotation = target->getRotation();
}

void RotateTo::update(float t) {
    // The weights make both ends exact. From 350 to 10 the halfway value is 180, so the node turns
    // back through 340 degrees.
    _target->setRotation(_startRotation * (1.0f - t) + _endRotation * t);
}

}  // namespace eng
