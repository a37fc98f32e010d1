#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace eng {

// Changes its target's tint from its colour when started to `color`, channel by channel,
// rounding in-between values to the nearest step.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, const Color3B& color);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

private:
    Color3B _endColor;
    Color3B _startColor;
};

}  // namespace eng
