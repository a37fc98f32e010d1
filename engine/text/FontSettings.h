#pragma once
#include "engine/text/FontFamily.h"

namespace eng {

// The family of faces text is drawn with, set by the game when its language is chosen and
// read by the text backend at every draw. Main thread only.
class FontSettings {
public:
    static void setFamily(FontFamily family) { _family = family; }
    static FontFamily getFamily() { return _family; }

private:
    static FontFamily _family;
};

}  // namespace eng
