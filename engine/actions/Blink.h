#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Switches its target's visibility off and on `times` times over the duration; when it ends
// or is stopped the node gets back the visibility it had when started.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool initWithDuration(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink() = default;

private:
    int _times = 1;
    bool _originalVisible = true;
};

}  // namespace eng
