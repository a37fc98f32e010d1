#pragma once
#include <vector>
#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"

namespace eng {

class EventListener;
class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers touches and keys to listeners. Listeners are retained while registered. Adding or
// removing listeners from inside a callback is safe: additions hear the next event, removals
// hear nothing more.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (0 is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::size_t getListenerCount() const;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // `scene` is the running scene whose drawing order ranks scene-graph listeners.
    void dispatchTouch(Node* scene, TouchPhase phase, Touch* touch);
    void dispatchKey(Node* scene, KeyCode key, bool pressed);

private:
    std::vector<EventListener*> orderedListeners(Node* scene, int kind);
    bool isActive(const EventListener* listener) const;
    void forgetClaims(int touchId);
    void purgeRemoved();

    std::vector<EventListener*> _listeners;
    std::vector<EventListener*> _removed;
    int _dispatching = 0;
    bool _enabled = true;
};

}  // namespace eng
