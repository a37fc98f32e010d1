/*
 * Moves a node along a straight line by blending two absolute positions. The end is fixed at
 * creation and the start is read when the action starts, so startWithTarget must run before
 * update.
 */
#include "engine/actions/MoveTo.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    return finishCreate(action, action->initWithDuration(duration, position), "MoveTo");
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _endPosition); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here rather than at creation, so a move that follows another in a sequence begins where
    // that one left the node.
    _startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    // Weighted sum rather than start + (end - start) * t: exact at both ends in floats.
    _target->setPosition(_startPosition * (1.0f - t) + _endPosition * t);
}

}  // namespace eng
