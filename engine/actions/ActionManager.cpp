/*
 * Keeps one record per node with that node's actions in the order they were added. `_targets` owns
 * the records and sets the stepping order, while `_byTarget` finds a record by node. Removal
 * happens in two phases: an action is marked dead and stopped at once, but its entry and the
 * manager's reference last until `collectGarbage`, so loops over the lists are not cut short by an
 * erase. Emptied records and their index entries move to spare lists, from which `addTarget` takes
 * them again.
 */
#include "engine/actions/ActionManager.h"
#include <algorithm>
#include <cstdint>
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

struct ActionManager::Entry {
    Action* action = nullptr;  // retained
    // Already stopped, but still holding its reference until `collectGarbage` drops the entry.
    bool dead = false;
};

struct ActionManager::TargetActions {
    Node* target = nullptr;
    std::vector<Entry> actions;
    bool paused = false;
    // A dead record is out of `_byTarget`, so the same node can get a new record while this one
    // still waits in `_targets`.
    bool dead = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Detach everything first: releasing an action may destroy a node, whose destructor
    // calls back into this manager.
    auto targets = std::move(_targets);
    // With the index empty, `find` returns null for those callbacks and they return early.
    _byTarget.clear();
    for (auto& owner : targets)
        for (Entry& entry : owner->actions) entry.action->release();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto found = _byTarget.find(target);
    return found == _byTarget.end() ? nullptr : found->second;
}

// The node must not have an indexed record yet: inserting the recycled index entry would not
// replace an existing one.
ActionManager::TargetActions* ActionManager::addTarget(Node* target, bool paused) {
    std::unique_ptr<TargetActions> created;
    if (_spareTargets.empty()) {
        created = std::make_unique<TargetActions>();
    } else {
        created = std::move(_spareTargets.back());
        _spareTargets.pop_back();
    }
    created->target = target;
    created->paused = paused;
    created->dead = false;
    TargetActions* owner = created.get();
    if (_spareIndexEntries.empty()) {
        _byTarget[target] = owner;
    } else {
        auto entry = std::move(_spareIndexEntries.back());
        _spareIndexEntries.pop_back();
        // An extracted map entry can be given a new key and put back without allocating another.
        entry.key() = target;
        entry.mapped() = owner;
        _byTarget.insert(std::move(entry));
    }
    _targets.push_back(std::move(created));
    return owner;
}

void ActionManager::reserveTargets(std::size_t count) {
    // A ripple or a death runs a sequence or two on its bubble at once.
    constexpr std::size_t ACTIONS_PER_TARGET = 4;
    _targets.reserve(count);
    _spareTargets.reserve(count);
    _released.reserve(count);
    _byTarget.reserve(count);
    _spareIndexEntries.reserve(count);
    // Live records count towards the total: with 30 in `_targets` and 10 spare, a `count` of 100
    // makes 60 more.
    while (_targets.size() + _spareTargets.size() < count) {
        auto record = std::make_unique<TargetActions>();
        record->actions.reserve(ACTIONS_PER_TARGET);
        _spareTargets.push_back(std::move(record));
    }
    // Index entries are made by the map itself: under keys no node can have (the first few
    // addresses), taken out again at once.
    std::uintptr_t key = 0;
    while (_byTarget.size() + _spareIndexEntries.size() < count) {
        const Node* placeholder = reinterpret_cast<const Node*>(++key);
        const auto [entry, made] = _byTarget.emplace(placeholder, nullptr);
        if (made) _spareIndexEntries.push_back(_byTarget.extract(entry));
    }
}

void ActionManager::forgetTarget(const Node* target) {
    auto found = _byTarget.find(target);
    if (found != _byTarget.end()) _spareIndexEntries.push_back(_byTarget.extract(found));
}

// `paused` matters only when this call creates the record; a node that already has one keeps its
// current state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    TargetActions* owner = find(target);
    if (!owner) owner = addTarget(target, paused);
    action->retain();
    owner->actions.push_back({action, false});
    // The entry is stored before the start, so code run by the start can already find or remove
    // the action.
    action->startWithTarget(target);
}

