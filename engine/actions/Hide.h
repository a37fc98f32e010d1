#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Makes its target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace eng
