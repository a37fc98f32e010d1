/*
 * Reshapes the progress of an inner action so that it leaves the range 0..1 for a while. All three
 * curves come from backIn: out is its mirror, and in-out joins two half-size copies. Cloning and
 * reversing wrap a new inner action.
 */
#include "engine/actions/EaseBack.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"

namespace eng {

namespace {

// The usual overshoot: the curve dips about 10 % below its start.
constexpr float OVERSHOOT = 1.70158f;
// Scaled for the in-out curve, whose two halves are squeezed into half the time each.
constexpr float OVERSHOOT_IN_OUT = OVERSHOOT * 1.525f;

// Gives 0 at t = 0 and 1 at t = 1 for any s, and is negative while t < s / (s + 1), about 0.63 for
// OVERSHOOT.
float backIn(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new EaseBackIn();
    return finishCreate(ease, ease->initWithAction(action), "EaseBackIn");
}

EaseBackIn* EaseBackIn::clone() const { return EaseBackIn::create(_inner->clone()); }

ActionEase* EaseBackIn::reverse() const {
    // An inner action without a reverse makes the result null too.
    ActionInterval* back = _inner->reverse();
    return back ? EaseBackOut::create(back) : nullptr;
}

float EaseBackIn::ease(float t) const {
    return backIn(t, OVERSHOOT);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    return finishCreate(ease, ease->initWithAction(action), "EaseBackOut");
}

EaseBackOut* EaseBackOut::clone() const { return EaseBackOut::create(_inner->clone()); }

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseBackIn::create(back) : nullptr;
}

float EaseBackOut::ease(float t) const {
    // At t = 0.5 backIn gives about -0.088, so this is about 1.088, already past the end.
    return 1.0f - backIn(1.0f - t, OVERSHOOT);
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    auto* ease = new EaseBackInOut();
    return finishCreate(ease, ease->initWithAction(action), "EaseBackInOut");
}

EaseBackInOut* EaseBackInOut::clone() const { return EaseBackInOut::create(_inner->clone()); }

ActionEase* EaseBackInOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseBackInOut::create(back) : nullptr;
}

float EaseBackInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * backIn(2.0f * t, OVERSHOOT_IN_OUT);
    // The argument runs from 1 down to 0, so both halves meet at 0.5.
    return 1.0f - 0.5f * backIn(2.0f - 2.0f * t, OVERSHOOT_IN_OUT);
}

}  // namespace eng
