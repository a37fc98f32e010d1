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

// The two lists trade storage back and forth, so a frame's drain allocates nothing once both
// have grown. A release that autoreleases appends to the emptied list the loop takes next; a
// clear from inside a release leaves the work to the drain already under way.
void AutoreleasePool::clear() {
    if (_clearing) return;
    _clearing = true;
    while (!_objects.empty()) {
        _draining.swap(_objects);
        for (Ref* object : _draining) object->release();
        _draining.clear();
    }
    _clearing = false;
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
