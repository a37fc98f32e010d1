#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace eng {

// Moves its target by `delta` in `jumps` equal parabolic hops, each rising `height` above the
// straight line. Adds up with other moves on the same node, as MoveBy does.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;

private:
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

}  // namespace eng
