#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Turns its target from its rotation when started to `degrees` (clockwise positive). The turn
// goes straight from the one number to the other, never the "short way round": callers that
// ask for 720 get two full turns.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

private:
    float _endRotation = 0.0f;
    float _startRotation = 0.0f;
};

}  // namespace eng
