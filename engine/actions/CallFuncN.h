#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/ActionFunction.h"

namespace eng {

// Calls `function` once with the action's target, on the frame it is reached.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(ActionFunction<void(Node*)> function);
    bool initWithFunction(ActionFunction<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    ActionFunction<void(Node*)> _function;
};

}  // namespace eng
