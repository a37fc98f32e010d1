#pragma once

#include <cstdint>

// Counts heap allocations made through the global operator new in the benchmarks executable.
// The replacement operators live in AllocationCounter.cpp, which is linked into `benchmarks`
// only, so the game and the tests keep the standard allocator.
//
// Where a frame's allocations come from: run with BUBBLE_ALLOC_TRACE=<threshold> and every
// allocation made inside a FrameScope is recorded with its call stack; the stacks of the frames
// that end above the threshold are kept, and at exit a summary of the top call sites and stacks
// goes to stderr (symbolised with addr2line). BUBBLE_ALLOC_TRACE_TOP=<n> sets how many sites
// and stacks are listed (default 25); BUBBLE_ALLOC_TRACE_EACH=1 adds each traced frame's own top
// stacks. Unset, a frame costs one relaxed load per allocation.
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

// One frame of a benchmark: counts like AllocationScope, and under BUBBLE_ALLOC_TRACE records
// the stacks of the frame's allocations, kept when the frame ends above the threshold. Frames
// do not nest (an inner scope inside a frame is a plain AllocationScope).
class FrameScope {
public:
    FrameScope();
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

    std::uint64_t count() const;
    // Ends the frame (the destructor does it otherwise) and returns its allocations.
    std::uint64_t end();

private:
    std::uint64_t _start = 0;
    std::uint64_t _count = 0;
    bool _open = true;
};

}  // namespace benchsupport
