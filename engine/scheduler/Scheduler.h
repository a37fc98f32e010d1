#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

using SchedulerFunc = std::function<void(float)>;

// Drives everything that happens per frame, on the main thread:
//  1. per-frame updates, lowest priority number first (equal priorities in schedule order);
//  2. keyed timed callbacks, in the order their targets were first scheduled;
//  3. the run-on-main-thread queue, the only entry point that other threads may call.
// Anything scheduled or unscheduled from inside a callback takes effect from the next frame
// (an unscheduled callback never runs again, even later in the same frame).
// A target is any stable address (usually a Node); pausing is a property of the target.
class Scheduler {
public:
    // Passed as `repeat` for a callback that never stops by itself.
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    // Priority of the engine's own updates (actions, physics): before any game update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; scheduling again replaces the function and priority.
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc fn);
    void unscheduleUpdate(void* target);

    // Calls `fn` `repeat + 1` times: first after `delay` seconds, then every `interval` seconds
    // (0 means every frame). `fn` receives the time elapsed since its previous call (or since
    // scheduling, delay included). Scheduling an existing key for a target replaces its timing.
    void schedule(SchedulerFunc fn, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(SchedulerFunc fn, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    // Removes the target's keyed timers; its update and paused mark stay.
    void unscheduleAllTimers(void* target);
    // Removes the target's update, its timers and its paused mark.
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe. Runs `fn` on the main thread during the next `update`, in call order.
    void performFunctionInMainThread(std::function<void()> fn);
    std::size_t pendingMainThreadFunctions() const;
    // Runs the queued functions alone (used while the game is in the background).
    void drainMainThreadQueue();
    // Destroys the queued functions without running them (the director's teardown).
    void discardMainThreadQueue();

    // Scales every dt handed to callbacks (1 by default).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    // Room for `count` updates scheduled at once (a large pop's effects each update
    // themselves), made now so that scheduling them in play takes nothing from the heap.
    void reserveUpdates(std::size_t count);

private:
    struct UpdateEntry;
    struct Timer;
    struct TargetTimers;

    void runUpdates(float dt);
    void runTimers(float dt);
    void collectGarbage();
    TargetTimers* timersOf(void* target) const;
    // Copies a target's pause into its update entry and timers, so that the frame loop reads a
    // flag instead of searching _pausedTargets (every pooled node is in it) for every entry.
    void markPaused(void* target, bool paused);

    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::unordered_map<void*, UpdateEntry*> _updateByTarget;
    // Nodes come and go with every effect: their update records and index entries are kept
    // for the next node instead of going back to the heap.
    std::vector<std::unique_ptr<UpdateEntry>> _spareUpdates;
    std::vector<std::unordered_map<void*, UpdateEntry*>::node_type> _spareIndexEntries;
    std::vector<std::unique_ptr<TargetTimers>> _targets;
    std::unordered_map<void*, TargetTimers*> _timersByTarget;
    // Sorted; a sorted list keeps its storage as targets pause and resume, where a hash set
    // would allocate for every node that leaves the scene.
    std::vector<void*> _pausedTargets;
    bool _updating = false;
    bool _dirty = false;
    float _timeScale = 1.0f;

    mutable std::mutex _queueMutex;
    std::vector<std::function<void()>> _mainThreadQueue;
    // The last drained batch's storage, given back to the queue for the next frame's calls.
    std::vector<std::function<void()>> _spareQueue;
};

}  // namespace eng
