#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

// "Back" curves: the motion first pulls back a little (in), overshoots its end and settles (out), or both.

// Pulls back below the start before moving to the end.
class EaseBackIn : public ActionEase {
public:
    // Null when `action` is null.
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

// Overshoots the end and comes back to it.
class EaseBackOut : public ActionEase {
public:
    // Null when `action` is null.
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

// Pulls back at the start and overshoots at the end.
class EaseBackInOut : public ActionEase {
public:
    // Null when `action` is null.
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackInOut() = default;
};

}  // namespace eng
