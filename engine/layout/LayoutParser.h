#pragma once
#include <string>
#include "engine/layout/LayoutData.h"

namespace eng {

// Turns the JSON text of a layout file into its definition. Pure: no files, no nodes.
class LayoutParser {
public:
    // False with `error` naming the first fault (and where it is) when the text is not a valid
    // layout; `out` is then unspecified.
    static bool parse(const std::string& json, LayoutFile& out, std::string& error);
};

}  // namespace eng
