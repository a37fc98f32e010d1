#include "engine/actions/Action.h"
#include <algorithm>
#include <new>

namespace eng {

namespace {
// Summed 1/60 s steps fall a hair short of whole durations; see ActionInterval in the header.
constexpr double kDurationTolerance = 1e-6;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleMemory = false;  // the sanitizer must see every use after release
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycleMemory = false;
#else
constexpr bool kRecycleMemory = true;
#endif
#else
constexpr bool kRecycleMemory = true;
#endif

// Free blocks of one size class, linked through their first bytes. Blocks are never handed
// back to the heap: the lists hold at most what the busiest frame had alive at once.
struct FreeBlock {
    FreeBlock* next;
};
constexpr std::size_t kSizeStep = 16;
constexpr std::size_t kSizeClasses = 32;  // up to 512 bytes; larger actions use the heap

std::size_t sizeClassOf(std::size_t size) { return (size + kSizeStep - 1) / kSizeStep; }

FreeBlock*& freeList(std::size_t sizeClass) {
    static FreeBlock* lists[kSizeClasses + 1] = {};
    return lists[sizeClass];
}

// Memory reserved ahead (reserveMemory) that new blocks are cut from before the heap is asked,
// and how much the recycled blocks hold in all (reserved, cut or from the heap).
struct Reserve {
    char* next = nullptr;
    char* end = nullptr;
    std::size_t held = 0;
};
Reserve& reserve() {
    static Reserve memory;
    return memory;
}

void* freshBlock(std::size_t bytes) {
    Reserve& memory = reserve();
    if (static_cast<std::size_t>(memory.end - memory.next) >= bytes) {
        void* block = memory.next;
        memory.next += bytes;
        return block;
    }
    memory.held += bytes;
    return ::operator new(bytes);
}
}  // namespace

void* Action::allocateBlock(std::size_t size) {
    const std::size_t sizeClass = sizeClassOf(size);
    if (!kRecycleMemory || sizeClass > kSizeClasses) return ::operator new(size);
    FreeBlock*& list = freeList(sizeClass);
    if (FreeBlock* block = list) {
        list = block->next;
        return block;
    }
    return freshBlock(sizeClass * kSizeStep);
}

void Action::reserveMemory(std::size_t bytes) {
    Reserve& memory = reserve();
    if (!kRecycleMemory || memory.held >= bytes) return;
    // A reserve still uncut is left behind: reserving is meant once, for the busiest turn.
    const std::size_t chunk = (bytes - memory.held + kSizeStep - 1) / kSizeStep * kSizeStep;
    memory.next = static_cast<char*>(::operator new(chunk));
    memory.end = memory.next + chunk;
    memory.held += chunk;
}

std::size_t Action::recycledMemory() { return reserve().held; }

void Action::freeBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t sizeClass = sizeClassOf(size);
    if (!kRecycleMemory || sizeClass > kSizeClasses) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& list = freeList(sizeClass);
    list = new (block) FreeBlock{list};
}

Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    _elapsed += dt;
    if (_duration <= 0.0f || _elapsed + kDurationTolerance >= _duration) {
        _elapsed = std::max<double>(_elapsed, _duration);
        _done = true;
        update(1.0f);
        return;
    }
    update(float(_elapsed / _duration));
}

bool ActionInterval::isDone() const { return _done; }

float ActionInterval::leftoverOf(float) const {
    return static_cast<float>(std::max(0.0, double(getElapsed()) - double(getDuration())));
}

ActionInterval* ActionInterval::reverse() const { return nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1.0f);
}

ActionInstant* ActionInstant::reverse() const { return nullptr; }

}  // namespace eng
