#include "core/ParabolicSpline1To.h"
#include <cmath>
#include "engine/scene/Node.h"

ParabolicSpline1To* ParabolicSpline1To::create(float duration, const eng::Vec2& start, const eng::Vec2& end,
                                               float top) {
    ParabolicSpline1To* action = new ParabolicSpline1To();
    if (!action->initWithDuration(duration, start, end, top)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ParabolicSpline1To::initWithDuration(float duration, const eng::Vec2& aStart, const eng::Vec2& aEnd,
                                          float top) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    start = aStart;
    end = aEnd;
    k = top;
    vertical = start.x == end.x;
    if (vertical) return true;
    float dx = end.x - start.x;
    if (start.y == top) {
        // The vertex is the start itself; the general formula would divide by zero here and
        // put the node at NaN, so take its limit: h = start.x, a = (end.y - top) / dx^2.
        h = start.x;
        a = (end.y - top) / (dx * dx);
        return true;
    }
    float q = std::sqrt((end.y - top) / (start.y - top));
    h = (start.x * q + end.x) / (1.0f + q);
    a = (start.y - top) * (1.0f + q) * (1.0f + q) / (dx * dx);
    return true;
}

ParabolicSpline1To* ParabolicSpline1To::clone() const { return create(_duration, start, end, k); }

void ParabolicSpline1To::update(float t) {
    if (_target) _target->setPosition(positionAt(t));
}

eng::Vec2 ParabolicSpline1To::positionAt(float t) const {
    if (t == 1.0f) return end;
    if (!vertical) {
        float x = start.x + (end.x - start.x) * t;
        return {x, a * (x - h) * (x - h) + k};
    }
    float d = 2.0f * k - start.y - end.y;
    // start, end and top all at one height: nowhere to go, and tTop would be 0 / 0.
    if (d == 0.0f) return start;
    float tTop = (k - start.y) / d;
    float y = t < tTop ? start.y + d * t : k - d * (t - tTop);
    return {start.x, y};
}
