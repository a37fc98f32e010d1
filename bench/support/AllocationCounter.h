#pragma once

#include <cstdint>

// Counts heap allocations made through the global operator new in the benchmarks executable.
// The replacement operators live in AllocationCounter.cpp, which is linked into `benchmarks`
// only, so the game and the tests keep the standard allocator.
namespace benchsupport {

// Allocations (every form of operator new and new[]) since the program started.
std::uint64_t allocationCount();

// Allocations made since this scope was constructed.
struct AllocationScope {
    AllocationScope();
    std::uint64_t count() const;

private:
    std::uint64_t _start = 0;
};

}  // namespace benchsupport
