// Level files: the whole loader, from the file's text to a reset level.
#include <cstdlib>
#include "level/Level.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Level level;
    if (level.initWithText(1, fuzzText(data, size))) {
        // What the rest of the game relies on once a level has loaded.
        if (level.moveCount < 0 || level.moveCount > 999 || level.bubbles.count > 2048) std::abort();
        for (const BubbleDesc& desc : level.bubbles) {
            if (desc.type > BUBBLE_TYPE_MAX || !isValidBubbleColor(desc.color)) std::abort();
        }
        level.reset();
    }
    return 0;
}
