#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/BezierConfig.h"

namespace eng {

// Moves its target along a cubic Bezier curve from where it stands when started, through the
// absolute control points, to land exactly on `config.endPosition`.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo() = default;

private:
    BezierConfig _config;
    Vec2 _startPosition;
};

}  // namespace eng
