#include "engine/actions/CallFunc.h"
#include "engine/actions/ActionCreate.h"
#include "engine/base/RefPtr.h"

namespace eng {

CallFunc* CallFunc::create(ActionFunction<void()> function) {
    auto* action = new CallFunc();
    return finishCreate(action, action->initWithFunction(std::move(function)), "CallFunc");
}

bool CallFunc::initWithFunction(ActionFunction<void()> function) {
    if (!function) return false;
    _function = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }

CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float) {
    // The action (and so its function) survives being released from inside the call; a copy
    // of the function would put a large capture on the heap every time.
    RefPtr<CallFunc> keepAlive(this);
    _function();
}

}  // namespace eng
