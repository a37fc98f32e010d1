/*
 * Blends a node's opacity from the value read in startWithTarget to a fixed end value. The start
 * is read then and not at creation, so a clone fades from whatever its own target shows.
 */
#include "engine/actions/FadeTo.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    return finishCreate(action, action->initWithDuration(duration, opacity), "FadeTo");
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _endOpacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    // Going from 200 to 100, t = 0.25 gives 175; a t above 1 would go below 100.
    float value = _startOpacity + (float(_endOpacity) - float(_startOpacity)) * t;
    // Eases that overshoot (back, elastic) would otherwise wrap around the byte.
    value = std::fmin(255.0f, std::fmax(0.0f, std::round(value)));
    _target->setOpacity(static_cast<uint8_t>(value));
}

}  // namespace eng
