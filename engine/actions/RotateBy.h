#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Turns its target by `degrees` (clockwise positive) relative to its rotation when started.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

private:
    float _deltaRotation = 0.0f;
    float _startRotation = 0.0f;
};

}  // namespace eng
