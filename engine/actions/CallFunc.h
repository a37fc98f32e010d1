#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/ActionFunction.h"

namespace eng {

// Calls `function` once, on the frame it is reached. The function may remove the target or stop
// its actions; the enclosing sequence notices and stops too.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(ActionFunction<void()> function);
    bool initWithFunction(ActionFunction<void()> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    ActionFunction<void()> _function;
};

}  // namespace eng
