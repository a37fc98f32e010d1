/*
 * Moves a node along a straight line with parabolic hops added to y. startWithTarget must run
 * first, since update compares the node's position with the one it last set and carries any
 * outside move into the start.
 */
#include "engine/actions/JumpBy.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    return finishCreate(action, action->initWithDuration(duration, delta, height, jumps), "JumpBy");
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 1 || !ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }

// Only the line is turned round; the height keeps its sign, so the hops still rise the same way.
JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void JumpBy::update(float t) {
    // Progress within the current hop; 0 at every landing, so t = 1 lands on the line.
    float hop = std::fmod(t * _jumps, 1.0f);
    // The factor 4 makes the peak exactly _height at hop = 0.5: with 2 jumps that is at t = 0.25
    // and t = 0.75.
    float lift = _height * 4.0f * hop * (1.0f - hop);
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + Vec2(_delta.x * t, _delta.y * t + lift);
    _target->setPosition(next);
    _previousPosition = next;
}

}  // namespace eng
