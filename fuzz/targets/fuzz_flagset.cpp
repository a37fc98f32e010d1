// Stored flag sets: the video flags of 1080 levels and the 108-bit gift-box sets.
#include <cstdlib>
#include "data/FlagSetText.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzText(data, size);
    const std::bitset<1080> movies = parseFlags<1080>("ismoviewatchprop", text);
    parseFlags<108>("receivebox0", text);
    // A set that loaded is stored back as the same bits.
    if (movies.any() && parseFlags<1080>("ismoviewatchprop", movies.to_string()) != movies) std::abort();
    return 0;
}
