#pragma once
#include <cstdint>
#include <utility>

// The ring buffer of the object pools. Pushing into a full queue first grows it by 16 slots;
// growing copies the live items to slot 0 onward in queue order, so order survives a wrap.
template <typename T>
class Queue {
public:
    static constexpr int32_t DEFAULT_CAPACITY = 64;
    static constexpr int32_t GROWTH = 16;

    T* items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t tail = 0;  // next slot to write
    int32_t head = 0;  // next slot to read

    Queue() : Queue(DEFAULT_CAPACITY) {}
    explicit Queue(int32_t initialCapacity)
        : items(initialCapacity > 0 ? new T[initialCapacity]() : nullptr),
          capacity(initialCapacity > 0 ? initialCapacity : 0) {}
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    ~Queue() { delete[] items; }

    void push(const T& item) {
        if (count == capacity) setSize(count + GROWTH);
        items[tail] = item;
        tail = (tail + 1) % capacity;
        ++count;
    }

    // The item at the head, or a value-initialised T (null for pointers) when empty; pools
    // treat both an empty queue and a popped null the same way: they make a new object.
    T pop() {
        if (count < 1) return T();
        T item = std::move(items[head]);
        items[head] = T();
        head = (head + 1) % capacity;
        --count;
        return item;
    }

    // Grows only. Live items move to slots 0..count-1 in queue order, then tail = count and
    // head = 0. Walking from head modulo the old capacity covers both the straight case and
    // the wrapped (or full) case, where the run from head to the end precedes slots 0..tail.
    void setSize(int32_t n) {
        if (n <= capacity) return;
        T* grown = new T[n]();
        for (int32_t i = 0; i < count; ++i) grown[i] = std::move(items[(head + i) % capacity]);
        delete[] items;
        items = grown;
        capacity = n;
        tail = count;
        head = 0;
    }

    bool empty() const { return count < 1; }
};
