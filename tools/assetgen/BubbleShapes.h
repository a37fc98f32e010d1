#pragma once
#include <string>

#include "Painter.h"

namespace assetgen {

// Bubbles and what looks like them: coloured balls with a white symbol per colour (so the
// colours can be told apart without seeing colour), aim dots, the glass bubble, fruits,
// round badges and plain text pictures.
class BubbleShapes {
public:
    static void registerShapes(ShapeTable& table, TextPainter& text);
    // The white symbol of a colour, `size` pixels across, centred on (cx, cy).
    static void drawMark(Canvas& canvas, const std::string& mark, float cx, float cy, float size, const Rgba& color);

private:
    static void bubble(const Recipe& r, Canvas& c);
    static void bigBubble(const Recipe& r, Canvas& c);
    static void dot(const Recipe& r, Canvas& c);
    static void glass(const Recipe& r, Canvas& c);
    static void fruit(const Recipe& r, Canvas& c);
};

}  // namespace assetgen
