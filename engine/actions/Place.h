#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace eng {

// Puts its target at `position` at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    void update(float t) override;

protected:
    Place() = default;

private:
    Vec2 _position;
};

}  // namespace eng
