#include "engine/actions/CallFuncN.h"
#include "engine/actions/ActionCreate.h"
#include "engine/base/RefPtr.h"

namespace eng {

CallFuncN* CallFuncN::create(ActionFunction<void(Node*)> function) {
    auto* action = new CallFuncN();
    return finishCreate(action, action->initWithFunction(std::move(function)), "CallFuncN");
}

bool CallFuncN::initWithFunction(ActionFunction<void(Node*)> function) {
    if (!function) return false;
    _function = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const { return CallFuncN::create(_function); }

CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::update(float) {
    // The action (and so its function) survives being released from inside the call; a copy
    // of the function would put a large capture on the heap every time.
    RefPtr<CallFuncN> keepAlive(this);
    _function(_target);
}

}  // namespace eng
