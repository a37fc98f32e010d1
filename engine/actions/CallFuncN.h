#pragma once
#include <functional>
#include "engine/actions/Action.h"

namespace eng {

// Calls `function` once with the action's target, on the frame it is reached.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool initWithFunction(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> _function;
};

}  // namespace eng
