/*
 * Draws the play field's pictures from filled primitives, placed mostly as fractions of the
 * recipe's width and height so that proportions hold at other sizes. Later fills lie over earlier
 * ones, so the order of calls is the layering, often a dark edge, then the body, then a highlight.
 * registerShapes enters the functions in the table under the names that recipes use.
 */
#include "PlayShapes.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

const Rgba kWhite{255, 255, 255, 255};

}  // namespace

void PlayShapes::barrel(const Recipe& r, Canvas& c) {
    // Points up: the game turns it about its base with 0 degrees straight up.
    const float w = float(r.width), h = float(r.height);
    // The dark shape spans 0.18 to 0.82 of the width and the body over it 0.24 to 0.76, which
    // leaves a rim of 6% on either side.
    c.fillRoundRect(w * 0.18f, 0, w * 0.64f, h, w * 0.2f, r.color.shade(0.6f));
    c.fillRoundRect(w * 0.24f, h * 0.02f, w * 0.52f, h * 0.96f, w * 0.16f, r.color);
    c.fillRoundRect(w * 0.3f, h * 0.06f, w * 0.1f, h * 0.8f, w * 0.05f, kWhite.withAlpha(90));
    c.fillRoundRect(w * 0.1f, 0, w * 0.8f, h * 0.14f, w * 0.07f, r.color2);
    c.fillRoundRect(w * 0.16f, h * 0.5f, w * 0.68f, h * 0.08f, w * 0.04f, r.color2.shade(0.8f));
}

void PlayShapes::cannonBase(const Recipe& r, Canvas& c) {
    const float w = float(r.width), h = float(r.height);
    c.fillEllipse(w / 2, h * 0.62f, w * 0.5f, h * 0.38f, r.color.shade(0.55f));
    c.fillEllipse(w / 2, h * 0.58f, w * 0.46f, h * 0.34f, r.color);
    c.fillEllipse(w / 2, h * 0.5f, w * 0.3f, h * 0.18f, r.color2);
    c.fillEllipse(w * 0.36f, h * 0.44f, w * 0.1f, h * 0.05f, kWhite.withAlpha(120));
}

void PlayShapes::basket(const Recipe& r, Canvas& c) {
    const float w = float(r.width), h = float(r.height);
    c.fillPolygon({{0, h * 0.15f}, {w, h * 0.15f}, {w * 0.86f, h}, {w * 0.14f, h}}, r.color.shade(0.6f));
    c.fillPolygon({{w * 0.04f, h * 0.2f}, {w * 0.96f, h * 0.2f}, {w * 0.83f, h * 0.96f}, {w * 0.17f, h * 0.96f}},
                  r.color);
    for (int i = 1; i < 4; ++i) {
        // Puts the three slats at 0.39, 0.58 and 0.77 of the height.
        const float y = h * (0.2f + 0.19f * i);
        c.line({w * 0.08f, y}, {w * 0.92f, y}, h * 0.03f, r.color.shade(0.75f));
    }
    c.fillRoundRect(0, h * 0.08f, w, h * 0.16f, h * 0.08f, r.color2);
}

void PlayShapes::lid(const Recipe& r, Canvas& c) {
    const float w = float(r.width), h = float(r.height);
    c.fillEllipse(w / 2, h * 0.6f, w * 0.5f, h * 0.38f, r.color.shade(0.6f));
    c.fillEllipse(w / 2, h * 0.55f, w * 0.47f, h * 0.33f, r.color);
    c.fillCircle(w / 2, h * 0.22f, h * 0.16f, r.color2);
}

void PlayShapes::bandBar(const Recipe& r, Canvas& c) {
    const float w = float(r.width), h = float(r.height);
    c.verticalGradient(r.color.shade(1.2f), r.color.shade(0.8f));
    // The strip sits at y 0 for kind "bottom" and along the opposite edge for any other kind,
    // including an empty one.
    c.fillRoundRect(0, r.kind == "bottom" ? 0 : h - h * 0.08f, w, h * 0.08f, 0, r.color2);
}

void PlayShapes::softDot(const Recipe& r, Canvas& c) {
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = std::min(r.width, r.height) / 2.0f;
    constexpr int kRings = 12;
    // The soft edge comes from overlap: each disc has alpha 255 / 12 = 21, the centre lies under
    // all 12 and the outermost ring under one. The colour's own alpha is replaced.
    for (int i = kRings; i >= 1; --i) c.fillCircle(cx, cy, rad * i / kRings, r.color.withAlpha(uint8_t(255 / kRings)));
}

void PlayShapes::sparkle(const Recipe& r, Canvas& c) {
    const float cx = r.width / 2.0f, cy = r.height / 2.0f, rad = std::min(r.width, r.height) / 2.0f;
    c.fillCircle(cx, cy, rad * 0.45f, r.color.withAlpha(70));
    c.fillStar(cx, cy, rad, rad * 0.22f, 4, r.color);
    c.fillCircle(cx, cy, rad * 0.18f, kWhite);
}

void PlayShapes::pips(const Recipe& r, Canvas& c) {
    // The weasel's step counter: `kind` of five pips lit, the fifth one red.
    const int lit = r.kind.empty() ? 0 : std::stoi(r.kind);
    const float w = float(r.width), h = float(r.height);
    c.fillRoundRect(0, h * 0.2f, w, h * 0.6f, h * 0.3f, Rgba{60, 45, 40, 230});
    for (int i = 0; i < 5; ++i) {
        // Centres fall at 0.14, 0.32, 0.50, 0.68 and 0.86 of the width, symmetric about the
        // middle.
        const float cx = w * (0.14f + 0.18f * i);
        const Rgba on = i == 4 ? Rgba{235, 60, 50, 255} : Rgba{250, 200, 40, 255};
        // Kind "3" lights indices 0 to 2; the red pip at index 4 needs 5 or more.
        c.fillCircle(cx, h / 2, h * 0.2f, i < lit ? on : Rgba{120, 110, 100, 255});
    }
}

void PlayShapes::registerShapes(ShapeTable& table, TextPainter& text) {
    // Entries with only a function leave ownLabel false, so Painter adds the caption if the recipe
    // has a label.
    table["barrel"] = {barrel};
    table["cannonbase"] = {cannonBase};
    table["basket"] = {basket};
    table["lid"] = {lid};
    table["bandbar"] = {bandBar};
    table["softdot"] = {softDot};
    table["sparkle"] = {sparkle};
    table["pips"] = {pips};
    // A lambda, because it needs the TextPainter, which a ShapeFunction is not passed. The closing
    // true sets ownLabel; without it Painter would draw the label a second time.
    table["words"] = {[&text](const Recipe& r, Canvas& c) {
                          const float w = float(r.width), h = float(r.height);
                          c.fillPolygon({{0, h * 0.3f}, {w * 0.08f, h * 0.2f}, {w * 0.92f, h * 0.2f}, {w, h * 0.3f},
                                         {w * 0.92f, h * 0.8f}, {w * 0.08f, h * 0.8f}},
                                        r.color2.withAlpha(200));
                          text.drawCentered(c, r.label, w / 2, h / 2, w * 0.86f, h * 0.5f, r.color,
                                            std::max(2, r.height / 20), Rgba{90, 30, 20, 255});
                      },
                      true};
}

}  // namespace assetgen
