#include "engine/actions/CallFunc.h"
#include "engine/actions/ActionCreate.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    return finishCreate(action, action->initWithFunction(std::move(function)), "CallFunc");
}

bool CallFunc::initWithFunction(std::function<void()> function) {
    if (!function) return false;
    _function = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }

CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float) {
    // A copy, so the call survives this action being released from inside it.
    auto function = _function;
    function();
}

}  // namespace eng
