#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/BezierConfig.h"

namespace eng {

// Moves its target along a cubic Bezier curve whose points are given relative to the node's
// position when started. Like MoveBy it applies each frame's change on top of where the node
// stands, so it adds up with other moves on the same node.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;

private:
    BezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

}  // namespace eng
