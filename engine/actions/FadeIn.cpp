/*
 * Fixes FadeTo's end opacity at 255; the reverse fades to 0, not back to the opacity it started
 * from.
 */
#include "engine/actions/FadeIn.h"
#include "engine/actions/ActionCreate.h"
#include "engine/actions/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    return finishCreate(action, action->initWithDuration(duration, 255), "FadeIn");
}

FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

}  // namespace eng
