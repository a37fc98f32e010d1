#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Removes its target from its parent with cleanup (its actions, timers and listeners stop).
// Usually the last step of a sequence. The removal may release this action and the node, so
// nothing touches either once it has happened.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;
};

}  // namespace eng
