#pragma once
#include <vector>

namespace eng {

class Ref;

// Holds one reference of each autoreleased object until `clear()`; the director drains the
// pool once at the end of every frame. Objects autoreleased while no pool was pushed go to a
// process-wide fallback pool, which tests may drain themselves.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object once. Objects autoreleased during the drain are released too.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

    // The innermost live pool (pools nest like a stack).
    static AutoreleasePool& current();

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
    bool _clearing = false;
    AutoreleasePool* _previous = nullptr;
};

}  // namespace eng
