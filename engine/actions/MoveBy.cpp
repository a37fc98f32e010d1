/*
 * Moves a node by a fixed offset over time, sharing its position with other moves. Each update
 * depends on the position stored by startWithTarget or the update before.
 */
#include "engine/actions/MoveBy.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    return finishCreate(action, action->initWithDuration(duration, delta), "MoveBy");
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float t) {
    Vec2 current = _target->getPosition();
    // Takes in outside moves: if x was set to 10 and is now 15, the start shifts by 5 and the rest
    // of the path with it.
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    _previousPosition = next;
}

}  // namespace eng
