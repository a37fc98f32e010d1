// Sprite-frame atlas files (".plist" JSON).
#include <cstdlib>
#include "engine/sprites/SpriteFrameCache.h"
#include "targets/FuzzSupport.h"

// A frame that parsed as wellFormed must have a rect wider and taller than zero; aborting turns a
// breach into a crash that the fuzzer reports.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::SpriteFrameCache::Atlas atlas;
    std::string error;
    if (eng::SpriteFrameCache::parseAtlas(fuzzText(data, size), atlas, error)) {
        for (const auto& frame : atlas.frames) {
            if (frame.wellFormed && (frame.rect.size.width <= 0 || frame.rect.size.height <= 0)) std::abort();
        }
    }
    return 0;
}
