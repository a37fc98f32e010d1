// Text tables ("new/texts/Localization_XX.json").
#include "data/Localization.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Nothing is checked afterwards: an input fails only by crashing or hanging the call.
    Localization::checkTableText("new/texts/Localization_EN.json", fuzzText(data, size));
    return 0;
}
