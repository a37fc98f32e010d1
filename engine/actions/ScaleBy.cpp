/*
 * Turns a relative scale into an absolute one when it starts, then leaves the per-frame blending
 * to the inherited update. The same action can therefore start from a different scale each time.
 */
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    return finishCreate(action, action->initWithFactors(duration, factorX, factorY), "ScaleBy");
}

bool ScaleBy::initWithFactors(float duration, float factorX, float factorY) {
    // A zero factor could never be reversed; such a scale-by is a caller's mistake.
    if (factorX == 0.0f || factorY == 0.0f) return false;
    _factorX = factorX;
    _factorY = factorY;
    // The base of ScaleTo is initialised directly, since the end scales are not known until the
    // start.
    return ActionInterval::initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const { return ScaleBy::create(_duration, 1.0f / _factorX, 1.0f / _factorY); }

void ScaleBy::startWithTarget(Node* target) {
    // Must run first, as it reads the start scales multiplied below: 2 with factor 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    _endScaleX = _startScaleX * _factorX;
    _endScaleY = _startScaleY * _factorY;
}

}  // namespace eng
