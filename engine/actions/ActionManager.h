#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps every running action once per frame (as a system-priority scheduler update).
// Targets are stepped in the order they first received an action; a target's actions in
// the order they were added. Actions added, stopped or finished during a step are handled
// safely; a stopped action is never stepped again.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on `target` at once.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry;
    struct TargetActions;
    TargetActions* find(const Node* target) const;
    void collectGarbage();

    std::vector<std::unique_ptr<TargetActions>> _targets;
    std::unordered_map<const Node*, TargetActions*> _byTarget;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace eng
