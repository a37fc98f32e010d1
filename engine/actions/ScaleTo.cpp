/*
 * Blends a node's horizontal and vertical scale separately from the values read at the start to
 * the end values. A derived class may replace the end values after startWithTarget has run, and
 * update then follows them unchanged.
 */
#include "engine/actions/ScaleTo.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return finishCreate(action, action->initWithDuration(duration, scaleX, scaleY), "ScaleTo");
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endScaleX, _endScaleY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    // At t = 0 the end term is zero and at t = 1 the start term is, so both ends come out without
    // rounding error.
    _target->setScale(_startScaleX * (1.0f - t) + _endScaleX * t,
                      _startScaleY * (1.0f - t) + _endScaleY * t);
}

}  // namespace eng
