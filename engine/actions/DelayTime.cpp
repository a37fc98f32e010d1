/*
 * Lets time pass with an empty update, so the duration is its whole effect and the reverse is
 * simply a copy.
 */
#include "engine/actions/DelayTime.h"
#include "engine/actions/ActionCreate.h"

namespace eng {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return finishCreate(action, action->initWithDuration(duration), "DelayTime");
}

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

DelayTime* DelayTime::reverse() const { return clone(); }

void DelayTime::update(float) {}

}  // namespace eng
