#pragma once
#include <cmath>
#include "engine/base/Vec2.h"

// The infinite line through p0 and p1, parametrised P(t) = p0 + t * (p1 - p0): t = 0 at p0,
// t = 1 at p1. Segment ends play no role in the tests below.
class Line {
public:
    eng::Vec2 p0;
    eng::Vec2 p1;

    Line() = default;
    Line(const eng::Vec2& a, const eng::Vec2& b) : p0(a), p1(b) {}

    eng::Vec2 pointAt(float t) const { return p0 + (p1 - p0) * t; }

    // Length of the perpendicular from `point`; *t gets the foot point's parameter. A
    // degenerate line (p0 == p1) gives 0 and leaves *t unwritten.
    float distanceFrom(const eng::Vec2& point, float* t = nullptr) const;

    // False for a degenerate line on either side or parallel lines (coinciding ones too);
    // otherwise *s is the parameter on this line and *t on `other`.
    bool intersectWithLine(const Line& other, float* s, float* t) const;
    // The same test; *point = P(s) on success.
    bool intersectWithLine(const Line& other, eng::Vec2* point) const;

    // Entry (t1) and exit (t2) parameters of the circle; a tangent gives t1 == t2. False when
    // the line misses the circle or is degenerate.
    // Inline: a shot trace runs it for every bubble on every segment of every aim it tries.
    bool intersectWithCircle(const eng::Vec2& center, float radius, float* t1, float* t2) const;
    bool intersectWithCircle(const eng::Vec2& center, float radius, eng::Vec2* a, eng::Vec2* b) const;
};

inline bool Line::intersectWithCircle(const eng::Vec2& center, float radius, float* t1, float* t2) const {
    eng::Vec2 d = p1 - p0;
    float e = d.dot(d);
    // A degenerate line would divide by zero below and report NaN parameters as a hit.
    if (e == 0.0f) return false;
    eng::Vec2 w = p0 - center;
    float c = d.x * w.y - d.y * w.x;
    float disc = e * radius * radius - c * c;
    if (disc < 0.0f) return false;
    float q = std::sqrt(disc);
    float g = d.dot(w);
    if (t1) *t1 = (-g - q) / e;
    if (t2) *t2 = (q - g) / e;
    return true;
}
