#include "engine/actions/CallFuncN.h"
#include "engine/actions/ActionCreate.h"

namespace eng {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    return finishCreate(action, action->initWithFunction(std::move(function)), "CallFuncN");
}

bool CallFuncN::initWithFunction(std::function<void(Node*)> function) {
    if (!function) return false;
    _function = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const { return CallFuncN::create(_function); }

CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::update(float) {
    // A copy, so the call survives this action being released from inside it.
    auto function = _function;
    function(_target);
}

}  // namespace eng
