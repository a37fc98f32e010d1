/*
 * Plays a list of retained children in order, with one index marking the current child. A child is
 * started only when step or update reaches it, so it sees the target as the earlier ones left it.
 * step is driven by frame time and update by overall progress; both finish a child before moving
 * on and leave at once when a child has stopped the sequence.
 */
#include "engine/actions/Sequence.h"
#include "engine/actions/ActionCreate.h"
#include "engine/actions/ActionTiming.h"
#include "engine/base/RefPtr.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return create(actions.data(), actions.size());
}

Sequence* Sequence::create(FiniteTimeAction* const* actions, std::size_t count) {
    auto* action = new Sequence();
    return finishCreate(action, action->initWithActions(actions, count), "Sequence");
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithActions(actions.data(), actions.size());
}

bool Sequence::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    double total = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        // All entries are checked before the first retain, so a null entry leaves no child held.
        if (!actions[i]) return false;
    }
    _actions.reserve(_actions.size() + count);
    _startTimes.reserve(_startTimes.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        FiniteTimeAction* child = actions[i];
        child->retain();
        _actions.push_back(child);
        // Each child starts at the sum of the durations before it: lengths 1, 0 and 3 give starts
        // 0, 1 and 1.
        _startTimes.push_back(total);
        total += child->getDuration();
    }
    _totalTime = total;
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* child : _actions) child->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* child : _actions) copies.push_back(child->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return Sequence::create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here; the first step or update does that through startCurrent.
    _index = 0;
    _currentRunning = false;
    _stopped = false;
}

void Sequence::stop() {
    if (_currentRunning) {
        _currentRunning = false;
        _actions[_index]->stop();
    }
    _stopped = true;
    ActionInterval::stop();
}

FiniteTimeAction* Sequence::startCurrent() {
    FiniteTimeAction* child = _actions[_index];
    if (!_currentRunning) {
        _currentRunning = true;
        child->startWithTarget(_target);
    }
    return child;
}

void Sequence::finishCurrent() {
    FiniteTimeAction* child = _actions[_index];
    // The flag and index change before the child's stop, so a stop() on the sequence during that
    // call does not stop this child again.
    _currentRunning = false;
    ++_index;
    child->stop();
}

void Sequence::step(float dt) {
    // A child may remove the target or stop this sequence; stay alive until the loop is left.
    RefPtr<Sequence> keepAlive(this);
    _elapsed += dt;
    float remaining = dt;
    while (_index < _actions.size()) {
        FiniteTimeAction* child = startCurrent();
        child->step(remaining);
        if (_stopped || !child->isDone()) return;
        // The leftover is taken before the child is stopped. A child with 0.03 s to go in a 0.1 s
        // frame passes on 0.07 s.
        remaining = leftoverTime(child, remaining);
        finishCurrent();
    }
    // An empty sequence gets here on its first step.
    _done = true;
}

void Sequence::update(float t) {
    RefPtr<Sequence> keepAlive(this);
    double time = double(t) * _totalTime;
    while (_index < _actions.size()) {
        FiniteTimeAction* child = startCurrent();
        double start = _startTimes[_index];
        double length = child->getDuration();
        // With lengths 1, 0 and 3, t = 0.5 gives time 2: the first two children finish and the
        // third gets (2 - 1) / 3. At t = 1 the time equals the last child's end, so that one
        // finishes too.
        if (time < start + length) {
            // A child of no length gets here only when time lies before its start, and dividing by
            // its length must be avoided.
            if (length > 0.0) child->update(static_cast<float>((time - start) / length));
            return;
        }
        child->update(1.0f);
        if (_stopped) return;
        finishCurrent();
    }
}

}  // namespace eng
