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

    // Records (and index entries) for `count` targets running actions at once, made now, each
    // with room for a few actions: a busy frame then starts its actions without the heap.
    void reserveTargets(std::size_t count);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry;
    struct TargetActions;
    TargetActions* find(const Node* target) const;
    TargetActions* addTarget(Node* target, bool paused);
    void forgetTarget(const Node* target);
    void collectGarbage();

    std::vector<std::unique_ptr<TargetActions>> _targets;
    std::unordered_map<const Node*, TargetActions*> _byTarget;
    std::vector<Action*> _released;  // collectGarbage's list, kept for its storage
    // Targets come and go with every short effect: their records and index entries are kept
    // for the next target instead of going back to the heap.
    std::vector<std::unique_ptr<TargetActions>> _spareTargets;
    std::vector<std::unordered_map<const Node*, TargetActions*>::node_type> _spareIndexEntries;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace eng
