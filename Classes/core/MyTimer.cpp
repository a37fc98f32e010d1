/*
 * Counts `remaining` down through a scheduler callback, registered under TIMER_KEY and this
 * object, until the time is used up or closeUpdate() is called.
 */
#include "core/MyTimer.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

const char* const TIMER_KEY = "olmtimer";

// Null without a Director; opening and closing then do nothing and isRunning() is false.
eng::Scheduler* scheduler() {
    eng::Director* director = eng::Director::getInstance();
    return director ? director->getScheduler() : nullptr;
}

}  // namespace

MyTimer::~MyTimer() { closeUpdate(); }

void MyTimer::openUpdate() {
    if (eng::Scheduler* s = scheduler()) {
        s->schedule([this](float dt) { tick(dt); }, this, 1.0f, eng::Scheduler::REPEAT_FOREVER, 0, false,
                    TIMER_KEY);
    }
}

void MyTimer::closeUpdate() {
    if (eng::Scheduler* s = scheduler()) s->unschedule(TIMER_KEY, this);
}

bool MyTimer::isRunning() const {
    eng::Scheduler* s = scheduler();
    return s && s->isScheduled(TIMER_KEY, const_cast<MyTimer*>(this));
}

void MyTimer::tick(float dt) {
    remaining -= dt;
    if (remaining <= 0.0f) {
        // Stopped before the callback, so an onFinished that calls openUpdate() again keeps its
        // new schedule.
        closeUpdate();
        if (onFinished) onFinished();
    } else if (onTick) {
        onTick(remaining);
    }
}
