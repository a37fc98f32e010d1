#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

// Bounce curves: the motion hits its end and bounces three times with falling height (out), the mirror of that at the start (in), or both.

// Bounces off the start, growing, before leaving it.
class EaseBounceIn : public ActionEase {
public:
    // Null when `action` is null.
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceIn() = default;
};

// Reaches the end and bounces on it, settling.
class EaseBounceOut : public ActionEase {
public:
    // Null when `action` is null.
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceOut() = default;
};

// Bounces off the start in the first half and on the end in the second.
class EaseBounceInOut : public ActionEase {
public:
    // Null when `action` is null.
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceInOut() = default;
};

}  // namespace eng
