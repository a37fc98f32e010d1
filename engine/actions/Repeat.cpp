/*
 * Plays one retained inner action a fixed number of times. Frame time enters through step, which
 * passes it to the inner action, while update maps an overall progress onto whole runs plus a
 * fraction. Both end a run through finishRun, and both check the stopped flag after calling the
 * inner action, since that call can end the repeat.
 */
#include "engine/actions/Repeat.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"
#include "engine/actions/ActionTiming.h"
#include "engine/base/RefPtr.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    return finishCreate(repeat, repeat->initWithAction(action, times), "Repeat");
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action || times < 1) return false;
    // This comes before the retain, so on failure _inner is still null and the destructor releases
    // nothing.
    if (!ActionInterval::initWithDuration(action->getDuration() * times)) return false;
    action->retain();
    _inner = action;
    _times = times;
    return true;
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

// The inner action holds per-run state, so each repeat needs its own copy.
Repeat* Repeat::clone() const { return Repeat::create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? Repeat::create(back, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _stopped = false;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    _stopped = true;
    ActionInterval::stop();
}

bool Repeat::finishRun() {
    // Cleared before the inner stop, so a stop() arriving during that call does not stop the inner
    // action a second time.
    _innerRunning = false;
    _inner->stop();
    ++_completed;
    if (_completed >= _times) return true;
    _innerRunning = true;
    _inner->startWithTarget(_target);
    return false;
}

void Repeat::step(float dt) {
    // The inner action may remove the target or stop this repeat; stay alive until done here.
    RefPtr<Repeat> keepAlive(this);
    _elapsed += dt;
    float remaining = dt;
    while (_innerRunning) {
        _inner->step(remaining);
        if (_stopped || !_inner->isDone()) return;
        remaining = leftoverTime(_inner, remaining);
        if (finishRun()) _done = true;
    }
}

void Repeat::update(float t) {
    RefPtr<Repeat> keepAlive(this);
    double runs = double(t) * _times;
    // With 4 times and t = 0.6, runs is 2.4: two runs are finished here and the third gets 0.4
    // below. At t = 1 the loop goes on until finishRun clears _innerRunning.
    while (_innerRunning && (t >= 1.0f || runs >= _completed + 1.0)) {
        _inner->update(1.0f);
        if (_stopped) return;
        finishRun();
    }
    if (_innerRunning && _inner->getDuration() > 0.0f) {
        _inner->update(static_cast<float>(runs - _completed));
    }
}

}  // namespace eng
