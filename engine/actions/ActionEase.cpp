#include "engine/actions/ActionEase.h"

namespace eng {

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action || !ActionInterval::initWithDuration(action->getDuration())) return false;
    action->retain();
    _inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The curves use float trigonometry and powers, which can miss 0 and 1 by an ulp.
    float eased = t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : ease(t);
    _inner->update(eased);
}

}  // namespace eng
