/*
 * Makes an inner action's progress bounce, with every curve derived from bounceOut. The in curve
 * is its mirror, and in-out plays the mirror and then the plain curve at half size. Reversing
 * swaps in and out around the reversed inner action, which retraces the same motion.
 */
#include "engine/actions/EaseBounce.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"

namespace eng {

namespace {

// Four parabolic arcs of falling height; the arcs meet the end value at 1/2.75, 2/2.75, 2.5/2.75
// and 1, each bounce reaching 1/4, 1/16 and 1/64 below it.
float bounceOut(float t) {
    // This is 2.75 squared, so the first arc reaches exactly 1 at t = 1/2.75.
    constexpr float K = 7.5625f;
    if (t < 1.0f / 2.75f) return K * t * t;
    if (t < 2.0f / 2.75f) {
        // Centres t on the arc's lowest point. The arc is 0.5/2.75 wide on either side, where K *
        // t * t is 0.25, and adding 0.75 makes 1 at both edges. The later arcs follow the same
        // rule with 0.0625 + 0.9375 and 0.015625 + 0.984375.
        t -= 1.5f / 2.75f;
        return K * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return K * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return K * t * t + 0.984375f;
}

}  // namespace

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* ease = new EaseBounceIn();
    return finishCreate(ease, ease->initWithAction(action), "EaseBounceIn");
}

EaseBounceIn* EaseBounceIn::clone() const { return EaseBounceIn::create(_inner->clone()); }

ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseBounceOut::create(back) : nullptr;
}

float EaseBounceIn::ease(float t) const {
    return 1.0f - bounceOut(1.0f - t);
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* ease = new EaseBounceOut();
    return finishCreate(ease, ease->initWithAction(action), "EaseBounceOut");
}

EaseBounceOut* EaseBounceOut::clone() const { return EaseBounceOut::create(_inner->clone()); }

ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseBounceIn::create(back) : nullptr;
}

float EaseBounceOut::ease(float t) const {
    return bounceOut(t);
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    auto* ease = new EaseBounceInOut();
    return finishCreate(ease, ease->initWithAction(action), "EaseBounceInOut");
}

EaseBounceInOut* EaseBounceInOut::clone() const { return EaseBounceInOut::create(_inner->clone()); }

ActionEase* EaseBounceInOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseBounceInOut::create(back) : nullptr;
}

float EaseBounceInOut::ease(float t) const {
    // At t = 0.25 bounceOut(0.5) is about 0.766, which gives about 0.117. Both halves give 0.5 at
    // the middle.
    if (t < 0.5f) return 0.5f * (1.0f - bounceOut(1.0f - 2.0f * t));
    return 0.5f + 0.5f * bounceOut(2.0f * t - 1.0f);
}

}  // namespace eng
