/*
 * Pins down how List and Queue store their elements, reading their public fields as well as their
 * results. List keeps its elements from slot 0 up to count. Queue is a ring, whose elements start
 * at head and wrap past the end of the storage, so its growth has to put them back in order.
 */
#include <gtest/gtest.h>
#include <vector>
#include "core/List.h"
#include "core/Queue.h"

namespace {

// Copies the range from begin to end, which covers the count elements in use and not the spare
// slots.
std::vector<int> contents(const List<int>& list) { return std::vector<int>(list.begin(), list.end()); }

// Takes the queue by reference and leaves it empty.
std::vector<int> drain(Queue<int>& queue) {
    std::vector<int> out;
    while (!queue.empty()) out.push_back(queue.pop());
    return out;
}

}  // namespace

TEST(ContainersTest, ListStartsAtEightZeroedSlotsAndGrowsByEight) {
    List<int> list;
    EXPECT_EQ(list.capacity, 8);
    EXPECT_EQ(list.count, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list.items[i], 0);
    // The ninth add no longer fits in 8 slots, so the capacity goes to 8 + 8 = 16.
    for (int i = 0; i < 9; ++i) list.add(i + 1);
    EXPECT_EQ(list.capacity, 16);
    EXPECT_EQ(list.count, 9);
    EXPECT_EQ(list.items[9], 0);  // grown slots are zeroed
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ContainersTest, ListSetSizeOnlyGrows) {
    List<int> list(3);
    list.add(4);
    list.add(5);
    int* storage = list.items;
    list.setSize(3);
    // A size of 1 is below the two elements held. The unchanged pointer shows that nothing was
    // moved or cut off.
    list.setSize(1);
    EXPECT_EQ(list.items, storage);
    EXPECT_EQ(list.capacity, 3);
    list.setSize(10);
    EXPECT_EQ(list.capacity, 10);
    EXPECT_EQ(contents(list), (std::vector<int>{4, 5}));
}

TEST(ContainersTest, ListFindAndFindAll) {
    List<int> list;
    int out = -7;
    // Even a test that accepts everything finds nothing in an empty list, and out keeps its old
    // value.
    EXPECT_EQ(list.find([](int) { return true; }, &out), -1);
    EXPECT_EQ(out, -7);
    List<int> found;
    EXPECT_EQ(list.findAll([](int) { return true; }, found), 0);

    for (int value : {5, 8, 3, 8, 6}) list.add(value);
    // The first match wins: 8 at index 1, not the 8 at index 3.
    EXPECT_EQ(list.find([](int v) { return v > 6; }, &out), 1);
    EXPECT_EQ(out, 8);
    EXPECT_EQ(list.find([](int v) { return v > 100; }), -1);

    found.add(99);  // findAll appends, it does not clear
    // The result counts the three new matches only, not the 99 already there.
    EXPECT_EQ(list.findAll([](int v) { return v % 2 == 0; }, found), 3);
    EXPECT_EQ(contents(found), (std::vector<int>{99, 8, 8, 6}));
}

TEST(ContainersTest, ListRemoveAtAndRemoveAll) {
    List<int> list;
    for (int value : {1, 2, 3, 4}) list.add(value);
    // Later elements move down in order; filling the gap with the last one would give 1, 4, 3.
    list.removeAt(1);
    list.removeAt(7);  // out of range: nothing
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3, 4}));

    std::vector<int> visited;
    list.removeAll([&](int v) { visited.push_back(v); });
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 8);
}

TEST(ContainersTest, ListCopiesAreIndependent) {
    List<int> list;
    list.add(1);
    List<int> copy = list;
    copy.add(2);
    // With shared storage this write would show up in list too.
    copy.items[0] = 9;
    EXPECT_EQ(contents(list), (std::vector<int>{1}));
    EXPECT_EQ(contents(copy), (std::vector<int>{9, 2}));
}

TEST(ContainersTest, QueueIsFifoAndEmptyPopIsNull) {
    Queue<int*> pointers;
    EXPECT_EQ(pointers.capacity, 64);
    EXPECT_EQ(pointers.pop(), nullptr);

    Queue<int> queue(4);
    for (int value : {1, 2, 3}) queue.push(value);
    EXPECT_EQ(queue.pop(), 1);
    queue.push(4);
    EXPECT_EQ(drain(queue), (std::vector<int>{2, 3, 4}));
}

TEST(ContainersTest, QueueKeepsOrderWhenGrowingWrappedOrFull) {
    struct Case {
        const char* name;
        int popsBeforeRefill;
        int refill;
    };
    // capacity 4: head 2, tail 1 (wrapped, not full); head 2, tail 2 (full); head 0 (straight)
    const Case cases[] = {{"wrapped", 2, 1}, {"full", 2, 2}, {"straight", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Queue<int> queue(4);
        int next = 1;
        for (int i = 0; i < 4 && queue.count < 4; ++i) queue.push(next++);
        std::vector<int> expected;
        for (int i = 0; i < c.popsBeforeRefill; ++i) queue.pop();
        for (int i = 0; i < c.refill; ++i) queue.push(next++);
        // Reads the order through head before growing. In the full case the slots hold 5, 6, 3, 4
        // with head 2, which gives 3, 4, 5, 6.
        for (int i = 0; i < queue.count; ++i) expected.push_back(queue.items[(queue.head + i) % queue.capacity]);

        queue.setSize(10);
        EXPECT_EQ(queue.capacity, 10);
        // Growth must unroll the ring to slot 0. Slots copied as they stood would leave 5 and 6
        // ahead of 3, and the wrap would fall at the wrong place.
        EXPECT_EQ(queue.head, 0);
        EXPECT_EQ(queue.tail, static_cast<int>(expected.size()));
        queue.push(100);
        expected.push_back(100);
        EXPECT_EQ(drain(queue), expected);
    }
}

TEST(ContainersTest, QueuePushIntoFullQueueGrowsBySixteen) {
    Queue<int> queue(4);
    for (int value : {1, 2, 3, 4}) queue.push(value);
    queue.pop();
    queue.push(5);  // wraps: tail 1, head 1, full
    // The queue already holds four, so this push grows it to 4 + 16 = 20, while its contents are
    // wrapped.
    queue.push(6);
    EXPECT_EQ(queue.capacity, 20);
    EXPECT_EQ(drain(queue), (std::vector<int>{2, 3, 4, 5, 6}));
    queue.setSize(5);
    EXPECT_EQ(queue.capacity, 20);
}
