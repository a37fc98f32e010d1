/*
 * Replaces the program's global operator new and delete, so that each request for memory through
 * them adds one to a shared atomic counter; the scope classes read it at both ends and report the
 * difference. With BUBBLE_ALLOC_TRACE set, a FrameScope also switches on recording: call stacks go
 * into a fixed buffer, end() copies them to a growing store if the frame's count is above the
 * threshold, and a summary is printed to stderr at exit. Counter, flag and buffer are shared by
 * all threads, so what other threads allocate while a scope is open is included.
 */
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Relaxed: the count is read on the thread that allocates; other threads only need their
// increments not to be lost.
std::atomic<std::uint64_t> g_allocations{0};

// The allocation trace (BUBBLE_ALLOC_TRACE). Its own storage comes from malloc, never from
// operator new, so tracing does not change the counts it explains.
namespace trace {

// Callers beyond the 40 innermost return addresses are cut off.
constexpr int DEPTH = 40;
// Stacks held for one open frame: 16384, or about 5.4 MB at 328 bytes each with 8-byte pointers.
constexpr std::size_t FRAME_CAPACITY = 1 << 14;

// Only the first `depth` entries of `frames` are set, innermost first; the arrays come from malloc
// and the rest is uninitialised.
struct Stack {
    int depth = 0;
    void* frames[DEPTH];
};

// Set only while a frame is open under the trace: the one check on the normal path.
std::atomic<bool> g_recording{false};
// Slots asked for in the open frame, not slots filled: it runs on past FRAME_CAPACITY, and the
// excess tells how many stacks were lost.
std::atomic<std::size_t> g_frameUsed{0};
Stack* g_frameStacks = nullptr;

// Stacks of the kept frames, back to back in frame order; grown by keepFrame and held until the
// process ends.
Stack* g_kept = nullptr;
std::size_t g_keptCount = 0;
std::size_t g_keptCapacity = 0;

// A frame is kept when its count is above this; a negative value keeps none.
long g_threshold = -1;
std::size_t g_top = 25;
// Seen counts every frame ended under the trace, kept only those above the threshold; dropped
// counts stacks that did not fit the frame buffer.
std::uint64_t g_framesSeen = 0;
std::uint64_t g_framesKept = 0;
std::uint64_t g_worstFrame = 0;
std::uint64_t g_dropped = 0;
// The first traced frames: which frame of the run (counting every FrameScope), its count and
// where its stacks start among the kept ones.
struct TracedFrame {
    std::uint64_t index = 0;
    std::uint64_t count = 0;
    std::size_t firstStack = 0;
};
// Frames past this limit still have their stacks kept and summed; they just get no entry of their
// own.
constexpr std::size_t LISTED_FRAMES = 4096;
TracedFrame g_listed[LISTED_FRAMES];
// BUBBLE_ALLOC_TRACE_EACH=1: each traced frame's own top stacks too.
bool g_each = false;

// Breaks the recursion if backtrace itself allocates through operator new. Per thread, so one
// thread's recording does not suppress another's.
thread_local bool t_inRecord = false;

void record() {
    if (t_inRecord) return;
    t_inRecord = true;
    // The atomic add gives each thread a slot of its own, so stacks are written without a lock. A
    // slot past the end is counted but not written.
    const std::size_t slot = g_frameUsed.fetch_add(1, std::memory_order_relaxed);
    if (slot < FRAME_CAPACITY) g_frameStacks[slot].depth = backtrace(g_frameStacks[slot].frames, DEPTH);
    t_inRecord = false;
}

void report();

// Reads the settings and gets the frame buffer; false leaves tracing off for the whole run. Text
// that is no number gives threshold 0, which keeps each frame with at least one allocation.
bool start() {
    const char* value = std::getenv("BUBBLE_ALLOC_TRACE");
    if (!value || !*value) return false;
    g_threshold = std::strtol(value, nullptr, 10);
    if (const char* each = std::getenv("BUBBLE_ALLOC_TRACE_EACH")) g_each = *each && *each != '0';
    if (const char* top = std::getenv("BUBBLE_ALLOC_TRACE_TOP")) g_top = std::max(1L, std::strtol(top, nullptr, 10));
    g_frameStacks = static_cast<Stack*>(std::malloc(sizeof(Stack) * FRAME_CAPACITY));
    if (!g_frameStacks) return false;
    // The unwinder loads what it needs on its first use: not inside a counted frame.
    void* warm[4];
    backtrace(warm, 4);
    std::atexit(report);
    return true;
}

bool enabled() {
    // A function-local static runs start() once, at the first call, so the exit handler is
    // registered once and later changes to the environment have no effect.
    static const bool on = start();
    return on;
}

// Takes over the frame just ended. Recording must be off by now, since the frame buffer is read
// here and the next FrameScope reuses it.
void keepFrame(std::uint64_t count) {
    ++g_framesSeen;
    g_worstFrame = std::max(g_worstFrame, count);
    // With 17000 slots asked for, 16384 stacks are used and 616 are added to g_dropped below.
    const std::size_t used = std::min(g_frameUsed.load(std::memory_order_relaxed), FRAME_CAPACITY);
    // Strictly above: with threshold 10, a frame of 10 allocations is left out and one of 11 is
    // kept. The seen count and the worst frame are already updated either way.
    if (g_threshold < 0 || count <= static_cast<std::uint64_t>(g_threshold)) return;
    // The index is zero-based, hence the minus one after the increment above. g_keptCount is where
    // this frame's stacks are about to start.
    if (g_framesKept < LISTED_FRAMES) g_listed[g_framesKept] = {g_framesSeen - 1, count, g_keptCount};
    ++g_framesKept;
    g_dropped += g_frameUsed.load(std::memory_order_relaxed) - used;
    if (g_keptCount + used > g_keptCapacity) {
        // Doubling keeps the copying rare; the second term covers the first frame, where 300
        // stacks give room for 1324.
        const std::size_t capacity = std::max(g_keptCapacity * 2, g_keptCount + used + 1024);
        void* grown = std::realloc(g_kept, sizeof(Stack) * capacity);
        // A failed realloc leaves the old block in place, so the stacks of earlier frames can
        // still be reported.
        if (!grown) return;
        g_kept = static_cast<Stack*>(grown);
        g_keptCapacity = capacity;
    }
    std::memcpy(g_kept + g_keptCount, g_frameStacks, sizeof(Stack) * used);
    g_keptCount += used;
}

// ---- the summary at exit (allocations are no longer counted against anything) ----

struct Place {
    std::string function;
    std::string file;
    int line = 0;
    bool own = false;
};

// Our code: a source file outside the system headers, and not the counter itself.
bool isOwn(const std::string& file) {
    return !file.empty() && file[0] == '/' && file.rfind("/usr/", 0) != 0 &&
           file.find("bench/support/AllocationCounter") == std::string::npos;
}

// Cuts the path at the last occurrence of the first root that matches:
// "/src/engine/files/FileUtils.cpp" becomes "engine/files/FileUtils.cpp". A path with none of the
// roots is returned whole.
std::string shortFile(const std::string& file) {
    for (const char* root : {"/Classes/", "/engine/", "/bench/", "/third_party/", "/app/", "/tests/"}) {
        const std::size_t at = file.rfind(root);
        if (at != std::string::npos) return file.substr(at + 1);
    }
    return file;
}

// Demangled standard names are long; the common ones read better short.
std::string shortNames(std::string text) {
    // The order matters: the second entry would strip the "__cxx11::" that the first needs for its
    // match.
    static const std::pair<const char*, const char*> names[] = {
        {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"},
        {"std::__cxx11::", "std::"},
    };
    for (const auto& [longName, shortName] : names) {
        const std::size_t length = std::strlen(longName);
        // The search goes on from the replaced spot; it ends because neither short name contains
        // its long one.
        for (std::size_t at = text.find(longName); at != std::string::npos; at = text.find(longName, at)) {
            text.replace(at, length, shortName);
        }
    }
    return text;
}

std::string exePath() {
    char buffer[4096];
    // readlink writes no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Every address (a return address: the call is one byte before) to its inlined chain of
// places, innermost first. The executable's addresses go through addr2line; a shared library's
// keep the symbol dladdr finds.
std::unordered_map<void*, std::vector<Place>> symbolise(const std::vector<void*>& addresses) {
    std::unordered_map<void*, std::vector<Place>> places;
    const std::string exe = exePath();
    Dl_info self{};
    // The address of a function of this file gives the load base of the module it is in; addresses
    // with the same base are sent to addr2line.
    dladdr(reinterpret_cast<void*>(&report), &self);
    char listName[] = "/tmp/alloc-trace-XXXXXX";
    const int fd = mkstemp(listName);
    // Without the list file the map stays empty, and the report files all stacks under "(no frame
    // of ours)".
    if (fd < 0) return places;
    FILE* list = fdopen(fd, "w");
    std::vector<void*> inExe;
    for (void* address : addresses) {
        Dl_info info{};
        if (dladdr(address, &info) && info.dli_fbase == self.dli_fbase) {
            // Subtracting the load base gives the offset addr2line expects for a
            // position-independent executable: return address 0x6234 with base 0x5000 is written
            // as 0x1233.
            std::fprintf(list, "%#lx\n", static_cast<unsigned long>(static_cast<char*>(address) - 1 -
                                                                    static_cast<char*>(info.dli_fbase)));
            // Kept in the order of the lines written, which is how the output is matched back to
            // addresses.
            inExe.push_back(address);
        } else {
            places[address].push_back({info.dli_sname ? info.dli_sname : "??", "", 0, false});
        }
    }
    // Closing flushes the list; addr2line would otherwise read it incomplete.
    std::fclose(list);
    // With these flags each address starts a line "0x...: function at file:line", and the callers
    // it was inlined into follow on lines marked "(inlined by)".
    const std::string command = "addr2line -a -f -C -i -p -e '" + exe + "' < " + listName;
    FILE* out = popen(command.c_str(), "r");
    std::size_t next = 0;
    // Points into the map; unordered_map keeps its elements in place when it rehashes, so it stays
    // valid as entries are added.
    std::vector<Place>* current = nullptr;
    char line[8192];
    while (out && std::fgets(line, sizeof(line), out)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        std::string body;
        if (text.rfind("0x", 0) == 0) {
            if (next >= inExe.size()) break;
            // A line starting with 0x belongs to the next address of the list; the inlined lines
            // after it go to the same entry.
            current = &places[inExe[next++]];
            const std::size_t colon = text.find(": ");
            body = colon == std::string::npos ? "" : text.substr(colon + 2);
        } else if (text.find("(inlined by) ") != std::string::npos && current) {
            body = text.substr(text.find("(inlined by) ") + 13);
        } else {
            continue;
        }
        Place place;
        const std::size_t at = body.rfind(" at ");
        place.function = shortNames(at == std::string::npos ? body : body.substr(0, at));
        if (at != std::string::npos) {
            const std::string where = body.substr(at + 4);
            const std::size_t colon = where.rfind(':');
            place.file = where.substr(0, colon);
            // atoi stops at the first non-digit, so "12 (discriminator 3)" gives 12 and "?" gives
            // 0.
            if (colon != std::string::npos) place.line = std::atoi(where.c_str() + colon + 1);
        }
        place.own = isOwn(place.file);
        current->push_back(std::move(place));
    }
    if (out) pclose(out);
    unlink(listName);
    return places;
}

std::string describe(const Place& place) {
    return place.function + " (" + shortFile(place.file) + ":" + std::to_string(place.line) + ")";
}

// Prints the largest counts first, as averages over the kept frames: 300 allocations in 4 frames
// show as 75.0. g_framesKept must not be zero, which report() sees to by returning early.
void printTop(const char* title, const std::map<std::string, std::uint64_t>& counts, std::size_t top) {
    std::vector<std::pair<std::uint64_t, std::string>> sorted;
    for (const auto& [key, count] : counts) sorted.emplace_back(count, key);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "\n-- %s --\n", title);
    for (std::size_t i = 0; i < std::min(top, sorted.size()); ++i) {
        std::fprintf(stderr, "%8.1f  %s\n", double(sorted[i].first) / double(g_framesKept), sorted[i].second.c_str());
    }
}

void report() {
    // The summary allocates through operator new itself, so recording is switched off first.
    g_recording.store(false);
    std::fprintf(stderr,
                 "\n==== allocation trace: %llu of %llu frames above %ld allocations (worst %llu), "
                 "%zu allocations recorded%s ====\n",
                 static_cast<unsigned long long>(g_framesKept), static_cast<unsigned long long>(g_framesSeen),
                 g_threshold, static_cast<unsigned long long>(g_worstFrame), g_keptCount,
                 g_dropped ? " (some frames overflowed the record)" : "");
    if (g_keptCount == 0) return;
    std::fprintf(stderr, "frames (index: allocations):");
    for (std::size_t i = 0; i < std::min<std::uint64_t>(g_framesKept, LISTED_FRAMES); ++i) {
        std::fprintf(stderr, " %llu:%llu", static_cast<unsigned long long>(g_listed[i].index),
                     static_cast<unsigned long long>(g_listed[i].count));
    }
    std::fprintf(stderr, "%s\n", g_framesKept > LISTED_FRAMES ? " ..." : "");
    std::vector<void*> addresses;
    for (std::size_t i = 0; i < g_keptCount; ++i) {
        addresses.insert(addresses.end(), g_kept[i].frames, g_kept[i].frames + g_kept[i].depth);
    }
    // Many stacks share addresses; sorting and removing duplicates means each is looked up just
    // once.
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const auto places = symbolise(addresses);
    // The places of our own code on one stack, innermost first, with inlined calls expanded. The
    // pointers refer into `places`, which has to outlive them.
    auto ownPlaces = [&places](const Stack& stack) {
        std::vector<const Place*> own;
        for (int j = 0; j < stack.depth; ++j) {
            const auto found = places.find(stack.frames[j]);
            if (found == places.end()) continue;
            for (const Place& place : found->second) {
                if (place.own) own.push_back(&place);
            }
        }
        return own;
    };
    if (g_each) {
        const std::size_t listed = std::min<std::uint64_t>(g_framesKept, LISTED_FRAMES);
        for (std::size_t f = 0; f < listed; ++f) {
            // A listed frame's stacks end where the next one's start; the last listed frame runs
            // to the end of the store.
            const std::size_t last = f + 1 < listed ? g_listed[f + 1].firstStack : g_keptCount;
            std::map<std::string, std::uint64_t> callers;
            for (std::size_t i = g_listed[f].firstStack; i < last; ++i) {
                const std::vector<const Place*> own = ownPlaces(g_kept[i]);
                std::string key;
                // Groups by the nearest four functions of ours, each cut at its first parenthesis:
                // f(int) called from g() becomes "f < g".
                for (std::size_t j = 0; j < std::min<std::size_t>(own.size(), 4); ++j) {
                    key += (j ? " < " : "") + own[j]->function.substr(0, own[j]->function.find('('));
                }
                ++callers[key.empty() ? "(no frame of ours)" : key];
            }
            std::vector<std::pair<std::uint64_t, std::string>> sorted;
            for (const auto& [key, count] : callers) sorted.emplace_back(count, key);
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            std::fprintf(stderr, "\n-- frame %llu: %llu allocations --\n",
                         static_cast<unsigned long long>(g_listed[f].index),
                         static_cast<unsigned long long>(g_listed[f].count));
            for (std::size_t i = 0; i < std::min(g_top, sorted.size()); ++i) {
                std::fprintf(stderr, "%5llu  %s\n", static_cast<unsigned long long>(sorted[i].first),
                             sorted[i].second.c_str());
            }
        }
    }
    // Three tallies of the same stacks: by innermost place of ours, by each function of ours on
    // the stack, and by the whole chain.
    std::map<std::string, std::uint64_t> sites;
    std::map<std::string, std::uint64_t> functions;
    std::map<std::string, std::uint64_t> stacks;
    constexpr int STACK_LINES = 8;
    for (std::size_t i = 0; i < g_keptCount; ++i) {
        const std::vector<const Place*> own = ownPlaces(g_kept[i]);
        if (own.empty()) {
            // Such stacks enter this tally only, so the other two can add up to less.
            ++sites["(no frame of ours)"];
            continue;
        }
        ++sites[describe(*own.front())];
        std::vector<std::string> seen;
        std::string stack;
        for (std::size_t j = 0; j < own.size(); ++j) {
            // A recursive function counts once per allocation. Different functions on one stack
            // each count, so this table's sum can exceed the number of allocations.
            if (std::find(seen.begin(), seen.end(), own[j]->function) == seen.end()) {
                seen.push_back(own[j]->function);
                ++functions[own[j]->function];
            }
            // Only the key stops at eight lines, so stacks that differ further out are merged; the
            // function tally still walks the whole chain.
            if (j < STACK_LINES) stack += "\n            " + describe(*own[j]);
        }
        ++stacks[stack];
    }
    std::fprintf(stderr, "(figures: allocations per traced frame)\n");
    printTop("first frame of ours (call site)", sites, g_top);
    printTop("functions of ours on the stack (inclusive)", functions, g_top);
    printTop("stacks (innermost first)", stacks, g_top);
    std::fflush(stderr);
}

}  // namespace trace

// Counts before asking malloc, so a failed request is included. Size 0 becomes 1 because malloc(0)
// may return null, which callers would take for a failure.
void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (trace::g_recording.load(std::memory_order_relaxed)) trace::record();
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    // The handler may free memory or throw; if it returns, the request is tried again, and each
    // try adds one to the count.
    for (;;) {
        if (void* block = allocate(size)) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (trace::g_recording.load(std::memory_order_relaxed)) trace::record();
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void*)) align = sizeof(void*);
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 163 /
    // 64 * 64 = 128, and size 0 becomes one full alignment unit.
    std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    return std::aligned_alloc(align, rounded);
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    for (;;) {
        if (void* block = allocateAligned(size, alignment)) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace benchsupport {

std::uint64_t allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

// Holds nothing but the starting count, so these scopes can nest freely and do not touch the
// trace.
AllocationScope::AllocationScope() : _start(allocationCount()) {}

std::uint64_t AllocationScope::count() const { return allocationCount() - _start; }

// Under the trace, one at a time: opening a scope empties the shared frame buffer. The start count
// is read last, so what enabled() allocates on its first call is not charged to the frame.
FrameScope::FrameScope() {
    if (trace::enabled()) {
        trace::g_frameUsed.store(0, std::memory_order_relaxed);
        trace::g_recording.store(true, std::memory_order_relaxed);
    }
    _start = allocationCount();
}

FrameScope::~FrameScope() { end(); }

std::uint64_t FrameScope::count() const { return _open ? allocationCount() - _start : _count; }

// Closes the frame once; later calls, including the destructor's, return the stored count. The
// count is taken before the trace work, so that work is not part of it.
std::uint64_t FrameScope::end() {
    if (!_open) return _count;
    _count = allocationCount() - _start;
    _open = false;
    if (trace::enabled()) {
        // Recording stops before keepFrame reads the buffer.
        trace::g_recording.store(false, std::memory_order_relaxed);
        trace::keepFrame(_count);
    }
    return _count;
}

}  // namespace benchsupport
// Defined at global scope, these replace the library's versions for the whole program that links
// this file.
void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
// The nothrow forms make one attempt, call no new-handler and return null on failure.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

// All the delete forms end in free, which takes blocks from both malloc and aligned_alloc;
// releases are not counted.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
