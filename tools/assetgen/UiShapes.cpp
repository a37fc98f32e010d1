/*
 * Paints interface pictures onto a Canvas from a Recipe that gives size, colours, kind and label.
 * registerShapes fills the ShapeTable with one painting function per shape name; those that write
 * a label capture the TextPainter by reference, so it must outlive the table's use. Shapes are
 * built back to front: a darker base first, then the body, then highlights and text, so the order
 * of the calls decides what stays visible. Almost all measures are fractions of the picture's
 * size, which lets one function serve different resolutions.
 */
#include "UiShapes.h"

#include <cmath>

#include "BubbleShapes.h"

namespace assetgen {

namespace {

const Rgba kWhite{255, 255, 255, 255};
const Rgba kInk{60, 40, 30, 255};
constexpr float kPi = 3.14159265f;

// Sizes taken from the shorter side keep round shapes inside the picture when it is not square.
float smallSide(const Recipe& r) { return float(std::min(r.width, r.height)); }

// Three horizontal bands, or a cross for the Nordic-looking ones: enough to tell nine
// languages apart next to their two-letter code.
void flagBands(Canvas& c, const std::string& kind, float w, float h) {
    struct Bands {
        const char* kind;
        Rgba a, b, d;
        bool vertical;
    };
    // a, b and d run left to right when `vertical` is set, otherwise top to bottom. Three equal
    // colours make a plain field for the emblem that is added after the bands.
    static const Bands kFlags[] = {
        {"en", {30, 60, 140, 255}, {200, 30, 45, 255}, {30, 60, 140, 255}, false},
        {"fr", {30, 70, 160, 255}, {250, 250, 250, 255}, {220, 40, 50, 255}, true},
        {"ge", {20, 20, 20, 255}, {210, 20, 20, 255}, {250, 200, 20, 255}, false},
        {"po", {20, 130, 60, 255}, {20, 130, 60, 255}, {220, 30, 40, 255}, true},
        {"sp", {200, 20, 30, 255}, {250, 200, 20, 255}, {200, 20, 30, 255}, false},
        {"it", {20, 140, 70, 255}, {250, 250, 250, 255}, {210, 40, 50, 255}, true},
        {"kr", {250, 250, 250, 255}, {250, 250, 250, 255}, {250, 250, 250, 255}, false},
        {"jp", {250, 250, 250, 255}, {250, 250, 250, 255}, {250, 250, 250, 255}, false},
        {"ch", {220, 30, 30, 255}, {220, 30, 30, 255}, {220, 30, 30, 255}, false},
    };
    for (const Bands& f : kFlags) {
        if (kind != f.kind) continue;
        const Rgba cols[3] = {f.a, f.b, f.d};
        for (int i = 0; i < 3; ++i) {
            if (f.vertical) {
                // Each band is one pixel wider than its third, so rounding leaves no gap between
                // neighbours. With w = 90 the bands start at 0, 30 and 60 and are 31 wide; the
                // next band covers the extra pixel.
                c.fillRoundRect(w * i / 3, 0, w / 3 + 1, h, 0, cols[i]);
            } else {
                c.fillRoundRect(0, h * i / 3, w, h / 3 + 1, 0, cols[i]);
            }
        }
        if (kind == "jp") c.fillCircle(w / 2, h / 2, h * 0.28f, Rgba{200, 20, 40, 255});
        if (kind == "kr") c.fillCircle(w / 2, h / 2, h * 0.26f, Rgba{30, 60, 150, 255});
        if (kind == "ch") c.fillStar(w * 0.22f, h * 0.3f, h * 0.2f, h * 0.08f, 5, Rgba{250, 220, 20, 255});
        if (kind == "en") c.fillCross(w / 2, h / 2, w * 2, h * 0.22f, kWhite);
        return;
    }
    // A kind that is not in the table still gets a plain grey field, so the label has something to
    // stand on.
    c.fillRoundRect(0, 0, w, h, 0, Rgba{150, 150, 150, 255});
}

}  // namespace

void UiShapes::drawCoin(Canvas& c, float cx, float cy, float r) {
    // The coin has its own fixed gold and takes no colour from the recipe. Shading moves each
    // channel on its own: shade(1.4) turns (245, 185, 30) into (249, 213, 120), a paler gold for
    // the star.
    const Rgba gold{245, 185, 30, 255};
    c.fillCircle(cx, cy, r, gold.shade(0.7f));
    c.fillCircle(cx, cy, r * 0.86f, gold);
    c.ring(cx, cy, r * 0.66f, r * 0.08f, gold.shade(0.75f));
    c.fillStar(cx, cy, r * 0.42f, r * 0.18f, 5, gold.shade(1.4f));
}

void UiShapes::drawJewel(Canvas& c, float cx, float cy, float r, const Rgba& color) {
    // The whole outline is filled first; the two lighter facets below reuse its corner points, so
    // they meet its edges exactly. What they leave uncovered at the left and right shows the base
    // colour as the darker side facets.
    c.fillPolygon({{cx - r * 0.55f, cy - r * 0.6f}, {cx + r * 0.55f, cy - r * 0.6f}, {cx + r, cy - r * 0.15f},
                   {cx, cy + r * 0.9f}, {cx - r, cy - r * 0.15f}},
                  color);
    c.fillPolygon({{cx - r * 0.55f, cy - r * 0.6f}, {cx + r * 0.55f, cy - r * 0.6f}, {cx + r * 0.35f, cy - r * 0.15f},
                   {cx - r * 0.35f, cy - r * 0.15f}},
                  color.shade(1.45f));
    c.fillTriangle({cx - r * 0.35f, cy - r * 0.15f}, {cx + r * 0.35f, cy - r * 0.15f}, {cx, cy + r * 0.9f},
                   color.shade(1.15f));
}

void UiShapes::drawStar(Canvas& c, float cx, float cy, float r, bool on) {
    // An unlit star is partly transparent. shade() keeps alpha, so its rim has the same 200, and
    // the highlight is left out.
    const Rgba fill = on ? Rgba{255, 205, 40, 255} : Rgba{120, 110, 100, 200};
    c.fillStar(cx, cy + r * 0.06f, r, r * 0.48f, 5, fill.shade(0.65f));
    c.fillStar(cx, cy + r * 0.06f, r * 0.82f, r * 0.38f, 5, fill);
    if (on) c.fillStar(cx - r * 0.1f, cy - r * 0.08f, r * 0.35f, r * 0.15f, 5, fill.shade(1.5f));
}

void UiShapes::panel(const Recipe& r, Canvas& c) {
    // The borders are fractions of each side separately, so they are wider along the longer side:
    // a 200 x 100 panel gets a dark rim of 4 pixels left and right but 2 at top and bottom, with a
    // corner radius of 12. The innermost field uses the second colour.
    const float w = float(r.width), h = float(r.height), rad = smallSide(r) * 0.12f;
    c.fillRoundRect(0, 0, w, h, rad, r.color.shade(0.6f));
    c.fillRoundRect(w * 0.02f, h * 0.02f, w * 0.96f, h * 0.96f, rad * 0.85f, r.color);
    c.fillRoundRect(w * 0.05f, h * 0.05f, w * 0.9f, h * 0.9f, rad * 0.7f, r.color2);
}

void UiShapes::bar(const Recipe& r, Canvas& c) {
    // Insets and radii come from the height alone, so the ends stay round at different lengths. At
    // h = 50 the inner bar is inset by 6 on each side, 38 high, with a radius of 19, half its
    // height.
    const float w = float(r.width), h = float(r.height);
    c.fillRoundRect(0, 0, w, h, h / 2, r.color.shade(0.6f));
    c.fillRoundRect(h * 0.12f, h * 0.12f, w - h * 0.24f, h * 0.76f, h * 0.38f, r.color);
    c.fillRoundRect(h * 0.3f, h * 0.2f, w - h * 0.6f, h * 0.2f, h * 0.1f, kWhite.withAlpha(90));
}

void UiShapes::thumb(const Recipe& r, Canvas& c) {
    // The radius stops one pixel short of the shorter side's half, which leaves room for the soft
    // edge.
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = smallSide(r) / 2 - 1;
    c.shadedBall(cx, cy, rad, r.color);
    c.ring(cx, cy, rad, rad * 0.12f, kWhite);
}

void UiShapes::background(const Recipe& r, Canvas& c) {
    c.verticalGradient(r.color, r.color2);
    // Soft light discs give the gradient some depth without drawing attention.
    const float w = float(r.width), h = float(r.height);
    // Each row is x as a share of the width, y as a share of the height, and the radius as a share
    // of the width. In a 100 x 200 picture the first disc sits at (20, 30) with radius 12.
    const float spots[][3] = {{0.2f, 0.15f, 0.12f}, {0.8f, 0.3f, 0.18f}, {0.35f, 0.55f, 0.1f},
                              {0.7f, 0.75f, 0.14f}, {0.15f, 0.88f, 0.16f}};
    for (const auto& s : spots) c.fillCircle(w * s[0], h * s[1], w * s[2], kWhite.withAlpha(28));
}

void UiShapes::symbol(const Recipe& r, Canvas& c) {
    // Everything below is placed from the centre in units of `s`, so a symbol keeps its
    // proportions in a picture that is not square. A kind that matches no branch draws nothing and
    // leaves the canvas as it was.
    const float w = float(r.width), h = float(r.height), cx = w / 2, cy = h / 2, s = smallSide(r);
    if (r.kind == "coin") {
        drawCoin(c, cx, cy, s / 2 - 1);
    } else if (r.kind == "jewel") {
        drawJewel(c, cx, cy, s / 2 - 1, r.color);
    } else if (r.kind == "heart") {
        // The larger dark heart shows around the smaller one as a rim.
        c.fillHeart(cx, cy + s * 0.02f, s * 0.98f, r.color.shade(0.6f));
        c.fillHeart(cx, cy, s * 0.86f, r.color);
        c.fillEllipse(cx - s * 0.2f, cy - s * 0.18f, s * 0.1f, s * 0.07f, kWhite.withAlpha(170));
    } else if (r.kind == "star_on" || r.kind == "star_off") {
        drawStar(c, cx, cy, s / 2 - 1, r.kind == "star_on");
    } else if (r.kind == "close") {
        c.shadedBall(cx, cy, s / 2 - 1, r.color);
        // The two bars of the cross mirror each other: the second has the same y values with the x
        // offsets negated.
        c.fillPolygon({{cx - s * 0.24f, cy - s * 0.16f}, {cx - s * 0.16f, cy - s * 0.24f}, {cx + s * 0.24f, cy + s * 0.16f},
                       {cx + s * 0.16f, cy + s * 0.24f}},
                      kWhite);
        c.fillPolygon({{cx + s * 0.24f, cy - s * 0.16f}, {cx + s * 0.16f, cy - s * 0.24f}, {cx - s * 0.24f, cy + s * 0.16f},
                       {cx - s * 0.16f, cy + s * 0.24f}},
                      kWhite);
    } else if (r.kind == "hand") {
        // A hand pointing down with its forefinger: the tutorial's "press here".
        const Rgba edge = r.color.shade(0.55f);
        c.fillRoundRect(cx - s * 0.1f, cy - s * 0.02f, s * 0.2f, s * 0.48f, s * 0.1f, edge);
        c.fillRoundRect(cx - s * 0.075f, cy, s * 0.15f, s * 0.44f, s * 0.075f, r.color);
        // The back of the hand comes after the finger and overlaps its top, from cy - 0.02 s to cy
        // + 0.06 s, which hides the finger's rounded upper end.
        c.fillRoundRect(cx - s * 0.32f, cy - s * 0.46f, s * 0.64f, s * 0.52f, s * 0.16f, edge);
        c.fillRoundRect(cx - s * 0.29f, cy - s * 0.43f, s * 0.58f, s * 0.46f, s * 0.14f, r.color);
        c.fillEllipse(cx - s * 0.12f, cy - s * 0.3f, s * 0.1f, s * 0.06f, kWhite.withAlpha(150));
    } else if (r.kind == "lock") {
        // The shackle is a full ring. The body that follows starts just below the ring's centre
        // and covers its lower half, leaving an arch.
        c.ring(cx, cy - s * 0.12f, s * 0.24f, s * 0.08f, r.color.shade(0.7f));
        c.fillRoundRect(cx - s * 0.34f, cy - s * 0.1f, s * 0.68f, s * 0.5f, s * 0.08f, r.color);
        c.fillCircle(cx, cy + s * 0.1f, s * 0.07f, kInk);
        c.fillRoundRect(cx - s * 0.03f, cy + s * 0.1f, s * 0.06f, s * 0.16f, s * 0.02f, kInk);
    } else if (r.kind == "tick") {
        // Both strokes share the corner point, so the tick has no gap at its bend.
        c.line({cx - s * 0.32f, cy}, {cx - s * 0.08f, cy + s * 0.26f}, s * 0.16f, r.color);
        c.line({cx - s * 0.08f, cy + s * 0.26f}, {cx + s * 0.36f, cy - s * 0.3f}, s * 0.16f, r.color);
    } else if (r.kind == "plus") {
        c.shadedBall(cx, cy, s / 2 - 1, r.color);
        c.fillCross(cx, cy, s * 0.56f, s * 0.16f, kWhite);
    } else if (r.kind == "infinite") {
        c.fillHeart(cx, cy, s * 0.96f, r.color);
        // The ring centres are 0.28 s apart while each radius is 0.15 s, so the rings overlap in
        // the middle and read as a lying eight.
        c.ring(cx - s * 0.14f, cy - s * 0.04f, s * 0.15f, s * 0.06f, kWhite);
        c.ring(cx + s * 0.14f, cy - s * 0.04f, s * 0.15f, s * 0.06f, kWhite);
    }
}

void UiShapes::wheel(const Recipe& r, Canvas& c) {
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = smallSide(r) / 2 - 2;
    c.fillCircle(cx, cy, rad, r.color.shade(0.6f));
    // The count has to stay even: colours alternate, so with an odd number the last and first
    // segments would share one.
    constexpr int kSegments = 8;
    for (int i = 0; i < kSegments; ++i) {
        // Angles grow clockwise because y points down, and the quarter turn taken off puts the
        // first edge at the top. Segment 0 runs from -90 to -45 degrees.
        const float a0 = 2 * kPi * i / kSegments - kPi / 2, a1 = 2 * kPi * (i + 1) / kSegments - kPi / 2;
        std::vector<Point> slice{{cx, cy}};
        // Nine points in steps of 5.625 degrees approximate the arc; together with the centre they
        // close the slice.
        for (int k = 0; k <= 8; ++k) {
            const float a = a0 + (a1 - a0) * k / 8;
            slice.push_back({cx + std::cos(a) * rad * 0.9f, cy + std::sin(a) * rad * 0.9f});
        }
        c.fillPolygon(slice, i % 2 ? r.color : r.color2);
    }
    // The studs sit 22.5 degrees apart, so every second one marks a border between segments. At
    // 0.95 of the radius they lie in the dark rim, which the slices leave free beyond 0.9.
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * kPi * i / 16;
        c.fillCircle(cx + std::cos(a) * rad * 0.95f, cy + std::sin(a) * rad * 0.95f, rad * 0.025f, kWhite);
    }
    c.shadedBall(cx, cy, rad * 0.14f, Rgba{245, 185, 30, 255});
}

