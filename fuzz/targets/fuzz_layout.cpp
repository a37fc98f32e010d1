// Layout files (".csb"): the parser that turns a file's text into its node definitions.
#include "engine/layout/LayoutParser.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LayoutFile layout;
    std::string error;
    eng::LayoutParser::parse(fuzzText(data, size), layout, error);
    return 0;
}
