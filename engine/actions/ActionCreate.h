#pragma once
#include "engine/base/Log.h"

namespace eng {

// The second half of every action's `create`: hands a successfully initialised action to the
// autorelease pool, or deletes it and returns null (with one log line naming the action).
template <typename T>
T* finishCreate(T* action, bool initialised, const char* name) {
    if (!initialised) {
        log("%s: invalid arguments, action not created", name);
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace eng
