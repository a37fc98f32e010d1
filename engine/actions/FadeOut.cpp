/*
 * Fixes FadeTo's end opacity at 0; the reverse fades up to 255, even if the node started out
 * fainter than that.
 */
#include "engine/actions/FadeOut.h"
#include "engine/actions/ActionCreate.h"
#include "engine/actions/FadeIn.h"

namespace eng {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    return finishCreate(action, action->initWithDuration(duration, 0), "FadeOut");
}

FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace eng
