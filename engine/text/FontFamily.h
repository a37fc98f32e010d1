#pragma once

namespace eng {

// The script family the texts on screen are written in. A backend that draws text picks a
// face covering that family; glyphs a face lacks are looked for in the other families' faces.
enum class FontFamily : int {
    Latin = 0,
    Korean = 1,
    Japanese = 2,
    Chinese = 3,
};

}  // namespace eng
