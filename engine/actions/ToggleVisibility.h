/*
 * Declares an instant action with a protected constructor, so outside code obtains one through
 * create(), clone() or reverse().
 */
#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Flips its target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

}  // namespace eng
