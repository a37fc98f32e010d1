#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

// Moves its node from `start` to `end` along the parabola y = a * (x - h)^2 + k whose vertex
// has the height `top`. When start and end share their x, the node goes straight to `top`
// and back at one speed. The path depends only on the stored points, not on the node.
class ParabolicSpline1To : public eng::ActionInterval {
public:
    static ParabolicSpline1To* create(float duration, const eng::Vec2& start, const eng::Vec2& end, float top);
    bool initWithDuration(float duration, const eng::Vec2& start, const eng::Vec2& end, float top);

    ParabolicSpline1To* clone() const override;
    void update(float t) override;

protected:
    eng::Vec2 start;
    eng::Vec2 end;
    float a = 0.0f;
    float h = 0.0f;
    float k = 0.0f;
    bool vertical = false;

private:
    eng::Vec2 positionAt(float t) const;
};
