#pragma once
#include <cstdint>
#include "engine/files/FileUtils.h"

namespace eng {

// A table of what was read from files by name, kept for the whole process and emptied whenever
// FileUtils forgets its lookups (new search paths, a file written through it, another
// instance): until then a name resolves to the same file, so what was read from it still holds.
template <typename Table>
class LookupBoundCache {
public:
    Table& get() {
        const std::uint64_t current = FileUtils::getInstance()->lookupGeneration();
        if (current != _generation) {
            _table.clear();
            _generation = current;
        }
        return _table;
    }

private:
    std::uint64_t _generation = 0;
    Table _table;
};

}  // namespace eng
