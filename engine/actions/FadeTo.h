#pragma once
#include <cstdint>
#include "engine/actions/Action.h"

namespace eng {

// Changes its target's opacity from its value when started to `opacity` (0..255). In-between
// values are rounded to the nearest step.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t _endOpacity = 255;

private:
    uint8_t _startOpacity = 255;
};

}  // namespace eng
