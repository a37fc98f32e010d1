#pragma once
#include <functional>

// A countdown in whole-second ticks on the engine scheduler (key "olmtimer"). The owner sets
// `remaining`, `onTick` and `onFinished`, then calls openUpdate(). Each tick subtracts the
// elapsed time; at or below 0 the timer stops and calls onFinished once, otherwise it calls
// onTick(remaining). Needs a live Director while it runs.
class MyTimer {
public:
    std::function<void(float)> onTick;
    std::function<void()> onFinished;
    float remaining = 0.0f;

    MyTimer() = default;
    MyTimer(const MyTimer&) = delete;
    MyTimer& operator=(const MyTimer&) = delete;
    // Unschedules a still-running timer, so the scheduler never calls into a dead object.
    ~MyTimer();

    void openUpdate();
    void closeUpdate();
    bool isRunning() const;

private:
    void tick(float dt);
};
