#pragma once
#include <cstdint>

// One cell of a level map, four bytes in this order: column, row (0 is the top row), the
// BubbleType and the BubbleColor.
struct BubbleDesc {
    int8_t col = 0;
    int8_t row = 0;
    uint8_t type = 0;
    uint8_t color = 0;

    // Reads one map cell "column_row_code" from the start of `cell`, each number read the way
    // atoi reads it; the cell ends at the first character after the third number. The bytes
    // are column % 256, row % 256, (code / 10) % 256 and code % 10. Returns false, leaving the
    // descriptor untouched, when the cell (up to the next '/' or the end) lacks one of its two
    // '_' separators.
    bool Parse(const char* cell);
};

static_assert(sizeof(BubbleDesc) == 4, "a map cell is four bytes");
