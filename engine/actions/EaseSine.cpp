/*
 * Shapes an inner action's progress with parts of a sine wave. The in and out curves mirror each
 * other, so each is used to reverse the other, while in-out is its own mirror. If the inner
 * action's reverse is null, so is the eased one's.
 */
#include "engine/actions/EaseSine.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"

namespace eng {

namespace {

constexpr float HALF_PI = 1.57079633f;
constexpr float PI = 3.14159265f;

}  // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new EaseSineIn();
    return finishCreate(ease, ease->initWithAction(action), "EaseSineIn");
}

EaseSineIn* EaseSineIn::clone() const { return EaseSineIn::create(_inner->clone()); }

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseSineOut::create(back) : nullptr;
}

float EaseSineIn::ease(float t) const {
    // Starts flat because the cosine is level at 0; halfway in time gives only about 0.293.
    return 1.0f - std::cos(t * HALF_PI);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new EaseSineOut();
    return finishCreate(ease, ease->initWithAction(action), "EaseSineOut");
}

EaseSineOut* EaseSineOut::clone() const { return EaseSineOut::create(_inner->clone()); }

ActionEase* EaseSineOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseSineIn::create(back) : nullptr;
}

float EaseSineOut::ease(float t) const {
    // Equals 1 - EaseSineIn's value at 1 - t, so halfway in time gives about 0.707.
    return std::sin(t * HALF_PI);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ease = new EaseSineInOut();
    return finishCreate(ease, ease->initWithAction(action), "EaseSineInOut");
}

EaseSineInOut* EaseSineInOut::clone() const { return EaseSineInOut::create(_inner->clone()); }

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? EaseSineInOut::create(back) : nullptr;
}

float EaseSineInOut::ease(float t) const {
    // The cosine falls from 1 to -1 over the run, and this scales it to 0..1: t = 0.25 gives about
    // 0.146 and t = 0.5 gives 0.5.
    return 0.5f * (1.0f - std::cos(t * PI));
}

}  // namespace eng
