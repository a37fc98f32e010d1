#pragma once
#include <string>
#include <unordered_map>
#include "engine/base/Color.h"

namespace eng {

// What a bitmap font file (".fnt" JSON) gives a label: its size, colour and outline.
struct BitmapFontLook {
    float size = 0.0f;
    Color4B color = Color4B::WHITE;
    int outlineSize = 0;
    Color4B outlineColor = Color4B::BLACK;
};

// Bitmap font looks by file name. Every floating score is a label of the same font: the file
// is read and parsed once per Director (which owns the cache) instead of once per label.
class BitmapFontCache {
public:
    // The look of `fntFile`, read on its first use; null, with one log line, when the file is
    // missing or malformed. Failures are not kept, so a font that shows up later still loads.
    const BitmapFontLook* load(const std::string& fntFile);

    // Reads and checks one font file, outside any cache; false with one log line.
    static bool read(const std::string& fntFile, BitmapFontLook& look);

private:
    std::unordered_map<std::string, BitmapFontLook> _looks;
};

}  // namespace eng
