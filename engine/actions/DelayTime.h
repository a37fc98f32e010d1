#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Does nothing for `duration` seconds; the pause between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

protected:
    DelayTime() = default;
};

}  // namespace eng
