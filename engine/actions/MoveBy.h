#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace eng {

// Moves its target by `delta` over `duration` seconds. Each frame applies only the change since
// the previous frame on top of wherever the node stands now, so several moves running on one
// node at once add up instead of fighting.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

private:
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

}  // namespace eng
