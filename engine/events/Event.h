#pragma once

namespace eng {

class Node;

// Handed to listeners; a listener may stop the event from reaching the listeners after it.
class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node the current listener is attached to (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace eng
