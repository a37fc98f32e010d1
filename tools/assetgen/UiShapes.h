#pragma once
#include "Painter.h"

namespace assetgen {

// Interface pictures: panels, buttons, bars, slider parts, stars, coins, jewels, hearts,
// close / lock / tick / plus symbols, language flags, backgrounds and labelled icons.
class UiShapes {
public:
    static void registerShapes(ShapeTable& table, TextPainter& text);

    static void drawCoin(Canvas& c, float cx, float cy, float r);
    static void drawJewel(Canvas& c, float cx, float cy, float r, const Rgba& color);
    static void drawStar(Canvas& c, float cx, float cy, float r, bool on);

private:
    static void panel(const Recipe& r, Canvas& c);
    static void bar(const Recipe& r, Canvas& c);
    static void thumb(const Recipe& r, Canvas& c);
    static void background(const Recipe& r, Canvas& c);
    static void symbol(const Recipe& r, Canvas& c);
    static void wheel(const Recipe& r, Canvas& c);
};

}  // namespace assetgen
