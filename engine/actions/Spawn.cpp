/*
 * Runs a list of retained children side by side, with one running flag per child. Starting sets
 * every flag, and finishChild clears a child's flag as it stops it, whether the child ended by
 * itself or the whole spawn was stopped. step gives each running child the full frame time, while
 * update converts overall progress into each child's own. Children are called in list order, so a
 * later one overwrites what an earlier one set on the same property.
 */
#include "engine/actions/Spawn.h"
#include <algorithm>
#include "engine/actions/ActionCreate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"

namespace eng {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return create(actions.data(), actions.size()); }

Spawn* Spawn::create(FiniteTimeAction* const* actions, std::size_t count) {
    auto* action = new Spawn();
    return finishCreate(action, action->initWithActions(actions, count), "Spawn");
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithActions(actions.data(), actions.size());
}

bool Spawn::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    // Starts at zero, so a spawn without children has no duration and is done after its first
    // step.
    float longest = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (!actions[i]) return false;
    }
    _actions.reserve(_actions.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        FiniteTimeAction* child = actions[i];
        child->retain();
        _actions.push_back(child);
        longest = std::max(longest, child->getDuration());
    }
    _running.assign(_actions.size(), 0);
    return ActionInterval::initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* child : _actions) child->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* child : _actions) copies.push_back(child->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* child : _actions) {
        FiniteTimeAction* back = child->reverse();
        if (!back) return nullptr;
        // The original runs all start together, so mirrored in time they must end together. In a 3
        // s spawn a 1 s child gets a 2 s delay and plays its reverse from 2 to 3.
        float lead = _duration - child->getDuration();
        reversed.push_back(lead > 0.0f ? Sequence::create(DelayTime::create(lead), back) : back);
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _stopped = false;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        _running[i] = 1;
        _actions[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_running[i]) finishChild(i);
    }
    _stopped = true;
    ActionInterval::stop();
}

void Spawn::finishChild(std::size_t i) {
    // Cleared first, so a stop() on the spawn during the child's own stop passes over this child.
    _running[i] = 0;
    _actions[i]->stop();
}

void Spawn::step(float dt) {
    // A child may remove the target or stop this spawn; stay alive until the loop is left.
    RefPtr<Spawn> keepAlive(this);
    _elapsed += dt;
    bool anyRunning = false;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        _actions[i]->step(dt);
        // stop() has by then ended the running children, so neither the flags nor _done may be
        // worked out from this pass.
        if (_stopped) return;
        if (_actions[i]->isDone()) {
            finishChild(i);
        } else {
            anyRunning = true;
        }
    }
    _done = !anyRunning;
}

void Spawn::update(float t) {
    RefPtr<Spawn> keepAlive(this);
    double time = double(t) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* child = _actions[i];
        double length = child->getDuration();
        // In a 4 s spawn, t = 0.5 gives time 2: a 1 s child gets 1 and is finished, a 4 s child
        // gets 0.5. A child of no length ends on the first update, which also keeps zero out of
        // the division.
        bool reachesEnd = t >= 1.0f || length <= 0.0 || time >= length;
        child->update(reachesEnd ? 1.0f : static_cast<float>(time / length));
        if (_stopped) return;
        if (reachesEnd) finishChild(i);
    }
}

}  // namespace eng
