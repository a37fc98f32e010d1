// Skeleton files: the input is the skeleton's JSON; when it holds a NUL byte, what comes
// before it is the atlas text and what follows is the JSON.
#include "engine/animation/SkeletonData.h"
#include "engine/base/AutoreleasePool.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzzText(data, size);
    std::string atlas = "EFFECT/fuzz.png\nsize: 64,64\n";
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        atlas = text.substr(0, nul);
        text = text.substr(nul + 1);
    }
    eng::SkeletonData::createWithText("EFFECT/fuzz.json", text, atlas);
    eng::AutoreleasePool::current().clear();
    return 0;
}
