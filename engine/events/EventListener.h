#pragma once
#include <functional>
#include <vector>
#include "engine/base/Ref.h"
#include "engine/events/KeyCode.h"

namespace eng {

class Event;
class Node;
class Touch;

// Base of the listeners. A listener is attached either to a node (scene-graph priority: the
// node drawn on top hears first, and only while the node is running and not paused) or to
// a fixed priority (negative numbers before all nodes, positive after).
class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard };

    Kind getKind() const { return _kind; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    virtual EventListener* clone() const = 0;

    // Book-keeping owned by the dispatcher.
    Node* getAttachedNode() const { return _node; }
    void setAttachedNode(Node* node) { _node = node; }
    int getFixedPriority() const { return _fixedPriority; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }
    bool isPaused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }
    bool isRegistered() const { return _registered; }
    void setRegistered(bool registered) { _registered = registered; }
    // Whether the attached node counts this listener among its own (see Node).
    bool isCountedByNode() const { return _countedByNode; }
    void setCountedByNode(bool counted) { _countedByNode = counted; }

protected:
    explicit EventListener(Kind kind) : _kind(kind) {}

private:
    Kind _kind;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    bool _countedByNode = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

// Touches one at a time. A listener hears a touch's moves and end only if its onTouchBegan
// returned true (it claimed the touch); with swallowing on, a claimed touch reaches no
// listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne* clone() const override;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touch ids this listener has claimed and not yet seen end.
    std::vector<int> claimedTouches;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool _swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() const override;

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace eng