void UiShapes::registerShapes(ShapeTable& table, TextPainter& text) {
    // Assigning by name replaces an entry already in the table. The entries that draw text also
    // set the second field to true.
    table["panel"] = {panel};
    table["bar"] = {bar};
    table["thumb"] = {thumb};
    table["background"] = {background};
    table["symbol"] = {symbol};
    table["wheel"] = {wheel};
    table["button"] = {[&text](const Recipe& r, Canvas& c) {
                           const float w = float(r.width), h = float(r.height);
                           // The dark shape reaches the bottom while the face ends at 0.88 h, so a
                           // strip of 0.12 h shows beneath as the button's thickness. The label is
                           // centred at 0.44 h, the middle of the face rather than of the picture.
                           c.fillRoundRect(0, h * 0.06f, w, h * 0.94f, h * 0.3f, r.color.shade(0.55f));
                           c.fillRoundRect(0, 0, w, h * 0.88f, h * 0.3f, r.color);
                           c.fillRoundRect(w * 0.06f, h * 0.08f, w * 0.88f, h * 0.3f, h * 0.15f,
                                           kWhite.withAlpha(80));
                           text.drawCentered(c, r.label, w / 2, h * 0.44f, w * 0.85f, h * 0.55f, r.color2,
                                             std::max(1, r.height / 24), r.color.shade(0.4f));
                       },
                       true};
    table["icon"] = {[&text](const Recipe& r, Canvas& c) {
                         const float w = float(r.width), h = float(r.height);
                         c.fillRoundRect(0, 0, w, h, smallSide(r) * 0.22f, r.color.shade(0.6f));
                         c.fillRoundRect(w * 0.05f, h * 0.05f, w * 0.9f, h * 0.9f, smallSide(r) * 0.18f, r.color);
                         if (!r.mark.empty()) {
                             BubbleShapes::drawMark(c, r.mark, w / 2, h * 0.42f, smallSide(r) * 0.42f, r.color2);
                         }
                         // With a mark the label becomes a low caption under it; without one it
                         // takes the middle at nearly twice the height.
                         const float textY = r.mark.empty() ? h * 0.5f : h * 0.78f;
                         const float textH = r.mark.empty() ? h * 0.5f : h * 0.26f;
                         text.drawCentered(c, r.label, w / 2, textY, w * 0.86f, textH, r.color2,
                                           std::max(1, r.height / 30), r.color.shade(0.35f));
                     },
                     true};
    table["flag"] = {[&text](const Recipe& r, Canvas& c) {
                         const float w = float(r.width), h = float(r.height);
                         flagBands(c, r.kind, w, h);
                         // White text would vanish on the white bands, so the dark two-pixel
                         // outline is what keeps it legible.
                         text.drawCentered(c, r.label, w / 2, h / 2, w * 0.7f, h * 0.5f, kWhite, 2, kInk);
                     },
                     true};
    table["cloud"] = {[&text](const Recipe& r, Canvas& c) {
                          const float w = float(r.width), h = float(r.height);
                          const float puffs[][3] = {{0.2f, 0.6f, 0.18f}, {0.38f, 0.42f, 0.22f}, {0.6f, 0.4f, 0.24f},
                                                    {0.8f, 0.58f, 0.18f}, {0.5f, 0.65f, 0.22f}};
                          // The puffs share one colour, so where they overlap an opaque colour
                          // merges into a single outline. Their radii follow the width, their
                          // heights the picture's height.
                          for (const auto& p : puffs) c.fillCircle(w * p[0], h * p[1], w * p[2], r.color);
                          text.drawCentered(c, r.label, w / 2, h * 0.55f, w * 0.6f, h * 0.2f, kInk.shade(1.3f));
                      },
                      true};
}

}  // namespace assetgen
