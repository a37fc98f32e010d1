/*
 * Loops one retained inner action, restarting it each time it reports done. A single step may
 * complete several short runs, because the time left from one is fed to the next. The way out is
 * stop(), which sets the flag that step checks after each call into the inner action.
 */
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ActionCreate.h"
#include "engine/actions/ActionTiming.h"
#include "engine/base/RefPtr.h"

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return finishCreate(repeat, repeat->initWithAction(action), "RepeatForever");
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    // The null test comes first because the duration is read from the action.
    if (!action || !ActionInterval::initWithDuration(action->getDuration())) return false;
    action->retain();
    _inner = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? RepeatForever::create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _stopped = false;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    _stopped = true;
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // The inner action may remove the target or stop this repeat; stay alive until done here.
    RefPtr<RepeatForever> keepAlive(this);
    _elapsed += dt;
    float remaining = dt;
    while (true) {
        _inner->step(remaining);
        // If the inner action stopped this loop, stop() has already ended it, and going on would
        // start it again.
        if (_stopped || !_inner->isDone()) return;
        // With 0.25 s left in the run and a 0.5 s frame, 0.25 s carries over to the restarted run.
        remaining = leftoverTime(_inner, remaining);
        _inner->stop();
        _inner->startWithTarget(_target);
        // A run that takes no time would otherwise repeat without end inside one frame.
        if (_inner->getDuration() <= 0.0f) return;
    }
}

}  // namespace eng
