/*
 * Turns progress into visibility, and puts back the state recorded at the start when stopped.
 */
#include "engine/actions/Blink.h"
#include <cmath>
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

Blink* Blink::create(float duration, int times) {
    auto* action = new Blink();
    return finishCreate(action, action->initWithDuration(duration, times), "Blink");
}

bool Blink::initWithDuration(float duration, int times) {
    if (times < 1 || !ActionInterval::initWithDuration(duration)) return false;
    _times = times;
    return true;
}

Blink* Blink::clone() const { return Blink::create(_duration, _times); }

Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // The last update can leave the node hidden or shown, so the recorded state is restored here;
    // without a target there is nothing to restore.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // Each blink is hidden for its first half and shown for its second.
    float slice = 1.0f / _times;
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden, and t = 0.8 leaves 0.3, shown.
    float within = std::fmod(t, slice);
    _target->setVisible(within > slice / 2.0f);
}

}  // namespace eng