// Searches every target and drops the first live entry only. The reference is released by a later
// collection, not here.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& owner : _targets) {
        for (Entry& entry : owner->actions) {
            if (entry.action == action && !entry.dead) {
                // Marked before `stop`, so a removal made from inside it skips this entry and does
                // not stop it twice.
                entry.dead = true;
                _dirty = true;
                action->stop();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* owner = find(target);
    if (!owner) return;
    for (Entry& entry : owner->actions) {
        if (entry.dead) continue;
        entry.dead = true;
        entry.action->stop();
    }
    owner->dead = true;
    // Unindexed at once, so an action added to this node later in the same update gets a new
    // record instead of joining the dead one.
    forgetTarget(target);
    _dirty = true;
    // Compacting `_targets` during an update would shift the records its index loop is walking.
    if (!_updating) collectGarbage();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* owner = find(target);
    if (!owner) return;
    for (Entry& entry : owner->actions) {
        if (!entry.dead && entry.action->getTag() == tag) {
            entry.dead = true;
            entry.action->stop();
            _dirty = true;
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetActions* owner = find(target);
    if (!owner) return;
    for (Entry& entry : owner->actions) {
        if (!entry.dead && entry.action->getTag() == tag) {
            entry.dead = true;
            entry.action->stop();
            _dirty = true;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetActions* owner = find(target);
    if (!owner) return nullptr;
    for (const Entry& entry : owner->actions)
        if (!entry.dead && entry.action->getTag() == tag) return entry.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetActions* owner = find(target);
    if (!owner) return 0;
    return std::count_if(owner->actions.begin(), owner->actions.end(), [](const Entry& e) { return !e.dead; });
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t total = 0;
    // Dead records are skipped because the lookup goes by node: it could find the node's newer
    // record and count that twice.
    for (const auto& owner : _targets)
        if (!owner->dead) total += getNumberOfRunningActionsInTarget(owner->target);
    return total;
}

// Does nothing for a node without a record, and the pause is not remembered for actions added
// later.
void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* owner = find(target)) owner->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* owner = find(target)) owner->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Index loops: a step may add actions or targets (appended, stepped from the next frame
    // only if they were not there when the loop reached them) or remove them (marked dead).
    std::size_t targetCount = _targets.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        // The record itself stays put when a step makes `_targets` grow, since the vector holds
        // only pointers to records.
        TargetActions* owner = _targets[i].get();
        if (owner->dead || owner->paused) continue;
        std::size_t actionCount = owner->actions.size();
        for (std::size_t j = 0; j < actionCount && !owner->dead; ++j) {
            Action* action = owner->actions[j].action;
            if (owner->actions[j].dead) continue;
            action->retain();  // the step may stop and drop this action
            action->step(dt);
            // The entry is indexed afresh because the step may have reallocated the list. If the
            // step removed the action, it was stopped then and must not be stopped again.
            if (!owner->dead && !owner->actions[j].dead && action->isDone()) {
                owner->actions[j].dead = true;
                _dirty = true;
                action->stop();
            }
            action->release();
        }
    }
    _updating = false;
    collectGarbage();
}

void ActionManager::collectGarbage() {
    if (!_dirty) return;
    _dirty = false;
    // Borrowed storage: releasing an action may stop others and collect again from inside.
    std::vector<Action*> released;
    // A nested call finds `_released` empty and fills a list of its own, leaving this one intact.
    released.swap(_released);
    for (auto& owner : _targets) {
        std::erase_if(owner->actions, [&](const Entry& e) {
            if (e.dead) released.push_back(e.action);
            return e.dead;
        });
    }
    std::size_t kept = 0;
    for (std::unique_ptr<TargetActions>& owner : _targets) {
        if (!owner->dead && !owner->actions.empty()) {
            // Closes gaps in order: with records A, B, C and B empty, C moves to slot 1 and `kept`
            // ends at 2. Before the first gap a record is assigned to itself, which `unique_ptr`
            // survives.
            _targets[kept++] = std::move(owner);
            continue;
        }
        auto found = _byTarget.find(owner->target);
        // The index may already point to a newer record for the same node, which must stay
        // findable.
        if (found != _byTarget.end() && found->second == owner.get()) forgetTarget(owner->target);
        owner->actions.clear();
        _spareTargets.push_back(std::move(owner));
    }
    _targets.resize(kept);
    // Released last: an action's destructor may release nodes that stop their own actions.
    for (Action* action : released) action->release();
    released.clear();
    // A nested call may have left its own storage here, so the larger of the two is kept.
    if (released.capacity() > _released.capacity()) _released.swap(released);
}

}  // namespace eng
