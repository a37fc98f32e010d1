#pragma once
#include <functional>
#include "engine/base/Vec2.h"

// The game's random numbers and angle helpers. Angles are degrees measured from straight up
// (+y) and growing clockwise (toward +x): 0 up, 90 right, -90 left. Every random function
// draws from the C library's rand(), so a seeded run repeats exactly.
class Math {
public:
    // The single-precision value of pi; the angle formulas use this value, not a double.
    static constexpr float PI = 3.14159274f;

    // Seeds rand() with the current time in seconds.
    static void randomize();

    // 0..n-1; 0 (and no draw) when n < 1.
    static int random(int n);
    // a..b-1; a (and no draw) when b <= a.
    static int random(int a, int b);
    // a..b, both ends possible, in 4096 steps.
    static float random(float a, float b);
    // A weighted index 0..n-1; 0 when n < 1; with no positive total the first index whose
    // weight is positive among 0..n-2, else n-1.
    static int random(int n, const int* weights);

    static float getRotation(const eng::Vec2& v);
    static float getRotation(const eng::Vec2& from, const eng::Vec2& to);
    // Unit vector of the angle: (sin degrees, cos degrees).
    static eng::Vec2 getVector(float degrees);

    // Index of the smallest accepted value (lowest index on ties), or -1 when n < 1 or none
    // is accepted. A value equal to the largest finite float is never chosen.
    static int getMinIndex(const float* values, int n, const std::function<bool(float)>& accept);
};
