/*
 * Blends a node's colour from the one read at the start to a fixed end colour, treating red, green
 * and blue independently. Each update works from the two stored colours, so rounding does not pile
 * up from frame to frame.
 */
#include "engine/actions/TintTo.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

uint8_t mixChannel(uint8_t from, uint8_t to, float t) {
    float value = std::round(from + (float(to) - float(from)) * t);
    // An ease may pass t outside 0 to 1: from 0 to 250 at t = 1.1 gives 275, held at 255.
    // Converting an out-of-range float to uint8_t is undefined, so the clamp must come before the
    // cast.
    return static_cast<uint8_t>(std::fmin(255.0f, std::fmax(0.0f, value)));
}

}  // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    return finishCreate(action, action->initWithDuration(duration, color), "TintTo");
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endColor = color;
    return true;
}

TintTo* TintTo::clone() const { return TintTo::create(_duration, _endColor); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startColor = target->getColor();
}

void TintTo::update(float t) {
    _target->setColor(Color3B(mixChannel(_startColor.r, _endColor.r, t),
                              mixChannel(_startColor.g, _endColor.g, t),
                              mixChannel(_startColor.b, _endColor.b, t)));
}

}  // namespace eng
