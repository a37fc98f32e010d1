#pragma once
#include <functional>
#include "engine/actions/Action.h"

namespace eng {

// Calls `function` once, on the frame it is reached. The function may remove the target or stop
// its actions; the enclosing sequence notices and stops too.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool initWithFunction(std::function<void()> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> _function;
};

}  // namespace eng
