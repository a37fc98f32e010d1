#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

// Sine curves: a quarter sine wave in, out, or half a wave across both ends.

// Starts slowly and speeds up along a quarter cosine.
class EaseSineIn : public ActionEase {
public:
    // Null when `action` is null.
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

// Starts fast and slows down along a quarter sine.
class EaseSineOut : public ActionEase {
public:
    // Null when `action` is null.
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

// Slow at both ends, fastest in the middle.
class EaseSineInOut : public ActionEase {
public:
    // Null when `action` is null.
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

}  // namespace eng
