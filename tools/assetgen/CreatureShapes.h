#pragma once
#include "Painter.h"

namespace assetgen {

// Characters and special bubbles: birds, the parrot, the pig, the weasel, the chomper, the
// frog and chameleon, rocks, bombs, rockets, the waterwheel, the mystery box, the clover,
// the straw cage, snails, slime, mud, rainbows, lightning, the brush and the gift box.
// Each is a few primitives chosen to be recognisable at bubble size.
class CreatureShapes {
public:
    static void registerShapes(ShapeTable& table, TextPainter& text);

private:
    static void bird(const Recipe& r, Canvas& c);
    static void parrot(const Recipe& r, Canvas& c);
    static void pig(const Recipe& r, Canvas& c);
    static void weasel(const Recipe& r, Canvas& c);
    static void chomper(const Recipe& r, Canvas& c);
    static void frog(const Recipe& r, Canvas& c);
    static void chameleon(const Recipe& r, Canvas& c);
    static void rock(const Recipe& r, Canvas& c);
    static void bomb(const Recipe& r, Canvas& c);
    static void rocket(const Recipe& r, Canvas& c);
    static void waterwheel(const Recipe& r, Canvas& c);
    static void box(const Recipe& r, Canvas& c);
    static void clover(const Recipe& r, Canvas& c);
    static void tornado(const Recipe& r, Canvas& c);
    static void cage(const Recipe& r, Canvas& c);
    static void snail(const Recipe& r, Canvas& c);
    static void slime(const Recipe& r, Canvas& c);
    static void mud(const Recipe& r, Canvas& c);
    static void rainbow(const Recipe& r, Canvas& c);
    static void lightning(const Recipe& r, Canvas& c);
    static void brush(const Recipe& r, Canvas& c);
    static void giftBox(const Recipe& r, Canvas& c);
    static void feather(const Recipe& r, Canvas& c);
};

}  // namespace assetgen
