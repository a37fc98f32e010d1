#include "engine/actions/Action.h"
#include <algorithm>

namespace eng {

namespace {
// Summed 1/60 s steps fall a hair short of whole durations; see ActionInterval in the header.
constexpr double kDurationTolerance = 1e-6;
}  // namespace

Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    _elapsed += dt;
    if (_duration <= 0.0f || _elapsed + kDurationTolerance >= _duration) {
        _elapsed = std::max<double>(_elapsed, _duration);
        _done = true;
        update(1.0f);
        return;
    }
    update(float(_elapsed / _duration));
}

bool ActionInterval::isDone() const { return _done; }

ActionInterval* ActionInterval::reverse() const { return nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1.0f);
}

ActionInstant* ActionInstant::reverse() const { return nullptr; }

}  // namespace eng
