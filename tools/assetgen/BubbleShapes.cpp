/*
 * Draws the pictures of bubbles, dots, glass balls, fruit and lettering from a recipe's size,
 * colours, mark, kind and label. registerShapes fills a table from shape name to drawing function,
 * through which the drawing code is reached. Positions and sizes are fractions of the canvas or of
 * a radius, so one function serves every picture size. Later calls paint over earlier ones, so the
 * order inside each function matters.
 */
#include "BubbleShapes.h"

#include <cmath>

namespace assetgen {

namespace {

const Rgba kWhite{255, 255, 255, 255};

// The shorter side decides, and one pixel is left free around the ball: 64 by 80 gives 64 / 2 - 1
// = 31.
float radiusOf(const Recipe& r) { return std::min(r.width, r.height) / 2.0f - 1.0f; }

}  // namespace

// `size` is the nominal full extent of the mark around its centre, and h is half of it. The
// factors on h differ from mark to mark, so the outlines do not all fill the same box. A name that
// matches no branch, the empty one included, draws nothing.
void BubbleShapes::drawMark(Canvas& c, const std::string& mark, float cx, float cy, float size, const Rgba& color) {
    const float h = size / 2;
    if (mark == "heart") {
        c.fillHeart(cx, cy, size, color);
    } else if (mark == "triangle") {
        // y grows downwards, so cy - h is the tip and the base lies at cy + 0.8h.
        c.fillTriangle({cx, cy - h}, {cx + h * 1.05f, cy + h * 0.8f}, {cx - h * 1.05f, cy + h * 0.8f}, color);
    } else if (mark == "star") {
        c.fillStar(cx, cy + h * 0.08f, h * 1.1f, h * 0.45f, 5, color);
    } else if (mark == "diamond") {
        c.fillPolygon({{cx, cy - h}, {cx + h * 0.8f, cy}, {cx, cy + h}, {cx - h * 0.8f, cy}}, color);
    } else if (mark == "cross") {
        c.fillCross(cx, cy, size, size * 0.34f, color);
    } else if (mark == "square") {
        c.fillRoundRect(cx - h * 0.8f, cy - h * 0.8f, h * 1.6f, h * 1.6f, h * 0.2f, color);
    } else if (mark == "circle") {
        // Drawn as a ring and not a disc, so the ball's colour shows through the middle.
        c.ring(cx, cy, h * 0.85f, h * 0.35f, color);
    }
}

void BubbleShapes::bubble(const Recipe& r, Canvas& c) {
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = radiusOf(r);
    c.shadedBall(cx, cy, rad, r.color);
    // A dark copy one step down-right keeps the white symbol readable on the bright yellow.
    const float size = rad * 0.92f;
    // The dark copy has to come first, or it would cover the white mark. With a radius of 50 it
    // sits 2.5 to the right and 4 down, against 1.5 down for the white one.
    drawMark(c, r.mark, cx + rad * 0.05f, cy + rad * 0.08f, size, r.color.shade(0.4f).withAlpha(170));
    drawMark(c, r.mark, cx, cy + rad * 0.03f, size, kWhite);
}

void BubbleShapes::bigBubble(const Recipe& r, Canvas& c) {
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = radiusOf(r);
    c.shadedBall(cx, cy, rad, r.color);
    c.ring(cx, cy, rad * 0.8f, rad * 0.05f, kWhite.withAlpha(200));
    c.ring(cx, cy, rad * 0.7f, rad * 0.03f, kWhite.withAlpha(140));
    // The mark is 0.7 of the radius across, so it reaches about 0.35 from the centre and stays
    // well within the inner ring at 0.7.
    drawMark(c, r.mark, cx + rad * 0.04f, cy + rad * 0.06f, rad * 0.7f, r.color.shade(0.4f).withAlpha(170));
    drawMark(c, r.mark, cx, cy + rad * 0.02f, rad * 0.7f, kWhite);
}

void BubbleShapes::dot(const Recipe& r, Canvas& c) {
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = radiusOf(r);
    // Without a mark the recipe's colour is ignored: the dot is a nearly opaque white disc with a
    // grey edge. The edge is at least 1 thick, a limit that takes effect for radii below 5.
    if (r.mark.empty()) {
        c.fillCircle(cx, cy, rad, kWhite.withAlpha(220));
        c.ring(cx, cy, rad, std::max(1.0f, rad * 0.2f), Rgba{90, 90, 90, 200});
        return;
    }
    c.fillCircle(cx, cy, rad, r.color.shade(0.55f));
    // The smaller disc covers all but the outer 14% of the darker one, which is left as a rim.
    c.fillCircle(cx, cy, rad * 0.86f, r.color);
    drawMark(c, r.mark, cx, cy, rad * 1.15f, kWhite);
}

void BubbleShapes::glass(const Recipe& r, Canvas& c) {
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = radiusOf(r);
    // The body has an alpha of 70 out of 255, so what lies behind the glass stays visible; the
    // stronger ring and the two highlights give it its outline.
    c.fillCircle(cx, cy, rad, r.color.withAlpha(70));
    c.ring(cx, cy, rad, rad * 0.08f, r.color.shade(0.8f).withAlpha(200));
    c.fillEllipse(cx - rad * 0.38f, cy - rad * 0.48f, rad * 0.3f, rad * 0.17f, kWhite.withAlpha(200));
    c.fillCircle(cx + rad * 0.45f, cy + rad * 0.4f, rad * 0.08f, kWhite.withAlpha(160));
}

void BubbleShapes::fruit(const Recipe& r, Canvas& c) {
    // Positions here are fractions of width and height separately, so a picture that is not square
    // stretches the fruit.
    const float w = float(r.width), h = float(r.height), cx = w / 2, cy = h / 2;
    const Rgba leafGreen{60, 160, 50, 255};
    if (r.kind == "strawberry") {
        // The triangle gives the pointed body, and the two circles over its upper corners round
        // the shoulders.
        c.fillPolygon({{w * 0.12f, h * 0.32f}, {w * 0.88f, h * 0.32f}, {w * 0.5f, h * 0.95f}}, r.color);
        c.fillCircle(w * 0.3f, h * 0.36f, w * 0.2f, r.color);
        c.fillCircle(w * 0.7f, h * 0.36f, w * 0.2f, r.color);
        // Seeds 0 to 3 form the upper row, at 0.32, 0.44, 0.56 and 0.68 of the width. From 4 on, i
        // % 4 starts the columns again for the lower row, moved left by 0.06, half a step.
        for (int i = 0; i < 7; ++i) {
            const float sx = w * (0.32f + 0.12f * (i % 4)) - (i >= 4 ? w * 0.06f : 0);
            const float sy = h * (i >= 4 ? 0.6f : 0.44f);
            c.fillEllipse(sx, sy, w * 0.025f, h * 0.04f, Rgba{255, 240, 150, 255});
        }
        c.fillStar(cx, h * 0.2f, w * 0.22f, w * 0.08f, 5, leafGreen);
    } else if (r.kind == "apple") {
        // The two circles overlap in the middle, from 0.32 to 0.68 of the width, and together span
        // 0.04 to 0.96.
        c.fillCircle(w * 0.36f, h * 0.56f, w * 0.32f, r.color);
        c.fillCircle(w * 0.64f, h * 0.56f, w * 0.32f, r.color);
        c.fillEllipse(w * 0.34f, h * 0.46f, w * 0.1f, h * 0.14f, Rgba{255, 255, 255, 110});
        c.line({cx, h * 0.3f}, {cx + w * 0.04f, h * 0.1f}, w * 0.06f, Rgba{110, 70, 30, 255});
        c.fillEllipse(cx + w * 0.16f, h * 0.16f, w * 0.13f, h * 0.06f, leafGreen);
    } else if (r.kind == "lemon") {
        // The six-sided shape supplies the pointed ends at 0.04 and 0.96 of the width; the ellipse
        // over it spans 0.12 to 0.88 and rounds the body between them.
        c.fillPolygon({{w * 0.04f, cy}, {w * 0.2f, h * 0.3f}, {w * 0.8f, h * 0.3f}, {w * 0.96f, cy},
                       {w * 0.8f, h * 0.7f}, {w * 0.2f, h * 0.7f}},
                      r.color);
        c.fillEllipse(cx, cy, w * 0.38f, h * 0.3f, r.color);
        c.fillEllipse(w * 0.38f, h * 0.4f, w * 0.12f, h * 0.06f, Rgba{255, 255, 255, 130});
    } else if (r.kind == "blueberry") {
        c.shadedBall(cx, h * 0.55f, w * 0.4f, r.color);
        c.fillStar(cx, h * 0.3f, w * 0.14f, w * 0.06f, 5, r.color.shade(0.4f));
    } else {  // dragon fruit
        c.fillEllipse(cx, h * 0.55f, w * 0.36f, h * 0.4f, r.color);
        for (int i = 0; i < 6; ++i) {
            // The angles run from 0.2 to 1.8 pi in steps of 0.32 pi, which places six leaves
            // around the body and leaves a wider gap at the right, around angle 0.
            const float a = 3.14159f * (0.2f + 0.32f * i);
            const float px = cx + std::cos(a) * w * 0.34f, py = h * 0.55f + std::sin(a) * h * 0.36f;
            c.fillTriangle({px, py - h * 0.1f}, {px + w * 0.1f, py + h * 0.02f}, {px - w * 0.04f, py + h * 0.04f},
                           leafGreen);
        }
        c.fillTriangle({cx, h * 0.02f}, {cx + w * 0.1f, h * 0.2f}, {cx - w * 0.1f, h * 0.2f}, leafGreen);
    }
}

// The badge and text entries capture the painter by reference, so `text` must outlive the table.
// Those two, the ones that draw lettering, are also the ones that set the entry's second field to
// true.
void BubbleShapes::registerShapes(ShapeTable& table, TextPainter& text) {
    table["bubble"] = {bubble};
    table["bigbubble"] = {bigBubble};
    table["dot"] = {dot};
    table["glass"] = {glass};
    table["fruit"] = {fruit};
    table["badge"] = {[&text](const Recipe& r, Canvas& c) {
                          const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = radiusOf(r);
                          c.shadedBall(cx, cy, rad, r.color);
                          c.ring(cx, cy, rad * 0.9f, rad * 0.06f, kWhite.withAlpha(200));
                          // The label gets a box 1.5 by 0.9 radii, inside the ring. The height is
                          // divided as an integer, so max is needed for small badges: 20 / 30
                          // gives 0, raised to 1, while 90 / 30 gives 3.
                          text.drawCentered(c, r.label, cx, cy, rad * 1.5f, rad * 0.9f, r.color2,
                                            std::max(1, r.height / 30), r.color.shade(0.35f));
                      },
                      true};
    table["text"] = {[&text](const Recipe& r, Canvas& c) {
                         // Here the label fills nearly the whole picture, and the integer division
                         // has a floor of 2: a height of 24 gives 1, raised to 2, and 64 gives 4.
                         text.drawCentered(c, r.label, r.width / 2.0f, r.height / 2.0f, r.width * 0.96f,
                                           r.height * 0.8f, r.color, std::max(2, r.height / 16), r.color2);
                     },
                     true};
}

}  // namespace assetgen
