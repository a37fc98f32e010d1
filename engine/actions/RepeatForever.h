#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Runs its action again and again until stopped; never done. The time left over when one
// run ends starts the next, so k runs of a 1 s loop take exactly k seconds of frames. Its
// duration is that of one run. Retains its action.
class RepeatForever : public ActionInterval {
public:
    // Null when `action` is null.
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RepeatForever() = default;

private:
    ActionInterval* _inner = nullptr;
    bool _innerRunning = false;
    bool _stopped = false;
};

}  // namespace eng
