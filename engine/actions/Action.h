#pragma once
#include <cstddef>
#include "engine/base/Ref.h"

namespace eng {

class Node;

// Base of every action. The action manager calls `startWithTarget` once, then `step(dt)`
// every frame until `isDone()`, then `stop()`. Actions are reference counted; `clone()` makes
// a fresh copy that can run on another node.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // `t` runs from 0 to 1 over the action's life.
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // Actions are made and dropped by the dozen in a busy frame (a shot's flight, every
    // bubble's ripple): their memory is recycled through free lists kept per size, so a
    // frame reuses what earlier frames released instead of asking the heap. Main thread only,
    // like reference counting. Sanitizer builds use the heap directly.
    static void* operator new(std::size_t size) { return allocateBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { freeBlock(block, size); }
    // The same recycled memory for an action's own small lists (see ActionAllocator).
    static void* allocateBlock(std::size_t size);
    static void freeBlock(void* block, std::size_t size) noexcept;
    // Makes sure the recycled memory holds at least `bytes` in all, so that the busiest frame
    // of a turn cuts its new actions from it instead of asking the heap (a level scene reserves
    // what a turn on a full board has alive at once when it is built). Memory once held stays.
    static void reserveMemory(std::size_t bytes);
    // What the recycled memory holds in all: free, in use, or reserved and not yet cut.
    static std::size_t recycledMemory();

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;
    // Of a last step of `stepped` seconds that finished this action, the part it did not use
    // (see leftoverTime): all of it by default, as an instant uses no time.
    virtual float leftoverOf(float stepped) const { return stepped; }

protected:
    float _duration = 0.0f;
};

// Runs over `duration` seconds: each frame's dt advances the elapsed time and `update` gets
// elapsed / duration clamped to 0..1. The first frame after starting already advances, so a
// one-second action at 60 frames per second reaches its end state on its 60th frame.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;
    // What the elapsed time (as getElapsed gives it) ran past the duration.
    float leftoverOf(float stepped) const override;

protected:
    double _elapsed = 0.0;
    bool _done = false;
};

// Completes on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    bool _done = false;
};

}  // namespace eng
