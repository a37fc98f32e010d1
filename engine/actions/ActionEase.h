#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Base of the easing wrappers: runs the wrapped action over the same duration but hands it
// `ease(t)` instead of t. Whatever the curve, t = 0 and t = 1 reach the wrapped action
// unchanged, so eased actions start and end exactly where the plain ones do. Retains the
// wrapped action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    ActionEase* clone() const override = 0;
    // The mirrored curve over the reversed wrapped action; null when that cannot be reversed.
    ActionEase* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner; }
    // The curve itself, for t strictly between 0 and 1.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    // False when `action` is null.
    bool initWithAction(ActionInterval* action);

    ActionInterval* _inner = nullptr;

private:
    bool _innerRunning = false;
};

}  // namespace eng
