/*
 * Draws small creatures, obstacles and items out of the canvas's circles, ellipses, polygons and
 * lines. registerShapes files each drawing function under a text key, and each function takes a
 * recipe for the size and colours and a canvas to paint on. Measures are mostly fractions of the
 * image, so a picture scales with its recipe. Parts are painted from back to front, so changing
 * the order of calls changes what is hidden. Three of the functions also look at the recipe's kind
 * to choose a variant.
 */
#include "CreatureShapes.h"

#include <cmath>

namespace assetgen {

namespace {

const Rgba kWhite{255, 255, 255, 255};
const Rgba kInk{40, 30, 30, 255};
constexpr float kPi = 3.14159265f;

// Shared measurements for the drawings: round parts scale with s so they stay round, while
// stretched parts use w and h.
struct Box {
    float w, h, cx, cy, s;  // size, centre and the smaller side
};

// A 40 x 60 recipe gives the centre (20, 30) and s = 40.
Box boxOf(const Recipe& r) {
    const float w = float(r.width), h = float(r.height);
    return {w, h, w / 2, h / 2, std::min(w, h)};
}

// The pupil is shifted right and down and the glint right and up, both relative to r, so a pair of
// eyes looks the same way. With r = 10 the pupil has radius 5.5 at (+2, +1), and the glint, radius
// 1.8 at (+3.5, -1.5), stays inside it.
void eye(Canvas& c, float x, float y, float r) {
    c.fillCircle(x, y, r, kWhite);
    c.fillCircle(x + r * 0.2f, y + r * 0.1f, r * 0.55f, kInk);
    c.fillCircle(x + r * 0.35f, y - r * 0.15f, r * 0.18f, kWhite);
}

// Meant to go over a finished creature: the fill is translucent enough (alpha 70) to leave it
// visible. The radius keeps one pixel free at the edge for smoothing.
void glassBubble(Canvas& c, const Box& b) {
    c.fillCircle(b.cx, b.cy, b.s / 2 - 1, Rgba{190, 230, 255, 70});
    c.ring(b.cx, b.cy, b.s / 2 - 1, b.s * 0.04f, Rgba{200, 235, 255, 220});
    c.fillEllipse(b.cx - b.s * 0.19f, b.cy - b.s * 0.24f, b.s * 0.15f, b.s * 0.08f, kWhite.withAlpha(200));
}

}  // namespace

void CreatureShapes::bird(const Recipe& r, Canvas& c) {
    // kind "bubble": a chick trapped in a glass bubble; otherwise the bird alone.
    const Box b = boxOf(r);
    // The smaller factor leaves room for the glass: at 100 pixels the body has radius 34 and the
    // bubble 49, so even the tuft, about 40 from the centre, stays inside.
    const float k = r.kind == "bubble" ? 0.34f : 0.44f;
    const float rad = b.s * k;
    // The darker disc sits slightly lower than the body, which leaves a shadow mainly along the
    // underside.
    c.fillCircle(b.cx, b.cy + rad * 0.1f, rad, r.color.shade(0.8f));
    c.fillCircle(b.cx, b.cy, rad * 0.95f, r.color);
    c.fillEllipse(b.cx + rad * 0.55f, b.cy + rad * 0.25f, rad * 0.35f, rad * 0.22f, r.color.shade(0.75f));
    c.fillTriangle({b.cx - rad * 0.15f, b.cy + rad * 0.05f}, {b.cx + rad * 0.15f, b.cy + rad * 0.05f},
                   {b.cx, b.cy + rad * 0.35f}, Rgba{250, 140, 30, 255});
    eye(c, b.cx - rad * 0.35f, b.cy - rad * 0.25f, rad * 0.2f);
    eye(c, b.cx + rad * 0.3f, b.cy - rad * 0.25f, rad * 0.2f);
    c.fillTriangle({b.cx - rad * 0.1f, b.cy - rad * 0.9f}, {b.cx + rad * 0.2f, b.cy - rad * 1.15f},
                   {b.cx + rad * 0.15f, b.cy - rad * 0.8f}, r.color.shade(0.8f));
    // The glass comes last so that its tint and highlight lie over the bird.
    if (r.kind == "bubble") glassBubble(c, b);
}

// The body and wings follow width and height separately and stretch with the image; the head and
// eyes use the smaller side and stay round.
void CreatureShapes::parrot(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    c.fillEllipse(b.cx, b.cy + b.h * 0.12f, b.w * 0.3f, b.h * 0.34f, r.color);
    c.fillCircle(b.cx, b.cy - b.h * 0.2f, b.s * 0.24f, r.color);
    // The wings reach from 0.10 to 0.34 of the width on each side of the centre, so they cover the
    // flanks and stick out a little past the body, which ends at 0.30.
    c.fillEllipse(b.cx - b.w * 0.22f, b.cy + b.h * 0.12f, b.w * 0.12f, b.h * 0.26f, r.color2);
    c.fillEllipse(b.cx + b.w * 0.22f, b.cy + b.h * 0.12f, b.w * 0.12f, b.h * 0.26f, r.color2);
    c.fillTriangle({b.cx - b.w * 0.06f, b.cy - b.h * 0.16f}, {b.cx + b.w * 0.08f, b.cy - b.h * 0.16f},
                   {b.cx, b.cy - b.h * 0.02f}, Rgba{250, 190, 40, 255});
    eye(c, b.cx - b.w * 0.1f, b.cy - b.h * 0.26f, b.s * 0.06f);
    eye(c, b.cx + b.w * 0.1f, b.cy - b.h * 0.26f, b.s * 0.06f);
    // The crest's tip lies half the height above the centre, exactly on the top edge; moving it
    // higher would cut it off.
    c.fillTriangle({b.cx - b.w * 0.05f, b.cy - b.h * 0.42f}, {b.cx + b.w * 0.12f, b.cy - b.h * 0.5f},
                   {b.cx + b.w * 0.04f, b.cy - b.h * 0.38f}, Rgba{230, 60, 50, 255});
}

void CreatureShapes::pig(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s * 0.4f;
    // The ears go first so that the head covers their inner corners and they seem to grow from
    // behind it.
    c.fillTriangle({b.cx - rad * 0.9f, b.cy - rad * 0.5f}, {b.cx - rad * 0.4f, b.cy - rad * 1.1f},
                   {b.cx - rad * 0.2f, b.cy - rad * 0.6f}, r.color.shade(0.8f));
    c.fillTriangle({b.cx + rad * 0.9f, b.cy - rad * 0.5f}, {b.cx + rad * 0.4f, b.cy - rad * 1.1f},
                   {b.cx + rad * 0.2f, b.cy - rad * 0.6f}, r.color.shade(0.8f));
    c.fillCircle(b.cx, b.cy, rad, r.color);
    // The snout must precede the nostrils, which lie wholly within it.
    c.fillEllipse(b.cx, b.cy + rad * 0.25f, rad * 0.4f, rad * 0.28f, r.color.shade(0.8f));
    c.fillEllipse(b.cx - rad * 0.13f, b.cy + rad * 0.25f, rad * 0.07f, rad * 0.1f, kInk);
    c.fillEllipse(b.cx + rad * 0.13f, b.cy + rad * 0.25f, rad * 0.07f, rad * 0.1f, kInk);
    eye(c, b.cx - rad * 0.4f, b.cy - rad * 0.25f, rad * 0.15f);
    eye(c, b.cx + rad * 0.4f, b.cy - rad * 0.25f, rad * 0.15f);
}

// Painted from the tail through the body and ears to the face, each part hiding the joint of the
// one before. The body ends 1.3 rad below the centre, or 0.468 of the smaller side, just within a
// square image.
void CreatureShapes::weasel(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s * 0.36f;
    c.fillEllipse(b.cx + rad * 0.9f, b.cy + rad * 0.8f, rad * 0.5f, rad * 0.2f, r.color.shade(0.8f));
    c.fillEllipse(b.cx, b.cy + rad * 0.6f, rad * 0.6f, rad * 0.7f, r.color);
    c.fillTriangle({b.cx - rad * 0.9f, b.cy - rad * 0.5f}, {b.cx - rad * 0.6f, b.cy - rad * 1.2f},
                   {b.cx - rad * 0.2f, b.cy - rad * 0.7f}, r.color.shade(0.75f));
    c.fillTriangle({b.cx + rad * 0.9f, b.cy - rad * 0.5f}, {b.cx + rad * 0.6f, b.cy - rad * 1.2f},
                   {b.cx + rad * 0.2f, b.cy - rad * 0.7f}, r.color.shade(0.75f));
    c.fillEllipse(b.cx, b.cy - rad * 0.3f, rad * 0.8f, rad * 0.65f, r.color);
    // The second colour is used for the muzzle only; the nose and eyes go on top of it.
    c.fillEllipse(b.cx, b.cy - rad * 0.05f, rad * 0.45f, rad * 0.32f, r.color2);
    c.fillCircle(b.cx, b.cy - rad * 0.2f, rad * 0.1f, kInk);
    eye(c, b.cx - rad * 0.35f, b.cy - rad * 0.45f, rad * 0.15f);
    eye(c, b.cx + rad * 0.35f, b.cy - rad * 0.45f, rad * 0.15f);
}

// A plant whose head is sized by the width and sits at 0.8 of the middle height, leaving the lower
// part to the stalk. For 100 x 150 the head has radius 40 and is centred at y = 60.
void CreatureShapes::chomper(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    // The stalk starts at the image's centre, behind the head, and runs to the bottom edge, where
    // the canvas clips its round end.
    c.line({b.cx, b.cy}, {b.cx, b.h}, b.w * 0.08f, Rgba{60, 150, 50, 255});
    c.fillEllipse(b.cx - b.w * 0.2f, b.h * 0.85f, b.w * 0.2f, b.h * 0.06f, Rgba{70, 170, 60, 255});
    c.fillEllipse(b.cx + b.w * 0.2f, b.h * 0.85f, b.w * 0.2f, b.h * 0.06f, Rgba{70, 170, 60, 255});
    const float rad = b.w * 0.4f;
    c.fillCircle(b.cx, b.cy * 0.8f, rad, r.color);
    c.fillEllipse(b.cx, b.cy * 0.8f + rad * 0.2f, rad * 0.7f, rad * 0.35f, kInk);
    for (int i = 0; i < 5; ++i) {
        // Five teeth spaced evenly about the centre, at -0.56, -0.28, 0, 0.28 and 0.56 rad.
        // Changing the count means changing the start offset too, or the row is no longer centred.
        const float x = b.cx - rad * 0.56f + rad * 0.28f * i;
        c.fillTriangle({x - rad * 0.1f, b.cy * 0.8f}, {x + rad * 0.1f, b.cy * 0.8f}, {x, b.cy * 0.8f + rad * 0.2f},
                       kWhite);
    }
    for (int i = 0; i < 6; ++i) {
        // Angles run from 198 to 342 degrees in steps of 28.8. The sine is negative there and y
        // points down, so the dots line the upper rim of the head.
        const float a = kPi * (1.1f + 0.16f * i);
        c.fillCircle(b.cx + std::cos(a) * rad, b.cy * 0.8f + std::sin(a) * rad, rad * 0.16f, r.color2);
    }
    eye(c, b.cx - rad * 0.35f, b.cy * 0.8f - rad * 0.35f, rad * 0.16f);
    eye(c, b.cx + rad * 0.35f, b.cy * 0.8f - rad * 0.35f, rad * 0.16f);
}

void CreatureShapes::frog(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s * 0.42f;
    c.fillEllipse(b.cx, b.cy + rad * 0.15f, rad, rad * 0.8f, r.color);
    // The bulges share the head's colour, so with an opaque colour they merge with it into one
    // outline, and the eyes then sit inside them.
    c.fillCircle(b.cx - rad * 0.5f, b.cy - rad * 0.5f, rad * 0.32f, r.color);
    c.fillCircle(b.cx + rad * 0.5f, b.cy - rad * 0.5f, rad * 0.32f, r.color);
    eye(c, b.cx - rad * 0.5f, b.cy - rad * 0.52f, rad * 0.22f);
    eye(c, b.cx + rad * 0.5f, b.cy - rad * 0.52f, rad * 0.22f);
    c.fillEllipse(b.cx, b.cy + rad * 0.3f, rad * 0.55f, rad * 0.12f, r.color.shade(0.5f));
    // The pale belly overlaps the lower edge of the mouth, so drawing it before the mouth would
    // change the mouth's shape.
    c.fillEllipse(b.cx, b.cy + rad * 0.55f, rad * 0.5f, rad * 0.2f, r.color.shade(1.4f));
}

// Seen from the side, facing left, hence the single eye. The snout's tip at 1.5 rad is 0.45 of the
// smaller side from the centre.
void CreatureShapes::chameleon(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s * 0.3f;
    // The curled tail is a ring partly hidden by the body painted next.
    c.ring(b.cx + rad * 0.6f, b.cy + rad * 0.7f, rad * 0.35f, rad * 0.14f, r.color.shade(0.7f));
    c.fillEllipse(b.cx, b.cy + rad * 0.1f, rad * 1.2f, rad * 0.75f, r.color);
    c.fillTriangle({b.cx - rad * 1.5f, b.cy}, {b.cx - rad * 0.6f, b.cy - rad * 0.6f},
                   {b.cx - rad * 0.6f, b.cy + rad * 0.5f}, r.color.shade(0.85f));
    // Three lighter spots along the back, at -0.2, 0.25 and 0.7 rad from the centre.
    for (int i = 0; i < 3; ++i) c.fillCircle(b.cx - rad * 0.2f + rad * 0.45f * i, b.cy - rad * 0.45f, rad * 0.16f, r.color.shade(1.3f));
    eye(c, b.cx - rad * 0.8f, b.cy - rad * 0.1f, rad * 0.25f);
}

// Positions are multiples of the smaller side counted from the top-left corner, not from the
// centre, so the rock is centred only in a square image.
void CreatureShapes::rock(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float s = b.s;
    c.fillPolygon({{s * 0.18f, s * 0.3f}, {s * 0.45f, s * 0.1f}, {s * 0.8f, s * 0.2f}, {s * 0.94f, s * 0.55f},
                   {s * 0.75f, s * 0.9f}, {s * 0.3f, s * 0.92f}, {s * 0.06f, s * 0.62f}},
                  r.color.shade(0.6f));
    // The same outline drawn a little smaller: it spans 0.12 to 0.88 across against 0.06 to 0.94
    // below it, which leaves a dark rim.
    c.fillPolygon({{s * 0.22f, s * 0.32f}, {s * 0.46f, s * 0.15f}, {s * 0.76f, s * 0.24f}, {s * 0.88f, s * 0.55f},
                   {s * 0.7f, s * 0.84f}, {s * 0.32f, s * 0.86f}, {s * 0.12f, s * 0.6f}},
                  r.color);
    c.line({s * 0.4f, s * 0.35f}, {s * 0.55f, s * 0.55f}, s * 0.03f, r.color.shade(0.55f));
    // Starts exactly where the first line ends; the round ends of both lines close the bend in the
    // crack.
    c.line({s * 0.55f, s * 0.55f}, {s * 0.5f, s * 0.72f}, s * 0.03f, r.color.shade(0.55f));
    c.fillEllipse(s * 0.38f, s * 0.3f, s * 0.1f, s * 0.05f, kWhite.withAlpha(90));
}

void CreatureShapes::bomb(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s * 0.36f;
    // The ball is moved down to make room for the cap and fuse.
    c.shadedBall(b.cx, b.cy + rad * 0.15f, rad, r.color);
    // The cap spans 1.05 to 0.75 rad above the centre and the ball's top is at 0.85, so the
    // overlap leaves no gap. The fuse likewise starts inside the cap, and the spark covers its far
    // end.
    c.fillRoundRect(b.cx - rad * 0.3f, b.cy - rad * 1.05f, rad * 0.6f, rad * 0.3f, rad * 0.06f, Rgba{120, 120, 130, 255});
    c.line({b.cx, b.cy - rad * 1.0f}, {b.cx + rad * 0.45f, b.cy - rad * 1.35f}, rad * 0.1f, Rgba{170, 120, 60, 255});
    c.fillStar(b.cx + rad * 0.5f, b.cy - rad * 1.4f, rad * 0.3f, rad * 0.12f, 6, Rgba{255, 200, 40, 255});
}

void CreatureShapes::rocket(const Recipe& r, Canvas& c) {
    // Nose up, as the missile flies along its rotation with 0 degrees straight up.
    const Box b = boxOf(r);
    const float w = b.w, h = b.h;
    // The flame and fins are drawn before the hull and reach slightly under it (the flame's base
    // is at 0.78 of the height, the hull's end at 0.80), so no gap shows between them.
    c.fillTriangle({w * 0.5f, h * 0.98f}, {w * 0.38f, h * 0.78f}, {w * 0.62f, h * 0.78f}, Rgba{255, 170, 30, 255});
    c.fillTriangle({w * 0.2f, h * 0.8f}, {w * 0.36f, h * 0.55f}, {w * 0.36f, h * 0.8f}, r.color2);
    c.fillTriangle({w * 0.8f, h * 0.8f}, {w * 0.64f, h * 0.55f}, {w * 0.64f, h * 0.8f}, r.color2);
    c.fillRoundRect(w * 0.34f, h * 0.22f, w * 0.32f, h * 0.58f, w * 0.08f, r.color);
    // Starts a little below the hull's top edge so that the nose and hull overlap.
    c.fillTriangle({w * 0.34f, h * 0.24f}, {w * 0.66f, h * 0.24f}, {w * 0.5f, h * 0.02f}, r.color2);
    c.fillCircle(w * 0.5f, h * 0.4f, w * 0.08f, Rgba{150, 220, 255, 255});
}

void CreatureShapes::waterwheel(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s * 0.44f;
    for (int i = 0; i < 6; ++i) {
        // Spokes are 60 degrees apart, the first pointing right.
        const float a = 2 * kPi * i / 6;
        const Point tip{b.cx + std::cos(a) * rad, b.cy + std::sin(a) * rad};
        c.line({b.cx, b.cy}, tip, rad * 0.14f, r.color.shade(0.7f));
        // The paddle is centred on the spoke's tip but is not turned with it; its sides stay level
        // on all six spokes.
        c.fillRoundRect(tip.x - rad * 0.16f, tip.y - rad * 0.16f, rad * 0.32f, rad * 0.32f, rad * 0.05f, r.color2);
    }
    c.ring(b.cx, b.cy, rad * 0.78f, rad * 0.1f, r.color);
    // The hub is last to hide the place where the spokes meet.
    c.shadedBall(b.cx, b.cy, rad * 0.25f, r.color);
}

void CreatureShapes::box(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float s = b.s;
    // The dark rectangle shows past the lighter one on all sides, and most at the bottom (0.88
    // against 0.84), which reads as a shadow.
    c.fillRoundRect(s * 0.12f, s * 0.14f, s * 0.76f, s * 0.74f, s * 0.08f, r.color.shade(0.6f));
    c.fillRoundRect(s * 0.15f, s * 0.16f, s * 0.7f, s * 0.68f, s * 0.07f, r.color);
    // Radius 0 gives the bands square corners, so they end flush with the box.
    c.fillRoundRect(s * 0.45f, s * 0.16f, s * 0.1f, s * 0.68f, 0, r.color2);
    c.fillRoundRect(s * 0.15f, s * 0.42f, s * 0.7f, s * 0.1f, 0, r.color2);
}

void CreatureShapes::clover(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s * 0.18f;
    c.line({b.cx, b.cy}, {b.cx + rad * 0.8f, b.cy + rad * 2.3f}, rad * 0.3f, r.color.shade(0.6f));
    for (int i = 0; i < 4; ++i) {
        // Leaves lie on the diagonals at 45, 135, 225 and 315 degrees. fillHeart cannot rotate, so
        // all four hearts stand upright and overlap in the middle, where the round dot covers
        // them.
        const float a = kPi / 4 + kPi / 2 * i;
        c.fillHeart(b.cx + std::cos(a) * rad, b.cy + std::sin(a) * rad, rad * 2.2f, r.color);
    }
    c.fillCircle(b.cx, b.cy, rad * 0.4f, r.color.shade(1.4f));
}

void CreatureShapes::tornado(const Recipe& r, Canvas& c) {
    // A funnel of stacked swirls, wide at the top and narrowing to a point, with dark edges:
    // nothing round about it, so it never passes for a bubble.
    const Box b = boxOf(r);
    const float half = b.s * 0.46f;
    const int bands = 6;
    for (int i = 0; i < bands; ++i) {
        // Runs from 0 at the top band to 1 at the bottom one; dividing by bands - 1 needs at least
        // two bands.
        const float t = static_cast<float>(i) / (bands - 1);
        // Bands are 0.31 half apart and 0.32 half high, so neighbours just touch. Changing the
        // count or the height alone would open gaps or squash the funnel.
        const float y = b.cy - half * 0.8f + t * half * 1.55f;
        // The half-width falls from half to 0.22 half at the tip.
        const float rx = half * (1.0f - t * 0.78f);
        const float ry = half * 0.16f;
        // One and a half half-waves: the funnel starts in the middle, leans right in its upper
        // part and ends fully to the left, by 0.18 half.
        const float sway = std::sin(t * kPi * 1.5f) * half * 0.18f;
        // The edge is a fixed 2 pixels at any image size, drawn as a larger ellipse under the
        // band.
        c.fillEllipse(b.cx + sway, y, rx + 2.0f, ry + 2.0f, r.color2);
        c.fillEllipse(b.cx + sway, y, rx, ry, i % 2 == 0 ? r.color : r.color.shade(0.8f));
        c.line({b.cx + sway - rx * 0.6f, y}, {b.cx + sway + rx * 0.4f, y - ry * 0.5f}, 2.0f, r.color.shade(1.3f));
    }
}

void CreatureShapes::cage(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float rad = b.s / 2 - 2;
    c.ring(b.cx, b.cy, rad, rad * 0.12f, r.color);
    for (int i = -2; i <= 2; ++i) {
        const float off = rad * 0.4f * i;
        // Half the chord of the circle at this offset, so the bars end on the ring: at 0.8 rad it
        // is 0.6 rad, in the middle the full rad. The max keeps the root valid should an offset
        // exceed rad.
        const float half = std::sqrt(std::max(0.0f, rad * rad - off * off));
        c.line({b.cx + off, b.cy - half}, {b.cx + off, b.cy + half}, rad * 0.09f, r.color.shade(0.85f));
        c.line({b.cx - half, b.cy + off}, {b.cx + half, b.cy + off}, rad * 0.09f, r.color);
    }
}

void CreatureShapes::snail(const Recipe& r, Canvas& c) {
    // kind "shell": the shell alone (the overlay); otherwise a snail with its body.
    const Box b = boxOf(r);
    const float rad = b.s * 0.3f;
    // The shell has the same centre and radius in both variants, so the overlay lines up with a
    // snail drawn at the same size. The body comes first because the shell sits on it.
    if (r.kind != "shell") {
        c.fillEllipse(b.cx, b.cy + rad * 0.85f, rad * 1.5f, rad * 0.3f, r.color2);
        c.line({b.cx - rad * 1.1f, b.cy + rad * 0.6f}, {b.cx - rad * 1.3f, b.cy - rad * 0.2f}, rad * 0.1f, r.color2);
        c.fillCircle(b.cx - rad * 1.3f, b.cy - rad * 0.25f, rad * 0.14f, kInk);
    }
    c.fillCircle(b.cx, b.cy, rad, r.color.shade(0.7f));
    c.fillCircle(b.cx, b.cy, rad * 0.9f, r.color);
    // Rings of radius 0.68, 0.46 and 0.24 rad, each shifted a little further right and up, suggest
    // a spiral.
    for (int i = 1; i <= 3; ++i) c.ring(b.cx + rad * 0.08f * i, b.cy - rad * 0.05f * i, rad * (0.9f - 0.22f * i), rad * 0.08f, r.color.shade(0.6f));
}

void CreatureShapes::slime(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float s = b.s;
    c.fillEllipse(b.cx, s * 0.3f, s * 0.42f, s * 0.2f, r.color.withAlpha(200));
    // Each row is the centre x, the y of the lower end and the width of the trickle, as fractions
    // of the side.
    const float drops[][3] = {{0.25f, 0.5f, 0.08f}, {0.5f, 0.6f, 0.1f}, {0.72f, 0.45f, 0.07f}};
    for (const auto& d : drops) {
        // The trickle starts at 0.3, inside the slime above it. At 100 pixels the first row gives
        // a strip from x = 21 to 29 and y = 30 to 50, ended by a drop of radius 6.4. The layers
        // are translucent, so overlaps look denser.
        c.fillRoundRect(s * (d[0] - d[2] / 2), s * 0.3f, s * d[2], s * (d[1] - 0.3f), s * d[2] / 2, r.color.withAlpha(200));
        c.fillCircle(s * d[0], s * d[1], s * d[2] * 0.8f, r.color.withAlpha(220));
    }
    c.fillEllipse(b.cx - s * 0.15f, s * 0.25f, s * 0.1f, s * 0.05f, kWhite.withAlpha(150));
}

void CreatureShapes::mud(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float s = b.s;
    // Each row is the centre x, centre y and radius as fractions of the side. The circles overlap
    // and share one colour, so an opaque colour makes them a single lump.
    const float blobs[][3] = {{0.5f, 0.55f, 0.34f}, {0.3f, 0.4f, 0.2f}, {0.68f, 0.36f, 0.2f}, {0.5f, 0.3f, 0.18f}};
    for (const auto& bl : blobs) c.fillCircle(s * bl[0], s * bl[1], s * bl[2], r.color);
    c.fillCircle(s * 0.36f, s * 0.5f, s * 0.06f, r.color.shade(1.3f));
    c.fillCircle(s * 0.62f, s * 0.6f, s * 0.08f, r.color.shade(0.7f));
    eye(c, s * 0.4f, s * 0.45f, s * 0.08f);
    eye(c, s * 0.6f, s * 0.45f, s * 0.08f);
}

void CreatureShapes::rainbow(const Recipe& r, Canvas& c) {
    // kind "ball": the cannon's rainbow ball (bands all round); otherwise the board's rainbow bubble.
    const Box b = boxOf(r);
    const float rad = b.s / 2 - 1;
    static const Rgba kBands[] = {{235, 60, 60, 255}, {250, 160, 40, 255}, {250, 220, 40, 255},
                                  {70, 190, 80, 255}, {50, 130, 235, 255}, {160, 80, 210, 255}};
    if (r.kind == "ball") {
        for (int i = 0; i < 6; ++i) {
            // Each colour takes a 60 degree slice, starting at the right and going clockwise
            // because y points down.
            const float a0 = 2 * kPi * i / 6, a1 = 2 * kPi * (i + 1) / 6;
            std::vector<Point> slice{{b.cx, b.cy}};
            // Seven points including both ends, so neighbouring slices share an edge; 10 degrees
            // between points makes the outline look round.
            for (int k = 0; k <= 6; ++k) {
                const float a = a0 + (a1 - a0) * k / 6;
                slice.push_back({b.cx + std::cos(a) * rad, b.cy + std::sin(a) * rad});
            }
            c.fillPolygon(slice, kBands[i]);
        }
        // Covers the point where the six slices meet.
        c.fillCircle(b.cx, b.cy, rad * 0.35f, kWhite);
    } else {
        c.fillCircle(b.cx, b.cy, rad, kWhite.withAlpha(230));
        // Upper half-rings only: an arch of six bands standing on the bubble's lower third.
        const float baseY = b.cy + rad * 0.35f;
        for (int i = 0; i < 6; ++i) {
            // Each band's inner radius is the next one's outer radius, so the arch has no gaps: it
            // goes from 0.85 rad down to 0.25 rad. At its feet the outermost band is about 0.92
            // rad from the bubble's centre, still inside it.
            const float outer = rad * (0.85f - 0.1f * i), inner = outer - rad * 0.1f;
            c.fillShape(b.cx - outer, baseY - outer, b.cx + outer, baseY,
                        [=](float x, float y) {
                            const float d2 = (x - b.cx) * (x - b.cx) + (y - baseY) * (y - baseY);
                            // The y test is needed although the box ends at baseY, since fillShape
                            // rounds the box outwards and would let the bands run below the line.
                            return y <= baseY && d2 <= outer * outer && d2 >= inner * inner;
                        },
                        kBands[i]);
        }
        c.ring(b.cx, b.cy, rad, rad * 0.06f, Rgba{150, 150, 170, 255});
    }
    // Both variants get the highlight, with the same proportions as the one in Canvas::shadedBall,
    // so they match the shaded balls.
    c.fillEllipse(b.cx - rad * 0.38f, b.cy - rad * 0.48f, rad * 0.3f, rad * 0.17f, kWhite.withAlpha(200));
}

void CreatureShapes::lightning(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float w = b.w, h = b.h;
    // The bolt touches the top and bottom edges of the image; the lighter, smaller polygon that
    // follows lies within it as a glow.
    c.fillPolygon({{w * 0.6f, 0}, {w * 0.25f, h * 0.55f}, {w * 0.48f, h * 0.55f}, {w * 0.35f, h},
                   {w * 0.78f, h * 0.4f}, {w * 0.54f, h * 0.4f}},
                  r.color);
    c.fillPolygon({{w * 0.58f, h * 0.06f}, {w * 0.33f, h * 0.5f}, {w * 0.5f, h * 0.5f}, {w * 0.45f, h * 0.75f}},
                  r.color.shade(1.5f));
}

void CreatureShapes::brush(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float w = b.w, h = b.h;
    c.line({w * 0.7f, h * 0.1f}, {w * 0.45f, h * 0.55f}, w * 0.1f, Rgba{170, 110, 60, 255});
    // The metal band covers the handle's lower end and reaches slightly below the top of the
    // bristles, which are painted over it.
    c.fillRoundRect(w * 0.3f, h * 0.5f, w * 0.3f, h * 0.12f, w * 0.03f, Rgba{190, 190, 200, 255});
    c.fillPolygon({{w * 0.3f, h * 0.6f}, {w * 0.6f, h * 0.6f}, {w * 0.52f, h * 0.9f}, {w * 0.3f, h * 0.95f}}, r.color);
    c.fillCircle(w * 0.3f, h * 0.96f, w * 0.06f, r.color);
}

void CreatureShapes::giftBox(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float s = b.s;
    c.fillRoundRect(s * 0.14f, s * 0.4f, s * 0.72f, s * 0.52f, s * 0.05f, r.color);
    // The lid is wider than the box and overlaps its top edge (0.28 to 0.44 against a box starting
    // at 0.40).
    c.fillRoundRect(s * 0.08f, s * 0.28f, s * 0.84f, s * 0.16f, s * 0.04f, r.color.shade(1.2f));
    // Drawn after the lid so that one ribbon runs unbroken over the lid and box, from 0.28 to
    // 0.92; the bow's loops then rest on the lid's upper edge.
    c.fillRoundRect(s * 0.44f, s * 0.28f, s * 0.12f, s * 0.64f, 0, r.color2);
    c.fillEllipse(s * 0.38f, s * 0.22f, s * 0.12f, s * 0.08f, r.color2);
    c.fillEllipse(s * 0.62f, s * 0.22f, s * 0.12f, s * 0.08f, r.color2);
}

void CreatureShapes::feather(const Recipe& r, Canvas& c) {
    const Box b = boxOf(r);
    const float w = b.w, h = b.h;
    c.fillEllipse(b.cx, b.cy, w * 0.2f, h * 0.42f, r.color);
    // The shaft goes on below the vane, which ends at 0.92 of the height, and forms the quill.
    c.line({b.cx, h * 0.1f}, {b.cx, h * 0.98f}, w * 0.04f, r.color.shade(0.6f));
    for (int i = 0; i < 4; ++i) {
        // Pairs of barbs at 0.25, 0.40, 0.55 and 0.70 of the height, each slanting up and outwards
        // from the shaft.
        const float y = h * (0.25f + 0.15f * i);
        c.line({b.cx, y}, {b.cx - w * 0.16f, y - h * 0.06f}, w * 0.02f, r.color.shade(0.75f));
        c.line({b.cx, y}, {b.cx + w * 0.16f, y - h * 0.06f}, w * 0.02f, r.color.shade(0.75f));
    }
}

// A new drawing needs an entry here to be found by its key, and the keys are case-sensitive:
// giftBox is filed as "giftbox". The text painter goes unused because none of these pictures
// contains lettering.
void CreatureShapes::registerShapes(ShapeTable& table, TextPainter&) {
    table["bird"] = {bird};
    table["parrot"] = {parrot};
    table["pig"] = {pig};
    table["weasel"] = {weasel};
    table["chomper"] = {chomper};
    table["frog"] = {frog};
    table["chameleon"] = {chameleon};
    table["rock"] = {rock};
    table["bomb"] = {bomb};
    table["rocket"] = {rocket};
    table["waterwheel"] = {waterwheel};
    table["box"] = {box};
    table["clover"] = {clover};
    table["tornado"] = {tornado};
    table["cage"] = {cage};
    table["snail"] = {snail};
    table["slime"] = {slime};
    table["mud"] = {mud};
    table["rainbow"] = {rainbow};
    table["lightning"] = {lightning};
    table["brush"] = {brush};
    table["giftbox"] = {giftBox};
    table["feather"] = {feather};
}

}  // namespace assetgen
