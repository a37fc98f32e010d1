#pragma once
#include "Painter.h"

namespace assetgen {

// The play field's furniture: cannon barrel and base, baskets and lids, the top and bottom
// bars, the combo banner, the words banners, particle textures and the step-counter pips.
class PlayShapes {
public:
    static void registerShapes(ShapeTable& table, TextPainter& text);

private:
    static void barrel(const Recipe& r, Canvas& c);
    static void cannonBase(const Recipe& r, Canvas& c);
    static void basket(const Recipe& r, Canvas& c);
    static void lid(const Recipe& r, Canvas& c);
    static void bandBar(const Recipe& r, Canvas& c);
    static void softDot(const Recipe& r, Canvas& c);
    static void sparkle(const Recipe& r, Canvas& c);
    static void pips(const Recipe& r, Canvas& c);
};

}  // namespace assetgen
