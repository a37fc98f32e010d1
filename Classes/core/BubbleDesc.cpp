#include "core/BubbleDesc.h"
#include <climits>
#include <cstdlib>

namespace {

// atoi's reading without its undefined behaviour on overflow: the value saturates instead.
int readInt(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The next '_' of this cell, or null when the cell ends first.
const char* nextSeparator(const char* text) {
    for (const char* p = text; *p != '\0' && *p != '/'; ++p) {
        if (*p == '_') return p;
    }
    return nullptr;
}

}  // namespace

bool BubbleDesc::Parse(const char* cell) {
    const char* first = nextSeparator(cell);
    if (!first) return false;
    const char* second = nextSeparator(first + 1);
    if (!second) return false;
    int column = readInt(cell);
    int rowValue = readInt(first + 1);
    int code = readInt(second + 1);
    // Casting through the unsigned byte is the modulo-256 of the file format.
    col = static_cast<int8_t>(static_cast<uint8_t>(column));
    row = static_cast<int8_t>(static_cast<uint8_t>(rowValue));
    type = static_cast<uint8_t>(code / 10);
    color = static_cast<uint8_t>(code % 10);
    return true;
}
