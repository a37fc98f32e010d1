/*
 * Applies power curves to an inner action's progress, with the rate deciding how strong the effect
 * is. Clones and reverses pass the rate on, and reversing swaps in and out while in-out stays
 * itself.
 */
#include "engine/actions/EaseRate.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"

namespace eng {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    ease->_rate = rate;
    // A rate of 0 would give 1 already at t = 0, and a negative one would divide by zero there.
    // The test comes first, so a bad rate never reaches initWithAction.
    return finishCreate(ease, rate > 0.0f && ease->initWithAction(action), "EaseIn");
}

EaseIn* EaseIn::clone() const { return EaseIn::create(_inner->clone(), _rate); }

ActionEase* EaseIn::reverse() const {
    // A null reverse of the inner action is handed on as null.
    ActionInterval* back = _inner->reverse();
    return back ? EaseOut::create(back, _rate) : nullptr;
}

float EaseIn::ease(float t) const { return std::pow(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    ease->_rate = rate;
    return finishCreate(ease, rate > 0.0f && ease->initWithAction(action), "EaseOut");
}

EaseOut* EaseOut::clone() const { return EaseOut::create(_inner->clone(), _rate); }

ActionEase* EaseOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseIn::create(back, _rate) : nullptr;
}

float EaseOut::ease(float t) const { return 1.0f - std::pow(1.0f - t, _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut();
    ease->_rate = rate;
    return finishCreate(ease, rate > 0.0f && ease->initWithAction(action), "EaseInOut");
}

EaseInOut* EaseInOut::clone() const { return EaseInOut::create(_inner->clone(), _rate); }

ActionEase* EaseInOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseInOut::create(back, _rate) : nullptr;
}

float EaseInOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5 for any
    // rate.
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, _rate);
    return 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, _rate);
}

}  // namespace eng
