/*
 * Solves line intersections by cross products and builds the other queries on that result.
 * Distance is measured to the crossing with a perpendicular, and the point overloads convert
 * parameters through pointAt.
 */
#include "core/Line.h"
#include <cmath>

float Line::distanceFrom(const eng::Vec2& point, float* t) const {
    // The direction turned a quarter: for (0,0) to (4,0) the offset is (0,4).
    Line perpendicular(point, point + eng::Vec2(p0.y - p1.y, p1.x - p0.x));
    float s = 0.0f;
    if (!intersectWithLine(perpendicular, &s, nullptr)) return 0.0f;
    if (t) *t = s;
    return (pointAt(s) - point).length();
}

bool Line::intersectWithLine(const Line& other, float* s, float* t) const {
    eng::Vec2 d1 = p1 - p0;
    eng::Vec2 d2 = other.p1 - other.p0;
    if (p0 == p1 || other.p0 == other.p1) return false;
    // The cross product of the directions, zero when they are parallel.
    float denom = d2.y * d1.x - d2.x * d1.y;
    if (denom == 0.0f) return false;
    eng::Vec2 w = p0 - other.p0;
    // (0,0)-(4,0) against (1,-1)-(1,1): denom 8, w (-1,1), so s = 2/8 = 0.25 and t = 4/8 = 0.5,
    // both at (1,0).
    if (s) *s = (d2.x * w.y - d2.y * w.x) / denom;
    if (t) *t = (d1.x * w.y - d1.y * w.x) / denom;
    return true;
}

bool Line::intersectWithLine(const Line& other, eng::Vec2* point) const {
    float s = 0.0f;
    if (!intersectWithLine(other, &s, nullptr)) return false;
    if (point) *point = pointAt(s);
    return true;
}

bool Line::intersectWithCircle(const eng::Vec2& center, float radius, eng::Vec2* a, eng::Vec2* b) const {
    float t1 = 0.0f;
    float t2 = 0.0f;
    if (!intersectWithCircle(center, radius, &t1, &t2)) return false;
    if (a) *a = pointAt(t1);
    if (b) *b = pointAt(t2);
    return true;
}
