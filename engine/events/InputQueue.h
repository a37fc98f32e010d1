#pragma once
#include <functional>
#include <mutex>
#include <vector>
#include "engine/base/Vec2.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"

namespace eng {

// Every touch and key enters here (from the SDL window, the headless driver or a replay)
// and is delivered at the start of the next frame in arrival order, so a press and a
// release within one frame both count. Locations are in design coordinates.
struct InputEvent {
    enum class Kind { Touch, Key };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int touchId = 0;
    Vec2 location;
    KeyCode key = KeyCode::None;
    bool pressed = false;
};

class InputQueue {
public:
    void pushTouch(TouchPhase phase, int touchId, const Vec2& location);
    void pushKey(KeyCode key, bool pressed);
    // Takes every queued event, oldest first.
    std::vector<InputEvent> drain();
    bool empty() const;

    // Sees, and may change, every batch as it is taken, on the taking thread and outside the
    // lock: a level attempt's input log stamps the batch with the frame it is applied in, a
    // replay puts the log's input in its place. Empty: none.
    using DrainHook = std::function<void(std::vector<InputEvent>&)>;
    void setDrainHook(DrainHook hook) { _drainHook = std::move(hook); }

private:
    mutable std::mutex _mutex;
    std::vector<InputEvent> _events;
    DrainHook _drainHook;
};

}  // namespace eng
