#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

// Fades its target up to full opacity (255) from its opacity when started.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

}  // namespace eng
