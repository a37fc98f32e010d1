/*
 * Runs a frame of callbacks in update: per-frame updates by priority, then keyed timers by target,
 * then the removal of dead records, then the functions queued for the main thread. Records are
 * owned by vectors and found by target address through hash maps. While callbacks run, nothing is
 * taken out of those vectors: removals set a dead flag and _dirty, and collectGarbage erases and
 * re-sorts afterwards. Pausing lives in a sorted address list and is copied into the records as a
 * flag. The mutex guards the main-thread queue alone, so the rest expects calls from one thread.
 */
#include "engine/scheduler/Scheduler.h"
#include <algorithm>
#include <cstdint>

namespace eng {

namespace {
// Fixed frame steps summed in float fall a hair short of round intervals (60 x 1/60 < 1);
// the tolerance keeps a 1 s timer firing on the 60th frame.
constexpr double kIntervalTolerance = 1e-6;

// Keeps the list free of duplicates, so a target paused twice still needs one resume.
void insertSorted(std::vector<void*>& sorted, void* target) {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), target);
    if (at == sorted.end() || *at != target) sorted.insert(at, target);
}

void eraseSorted(std::vector<void*>& sorted, void* target) {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), target);
    if (at != sorted.end() && *at == target) sorted.erase(at);
}
}  // namespace

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    SchedulerFunc fn;
    bool dead = false;
    bool fresh = true;  // scheduled during this frame's update: runs from the next frame
    bool paused = false;  // the target's entry in _pausedTargets, kept here for the frame loop
};

struct Scheduler::Timer {
    std::string key;
    SchedulerFunc fn;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;
    unsigned timesRun = 0;
    double elapsed = 0.0;
    bool useDelay = false;
    bool dead = false;
    bool fresh = true;
};

struct Scheduler::TargetTimers {
    void* target = nullptr;
    std::vector<std::unique_ptr<Timer>> timers;
    bool dead = false;
    bool paused = false;  // as UpdateEntry::paused
};

// Defaulted here rather than in the header, because the unique_ptr members need the complete
// record types to destroy them.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Passing false for paused does not resume a target that is already paused; a new entry takes its
// flag from _pausedTargets.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc fn) {
    if (paused) pauseTarget(target);
    auto found = _updateByTarget.find(target);
    if (found != _updateByTarget.end() && !found->second->dead) {
        if (found->second->priority == priority) {
            // The entry keeps its place among equal priorities. Replacing the function from inside
            // its own call works because runUpdates calls a copy.
            found->second->fn = std::move(fn);
            return;
        }
        // A new priority takes a new place in the order: the function goes with the new entry.
        found->second->dead = true;
        _dirty = true;
    }
    std::unique_ptr<UpdateEntry> entry;
    if (_spareUpdates.empty()) {
        entry = std::make_unique<UpdateEntry>();
    } else {
        entry = std::move(_spareUpdates.back());
        _spareUpdates.pop_back();
        entry->dead = false;
    }
    entry->target = target;
    entry->priority = priority;
    entry->fn = std::move(fn);
    entry->fresh = _updating;
    entry->paused = isTargetPaused(target);
    auto indexed = _updateByTarget.find(target);
    if (indexed != _updateByTarget.end()) {
        indexed->second = entry.get();
    } else if (!_spareIndexEntries.empty()) {
        auto node = std::move(_spareIndexEntries.back());
        _spareIndexEntries.pop_back();
        node.key() = target;
        node.mapped() = entry.get();
        _updateByTarget.insert(std::move(node));
    } else {
        _updateByTarget.emplace(target, entry.get());
    }
    // upper_bound lands after entries of equal priority: with priorities 0, 0, 5 a new 0 goes to
    // index 2 and runs after the older ones.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    if (_updating) {
        // Inserting would shift the entries being iterated; append and sort after the frame.
        _updates.push_back(std::move(entry));
        _dirty = true;
    } else {
        _updates.insert(pos, std::move(entry));
    }
}

void Scheduler::reserveUpdates(std::size_t count) {
    _updates.reserve(count);
    _spareUpdates.reserve(count);
    _updateByTarget.reserve(count);
    _spareIndexEntries.reserve(count);
    _pausedTargets.reserve(count);
    while (_updates.size() + _spareUpdates.size() < count) _spareUpdates.push_back(std::make_unique<UpdateEntry>());
    // Index entries are made by the map itself: under keys no target can have (the first few
    // addresses), taken out again at once.
    std::uintptr_t key = 0;
    // Live and spare entries count together: with count 100, 30 in the map and 10 spare, 60 more
    // are made. A key already in the map is passed over.
    while (_updateByTarget.size() + _spareIndexEntries.size() < count) {
        void* placeholder = reinterpret_cast<void*>(++key);
        const auto [entry, made] = _updateByTarget.emplace(placeholder, nullptr);
        if (made) _spareIndexEntries.push_back(_updateByTarget.extract(entry));
    }
}

