#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

// Moves its node along a circle around `center` by `deltaAngle` degrees (positive turns
// clockwise), keeping the distance it had from the centre when the action started.
class CircleTo : public eng::ActionInterval {
public:
    static CircleTo* create(float duration, const eng::Vec2& center, float deltaAngle);
    bool initWithDuration(float duration, const eng::Vec2& center, float deltaAngle);

    CircleTo* clone() const override;
    // Same duration and centre, the angle negated.
    CircleTo* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    eng::Vec2 center;
    float deltaAngle = 0.0f;
    // Captured in startWithTarget.
    float radius = 0.0f;
    float startAngle = 0.0f;
};
