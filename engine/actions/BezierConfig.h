#pragma once
#include "engine/base/Vec2.h"

namespace eng {

// The three later points of a cubic Bezier curve; the first is where the node starts.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// The cubic Bezier curve through p0 .. p3 at t in 0..1, written in Bernstein form so that
// t = 0 gives p0 and t = 1 gives p3 exactly.
inline Vec2 cubicBezierPoint(const Vec2& p0, const BezierConfig& c, float t) {
    float u = 1.0f - t;
    return p0 * (u * u * u) + c.controlPoint_1 * (3.0f * u * u * t) +
           c.controlPoint_2 * (3.0f * u * t * t) + c.endPosition * (t * t * t);
}

}  // namespace eng
