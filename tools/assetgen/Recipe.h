#pragma once
#include <string>

#include "Rgba.h"

namespace assetgen {

// How one stand-in picture is drawn: a shape name from the painters' table, its pixel size,
// and the few knobs the shapes read (not every shape reads every field).
struct Recipe {
    std::string shape;
    int width = 64;
    int height = 64;
    Rgba color{200, 200, 200, 255};
    Rgba color2{255, 255, 255, 255};
    std::string mark;   // white symbol on bubbles: heart, triangle, star, diamond, cross
    std::string label;  // short text drawn on top, if any
    std::string kind;   // shape variant (which fruit, which flag, ...)
};

}  // namespace assetgen
