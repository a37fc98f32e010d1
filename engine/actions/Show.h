#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Makes its target visible.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace eng
