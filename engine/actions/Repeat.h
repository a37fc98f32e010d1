#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Runs its action `times` times in a row (restarting it from wherever the target then stands);
// the time left over when one run ends starts the next. Retains its action.
class Repeat : public ActionInterval {
public:
    // Null when `action` is null or `times` is below 1.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // For eases wrapping a repeat: completed runs finish, the current one follows t. Runs
    // already finished are not run backwards.
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned getTimes() const { return _times; }

protected:
    Repeat() = default;

private:
    // Ends the current run; returns true when that was the last one.
    bool finishRun();

    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1;
    unsigned _completed = 0;
    bool _innerRunning = false;
    bool _stopped = false;
};

}  // namespace eng
