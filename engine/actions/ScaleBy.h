#pragma once
#include "engine/actions/ScaleTo.h"

namespace eng {

// Multiplies its target's scale by (factorX, factorY) over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

private:
    bool initWithFactors(float duration, float factorX, float factorY);

    float _factorX = 1.0f;
    float _factorY = 1.0f;
};

}  // namespace eng
