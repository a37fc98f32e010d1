#include "core/Math.h"
#include "core/GameClock.h"
#include <cfloat>
#include <cmath>
#include <cstdlib>

// Seeded from the game clock, not the system clock, so a run on a faked clock repeats itself.
void Math::randomize() { std::srand(static_cast<unsigned>(GameClock::now())); }

int Math::random(int n) {
    if (n < 1) return 0;
    return std::rand() % n;
}

int Math::random(int a, int b) {
    if (b <= a) return a;
    return a + std::rand() % (b - a);
}

float Math::random(float a, float b) {
    // Evaluated as written, float product then a double division, so results match exactly.
    return static_cast<float>(a + (b - a) * static_cast<float>(std::rand() % 4096) / 4095.0);
}

int Math::random(int n, const int* weights) {
    if (n < 1) return 0;
    int total = 0;
    for (int i = 0; i < n; ++i) total += weights[i];
    int r = total < 1 ? 0 : std::rand() % total;
    for (int i = 0; i < n - 1; ++i) {
        r -= weights[i];
        if (r < 0) return i;
    }
    return n - 1;
}

float Math::getRotation(const eng::Vec2& v) { return atan2f(v.x, v.y) * 180.0f / PI; }

float Math::getRotation(const eng::Vec2& from, const eng::Vec2& to) { return getRotation(to - from); }

eng::Vec2 Math::getVector(float degrees) {
    float r = (90.0f - degrees) * PI / 180.0f;
    return {cosf(r), sinf(r)};
}

int Math::getMinIndex(const float* values, int n, const std::function<bool(float)>& accept) {
    int best = -1;
    float minimum = FLT_MAX;
    for (int i = 0; i < n; ++i) {
        if (accept(values[i]) && values[i] < minimum) {
            minimum = values[i];
            best = i;
        }
    }
    return best;
}
