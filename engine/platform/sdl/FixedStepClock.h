#pragma once

namespace eng {

// Turns wall-clock time into whole fixed steps (1/60 s), so game time never depends on the
// frame rate. After a stall (a dragged window, a debugger break) at most `maxSteps` steps
// run and the rest of the backlog is dropped, so the game slows down instead of spiralling.
class FixedStepClock {
public:
    static constexpr double DEFAULT_STEP = 1.0 / 60.0;
    static constexpr int DEFAULT_MAX_STEPS = 5;

    explicit FixedStepClock(double step = DEFAULT_STEP, int maxSteps = DEFAULT_MAX_STEPS)
        : _step(step), _maxSteps(maxSteps) {}

    // Adds `elapsedSeconds` (negative counts as none) and returns the steps now due.
    int advance(double elapsedSeconds);
    // Seconds until the next step is due.
    double untilNextStep() const;
    void reset() { _pending = 0.0; }

    double getStep() const { return _step; }

private:
    double _step;
    int _maxSteps;
    double _pending = 0.0;
};

}  // namespace eng