// The record stays in _updates, flagged dead, since a loop may be running over that vector. The
// index entry leaves at once, so the target can schedule anew right away.
void Scheduler::unscheduleUpdate(void* target) {
    auto found = _updateByTarget.find(target);
    if (found == _updateByTarget.end()) return;
    found->second->dead = true;
    _spareIndexEntries.push_back(_updateByTarget.extract(found));
    _dirty = true;
}

Scheduler::TargetTimers* Scheduler::timersOf(void* target) const {
    auto found = _timersByTarget.find(target);
    return found == _timersByTarget.end() ? nullptr : found->second;
}

void Scheduler::schedule(SchedulerFunc fn, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (paused) pauseTarget(target);
    TargetTimers* owner = timersOf(target);
    if (!owner) {
        auto created = std::make_unique<TargetTimers>();
        created->target = target;
        created->paused = isTargetPaused(target);
        owner = created.get();
        _timersByTarget[target] = owner;
        _targets.push_back(std::move(created));
    }
    for (auto& timer : owner->timers) {
        if (!timer->dead && timer->key == key) {
            timer->fn = std::move(fn);
            timer->interval = interval;
            timer->repeat = repeat;
            timer->delay = delay;
            // With no delay the first call waits one interval instead.
            timer->useDelay = delay > 0.0f;
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0.0f;
    timer->fresh = _updating;
    owner->timers.push_back(std::move(timer));
}

void Scheduler::schedule(SchedulerFunc fn, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetTimers* owner = timersOf(target);
    if (!owner) return;
    for (auto& timer : owner->timers) {
        if (!timer->dead && timer->key == key) {
            timer->dead = true;
            _dirty = true;
        }
    }
}

void Scheduler::unscheduleAllTimers(void* target) {
    if (TargetTimers* owner = timersOf(target)) {
        owner->dead = true;
        for (auto& timer : owner->timers) timer->dead = true;
        // Out of the index, the target can schedule again at once and gets a new group, while the
        // dead flag ends the loop over the old one in runTimers.
        _timersByTarget.erase(target);
        _dirty = true;
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    unscheduleAllTimers(target);
    // No record flags need changing, as the target has no records left in the indexes. An address
    // left in the list would make a later object at the same address start out paused.
    eraseSorted(_pausedTargets, target);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    TargetTimers* owner = timersOf(target);
    if (!owner) return false;
    return std::any_of(owner->timers.begin(), owner->timers.end(),
                       [&](const std::unique_ptr<Timer>& t) { return !t->dead && t->key == key; });
}

void Scheduler::pauseTarget(void* target) {
    insertSorted(_pausedTargets, target);
    markPaused(target, true);
}

void Scheduler::resumeTarget(void* target) {
    eraseSorted(_pausedTargets, target);
    markPaused(target, false);
}

void Scheduler::markPaused(void* target, bool paused) {
    auto found = _updateByTarget.find(target);
    if (found != _updateByTarget.end() && found->second != nullptr) found->second->paused = paused;
    if (TargetTimers* owner = timersOf(target)) owner->paused = paused;
}

bool Scheduler::isTargetPaused(void* target) const {
    // Asked for every update and timer every frame, while usually nothing is paused.
    return !_pausedTargets.empty() && std::binary_search(_pausedTargets.begin(), _pausedTargets.end(), target);
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _mainThreadQueue.push_back(std::move(fn));
}

std::size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _mainThreadQueue.size();
}

void Scheduler::update(float dt) {
    dt *= _timeScale;
    _updating = true;
    runUpdates(dt);
    runTimers(dt);
    // Goes off before the collection and the queue, so an update scheduled by either is inserted
    // straight into its sorted place and first runs next frame.
    _updating = false;
    collectGarbage();
    drainMainThreadQueue();
}

void Scheduler::runUpdates(float dt) {
    for (auto& entry : _updates) entry->fresh = false;
    // Index loop: callbacks may append entries (they wait for the next frame).
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        // The pointer survives growth of _updates, because the vector moves its unique_ptrs and
        // not the records they own.
        UpdateEntry* entry = _updates[i].get();
        if (entry->dead || entry->fresh || entry->paused) continue;
        SchedulerFunc fn = entry->fn;  // the callback may replace or remove its own entry
        fn(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (auto& owner : _targets)
        for (auto& timer : owner->timers) timer->fresh = false;
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        TargetTimers* owner = _targets[i].get();
        if (owner->dead || owner->paused) continue;
        // The size and the dead flag are read again on each pass, since a callback may add timers
        // or unschedule the whole target.
        for (std::size_t j = 0; j < owner->timers.size() && !owner->dead; ++j) {
            Timer* timer = owner->timers[j].get();
            if (timer->dead || timer->fresh) continue;
            timer->elapsed += dt;
            double due = timer->useDelay ? timer->delay : timer->interval;
            if (timer->elapsed + kIntervalTolerance < due) continue;
            float elapsed = float(timer->elapsed);
            // Any excess is dropped, and a long frame gives one call rather than several: an
            // interval of 0.5 with steps of 0.2 fires at 0.6, passes 0.6 to the callback and
            // starts again from 0.
            timer->elapsed = 0.0;
            timer->useDelay = false;
            // With repeat 2, timesRun is 0, 1 and 2 at the successive calls, so the third is the
            // last.
            bool last = timer->repeat != REPEAT_FOREVER && timer->timesRun >= timer->repeat;
            ++timer->timesRun;
            if (last) {
                // Marked before the call, so that the callback can schedule the same key again and
                // get a new timer instead of altering this one.
                timer->dead = true;
                _dirty = true;
            }
            SchedulerFunc fn = timer->fn;
            fn(elapsed);
        }
    }
}

void Scheduler::collectGarbage() {
    if (!_dirty) return;
    // Cleared first, so that a function destroyed below can set it again and get another
    // collection next frame.
    _dirty = false;
    // Dead entries are kept for the next node that schedules its update.
    const std::size_t firstSpare = _spareUpdates.size();
    std::size_t kept = 0;
    for (std::unique_ptr<UpdateEntry>& entry : _updates) {
        if (!entry->dead) {
            _updates[kept++] = std::move(entry);
            continue;
        }
        _spareUpdates.push_back(std::move(entry));
    }
    _updates.resize(kept);
    // Stable by priority. Entries scheduled during a frame wait at the end, the rest are in
    // order: an insertion sort moves only those few, and needs no buffer from the heap.
    for (std::size_t i = 1; i < _updates.size(); ++i) {
        std::unique_ptr<UpdateEntry> entry = std::move(_updates[i]);
        std::size_t j = i;
        for (; j > 0 && entry->priority < _updates[j - 1]->priority; --j) _updates[j] = std::move(_updates[j - 1]);
        _updates[j] = std::move(entry);
    }
    // Their functions go now, with whatever they hold; what that frees may schedule again.
    for (std::size_t i = firstSpare; i < _spareUpdates.size(); ++i) {
        // The function is moved out and the slot emptied before dying is destroyed, because what
        // it frees may schedule an update and take this very entry from the spares.
        SchedulerFunc dying = std::move(_spareUpdates[i]->fn);
        _spareUpdates[i]->fn = nullptr;
    }
    for (auto& owner : _targets)
        std::erase_if(owner->timers, [](const std::unique_ptr<Timer>& t) { return t->dead; });
    std::erase_if(_targets, [this](const std::unique_ptr<TargetTimers>& owner) {
        if (!owner->dead && !owner->timers.empty()) return false;
        // The index may already point at a newer group for the same target, which must stay
        // findable.
        auto found = _timersByTarget.find(owner->target);
        if (found != _timersByTarget.end() && found->second == owner.get()) _timersByTarget.erase(found);
        return true;
    });
}

void Scheduler::drainMainThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_mainThreadQueue.empty()) return;
        // Taking the whole batch out lets the functions run without the lock, so they can queue
        // more; those wait for the next drain.
        batch.swap(_mainThreadQueue);
        _mainThreadQueue.swap(_spareQueue);
    }
    for (auto& fn : batch) fn();
    // Destroys the functions before the lock is taken again, as what they hold may call into the
    // queue; clear keeps the capacity for reuse.
    batch.clear();
    std::lock_guard<std::mutex> lock(_queueMutex);
    if (batch.capacity() > _spareQueue.capacity()) _spareQueue.swap(batch);
}

void Scheduler::discardMainThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        batch.swap(_mainThreadQueue);
    }
    // The functions die here, outside the lock, with whatever they hold.
}

}  // namespace eng
