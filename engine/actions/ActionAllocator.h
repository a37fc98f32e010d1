#pragma once
#include <cstddef>
#include <vector>
#include "engine/actions/Action.h"

namespace eng {

// A standard allocator over the actions' recycled blocks: a sequence's or a spawn's list of
// children lives and dies with the action, so it is recycled the same way.
template <typename T>
struct ActionAllocator {
    using value_type = T;

    ActionAllocator() = default;
    template <typename U>
    ActionAllocator(const ActionAllocator<U>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(Action::allocateBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { Action::freeBlock(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const ActionAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using ActionVector = std::vector<T, ActionAllocator<T>>;

}  // namespace eng
