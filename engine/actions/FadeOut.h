#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

// Fades its target down to opacity 0 from its opacity when started.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

}  // namespace eng
