#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

// Power curves with a rate r: in is t^r, out its mirror 1 - (1 - t)^r, in-out both halves.
// Out is defined as the time-mirror of in so that reversing an eased action is exact.

// Starts slowly and speeds up: t^rate.
class EaseIn : public ActionEase {
public:
    // Null when `action` is null or `rate` is not positive.
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseIn() = default;

private:
    float _rate = 1.0f;
};

// Starts fast and slows down: 1 - (1 - t)^rate.
class EaseOut : public ActionEase {
public:
    // Null when `action` is null or `rate` is not positive.
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseOut() = default;

private:
    float _rate = 1.0f;
};

// Slow at both ends: the in curve over the first half, the out curve over the second.
class EaseInOut : public ActionEase {
public:
    // Null when `action` is null or `rate` is not positive.
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseInOut() = default;

private:
    float _rate = 1.0f;
};

}  // namespace eng
