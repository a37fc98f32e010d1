#pragma once
#include <cstdint>
#include <utility>

// The game's growable array. A default list has capacity 8, count 0 and value-initialised
// (zeroed) storage; appending to a full list grows it by 8; it never shrinks. The fields are
// public because callers read `items[i]` and `count` directly in their loops.
template <typename T>
class List {
public:
    static constexpr int32_t DEFAULT_CAPACITY = 8;
    static constexpr int32_t GROWTH = 8;

    T* items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    List() : List(DEFAULT_CAPACITY) {}
    explicit List(int32_t initialCapacity)
        : items(initialCapacity > 0 ? new T[initialCapacity]() : nullptr),
          capacity(initialCapacity > 0 ? initialCapacity : 0) {}
    List(const List& other) : List(other.capacity) { copyFrom(other); }
    List(List&& other) noexcept
        : items(std::exchange(other.items, nullptr)),
          capacity(std::exchange(other.capacity, 0)),
          count(std::exchange(other.count, 0)) {}
    ~List() { delete[] items; }

    List& operator=(const List& other) {
        if (this != &other) {
            count = 0;
            setSize(other.capacity);
            copyFrom(other);
        }
        return *this;
    }
    List& operator=(List&& other) noexcept {
        if (this != &other) {
            delete[] items;
            items = std::exchange(other.items, nullptr);
            capacity = std::exchange(other.capacity, 0);
            count = std::exchange(other.count, 0);
        }
        return *this;
    }

    // Grows the storage to n slots (live items kept, new slots zeroed); n not above the
    // capacity changes nothing.
    void setSize(int32_t n) {
        if (n <= capacity) return;
        T* grown = new T[n]();
        for (int32_t i = 0; i < count; ++i) grown[i] = std::move(items[i]);
        delete[] items;
        items = grown;
        capacity = n;
    }

    void add(const T& item) {
        if (count >= capacity) setSize(capacity + GROWTH);
        items[count++] = item;
    }

    // Shifts the later items one place left. An index outside 0..count-1 does nothing.
    void removeAt(int32_t index) {
        if (index < 0 || index >= count) return;
        for (int32_t i = index; i + 1 < count; ++i) items[i] = std::move(items[i + 1]);
        --count;
        items[count] = T();
    }

    // Storage and capacity stay allocated.
    void clear() { count = 0; }

    // Index of the first item the predicate accepts (stored into *out when given), or -1.
    template <typename Pred>
    int32_t find(Pred&& predicate, T* out = nullptr) const {
        for (int32_t i = 0; i < count; ++i) {
            if (predicate(items[i])) {
                if (out) *out = items[i];
                return i;
            }
        }
        return -1;
    }

    // Appends every accepted item to `out` in index order (out is not cleared first);
    // returns how many were appended.
    template <typename Pred>
    int32_t findAll(Pred&& predicate, List& out) const {
        int32_t found = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (predicate(items[i])) {
                out.add(items[i]);
                ++found;
            }
        }
        return found;
    }

    // Calls fn on every item in index order, then empties the list (storage is kept).
    template <typename Fn>
    void removeAll(Fn&& fn) {
        for (int32_t i = 0; i < count; ++i) fn(items[i]);
        count = 0;
    }

    T& operator[](int32_t i) { return items[i]; }
    const T& operator[](int32_t i) const { return items[i]; }
    bool empty() const { return count == 0; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

private:
    void copyFrom(const List& other) {
        for (int32_t i = 0; i < other.count; ++i) items[i] = other.items[i];
        count = other.count;
    }
};
