#include "engine/base/AutoreleasePool.h"
#include <algorithm>
#include "engine/base/Ref.h"

namespace eng {

namespace {
AutoreleasePool* gTop = nullptr;
}

AutoreleasePool::AutoreleasePool() : _previous(gTop) { gTop = this; }

AutoreleasePool::~AutoreleasePool() {
    clear();
    gTop = _previous;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool& AutoreleasePool::current() {
    if (!gTop) {
        // Never destroyed: objects may be autoreleased from static destructors at exit.
        static AutoreleasePool* fallback = new AutoreleasePool();
        return *fallback;
    }
    return *gTop;
}

}  // namespace eng
