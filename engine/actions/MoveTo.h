#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace eng {

// Moves its target in a straight line from where it stands when started to `position`, landing
// on `position` exactly.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;

private:
    Vec2 _endPosition;
    Vec2 _startPosition;
};

}  // namespace eng
