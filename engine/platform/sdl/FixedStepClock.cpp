#include "engine/platform/sdl/FixedStepClock.h"
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Vsync intervals jitter around 1/60 s; a step a microsecond short still counts as due.
constexpr double TOLERANCE_SECONDS = 1e-6;
}  // namespace

int FixedStepClock::advance(double elapsedSeconds) {
    // NaN fails the test and adds nothing; an infinite stall caps below like any other.
    if (elapsedSeconds > 0.0) _pending += elapsedSeconds;
    double due = std::floor((_pending + TOLERANCE_SECONDS) / _step);
    if (due > double(_maxSteps)) {
        _pending = 0.0;
        return _maxSteps;
    }
    _pending = std::max(0.0, _pending - due * _step);
    return int(due);
}

double FixedStepClock::untilNextStep() const { return std::max(0.0, _step - _pending); }

}  // namespace eng
