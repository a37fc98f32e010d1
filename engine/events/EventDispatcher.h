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
    // Room for dispatching to `listeners` listeners over a scene of `nodes` nodes, made ahead
    // so that a scene's first touch takes nothing from the heap (later ones reuse it anyway).
    void reserve(std::size_t listeners, std::size_t nodes);

private:
    struct RankedListener {
        std::size_t rank;
        EventListener* listener;
    };
    struct NodeRank {
        const Node* node;
        std::size_t rank;
    };
    // Appends the listeners of `kind` in the order they hear an event.
    void orderedListeners(Node* scene, int kind, std::vector<EventListener*>& out);
    void rankSceneGraphListeners(Node* scene, int kind, std::vector<EventListener*>& out);
    bool isActive(const EventListener* listener) const;
    // False only when `node` certainly has no listener here (its own count says none).
    bool mayHaveListenersOf(const Node* node) const;
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    void forgetClaims(int touchId);
    void purgeRemoved();

    std::vector<EventListener*> _listeners;
    std::vector<EventListener*> _removed;
    // Storage kept from one event (or pause, resume, removal) to the next, so steady frames
    // allocate nothing; each is borrowed for the length of one call.
    std::vector<EventListener*> _scratchDispatch;
    std::vector<EventListener*> _scratchDoomed;
    std::vector<Node*> _scratchNodes;
    std::vector<Node*> _scratchDrawOrder;
    std::vector<RankedListener> _scratchRanked;
    std::vector<NodeRank> _scratchRanks;
    int _dispatching = 0;
    bool _enabled = true;
};

}  // namespace eng
