/*
 * Pushes append under a mutex and a drain swaps the whole batch out, keeping the lock brief.
 */
#include "engine/events/InputQueue.h"

namespace eng {

void InputQueue::pushTouch(TouchPhase phase, int touchId, const Vec2& location) {
    InputEvent event;
    event.kind = InputEvent::Kind::Touch;
    event.phase = phase;
    event.touchId = touchId;
    event.location = location;
    std::lock_guard<std::mutex> lock(_mutex);
    _events.push_back(event);
}

void InputQueue::pushKey(KeyCode key, bool pressed) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = key;
    event.pressed = pressed;
    std::lock_guard<std::mutex> lock(_mutex);
    _events.push_back(event);
}

std::vector<InputEvent> InputQueue::drain() {
    std::vector<InputEvent> events;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        events.swap(_events);
    }
    // With the lock released, the hook may itself push input without deadlock; that input waits
    // for the next drain.
    if (_drainHook) _drainHook(events);
    return events;
}

bool InputQueue::empty() const {
    // Another thread may push right after this returns.
    std::lock_guard<std::mutex> lock(_mutex);
    return _events.empty();
}

}  // namespace eng
