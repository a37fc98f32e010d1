/*
 * Rasterises simple shapes into an RGBA surface held in memory and saves it as a PNG. Most
 * primitives reduce to a bounding box and an inside test, which fillShape turns into a coverage
 * value per pixel; blendPixel then mixes the colour into the surface. Composite shapes such as the
 * shaded ball are a sequence of these fills, so later calls cover earlier ones. If the surface
 * could not be created, drawing has no effect and saving returns false.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

namespace assetgen {

namespace {

constexpr int kSamples = 4;  // per axis: 16 coverage samples per pixel keep edges smooth
constexpr float kPi = 3.14159265f;

// Even-odd rule: counts how many edges a ray to the right crosses, so self-overlapping regions
// become holes.
bool insidePolygon(const std::vector<Point>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // The half-open comparison counts a vertex shared by two edges once and skips horizontal
        // edges, so b.y - a.y is not zero when the division runs.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Projects p onto the segment and clamps the result to its ends. When a and b coincide, t stays 0
// and the result is the distance to a.
float distanceToSegment(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which blendPixel, pixel
// and copyFrom rely on. The clear to transparent uses the pitch because rows may be padded beyond
// width * 4.
Canvas::Canvas(int width, int height) : _width(width), _height(height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface) SDL_memset(_surface->pixels, 0, static_cast<size_t>(_surface->pitch) * height);
}

Canvas::~Canvas() { SDL_FreeSurface(_surface); }

// Source-over with colours that are not premultiplied, hence the division by the resulting alpha.
// Opaque white at coverage 0.5 on a transparent pixel gives oa = 0.5, colour 255 and alpha 128; on
// opaque black it gives grey 128 and alpha 255.
void Canvas::blendPixel(int x, int y, const Rgba& color, float coverage) {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0) return;
    auto* p = static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    const float sa = color.a / 255.0f * std::min(coverage, 1.0f);
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    // A fully transparent colour on a transparent pixel would otherwise divide by zero.
    if (oa <= 0) return;
    const uint8_t src[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        p[c] = static_cast<uint8_t>(std::lround((src[c] * sa + p[c] * da * (1 - sa)) / oa));
    }
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// Reads outside the image return transparent black.
Rgba Canvas::pixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The test gets positions in canvas pixels, not relative to the box. The box is rounded outwards,
// so `inside` must itself reject points beyond the exact shape.
void Canvas::fillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                       const Rgba& color) {
    // Clipping to the image keeps the loops short; a box wholly outside leaves the end below the
    // start, and nothing is drawn.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(_width - 1, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(_height - 1, static_cast<int>(std::ceil(y1)));
    constexpr float step = 1.0f / kSamples;
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            // Corners and centre agreeing settle the pixel at once; only edge pixels (and
            // details under a pixel wide, which this may drop) pay for the full 16 samples.
            const int quick = int(inside(x + 0.01f, y + 0.01f)) + int(inside(x + 0.99f, y + 0.01f)) +
                              int(inside(x + 0.01f, y + 0.99f)) + int(inside(x + 0.99f, y + 0.99f)) +
                              int(inside(x + 0.5f, y + 0.5f));
            if (quick == 0) continue;
            if (quick == 5) {
                blendPixel(x, y, color, 1.0f);
                continue;
            }
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of the sub-cells, at offsets 0.125, 0.375, 0.625
                    // and 0.875. Eight hits of 16 blend with coverage 0.5.
                    if (inside(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step)) ++hits;
                }
            }
            if (hits) blendPixel(x, y, color, hits / float(kSamples * kSamples));
        }
    }
}

void Canvas::fillCircle(float cx, float cy, float r, const Rgba& color) { fillEllipse(cx, cy, r, r, color); }

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, const Rgba& color) {
    // Also keeps the test below from dividing by zero.
    if (rx <= 0 || ry <= 0) return;
    fillShape(cx - rx, cy - ry, cx + rx, cy + ry,
              [=](float x, float y) {
                  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
                  return dx * dx + dy * dy <= 1.0f;
              },
              color);
}

// The thickness grows inwards from r. A thickness of r or more gives a full disc: without the
// clamp, r = 10 and thickness 15 would make inner -5, whose square would cut a hole of radius 5.
void Canvas::ring(float cx, float cy, float r, float thickness, const Rgba& color) {
    const float inner = std::max(0.0f, r - thickness);
    fillShape(cx - r, cy - r, cx + r, cy + r,
              [=](float x, float y) {
                  const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                  return d2 <= r * r && d2 >= inner * inner;
              },
              color);
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, const Rgba& color) {
    // Corners may not take more than half the shorter side; equal sides with a large radius become
    // a circle.
    radius = std::min({radius, w / 2, h / 2});
    fillShape(x, y, x + w, y + h,
              [=](float px, float py) {
                  if (px < x || py < y || px > x + w || py > y + h) return false;
                  // qx and qy measure how far the point lies past the corner centres, and are 0
                  // between them. With x = y = 0 and radius 10, point (4, 4) gives 36 + 36 <= 100
                  // and is in, while (2, 2) gives 64 + 64 and is out.
                  const float qx = std::max({x + radius - px, px - (x + w - radius), 0.0f});
                  const float qy = std::max({y + radius - py, py - (y + h - radius), 0.0f});
                  return qx * qx + qy * qy <= radius * radius;
              },
              color);
}

void Canvas::fillPolygon(const std::vector<Point>& points, const Rgba& color) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Capturing by reference is enough because fillShape finishes with the test before it returns.
    fillShape(x0, y0, x1, y1, [&points](float x, float y) { return insidePolygon(points, x, y); }, color);
}

// Alternates outer and inner vertices, so 5 points make 10 vertices 36 degrees apart. Fewer than 2
// points leave too few vertices and draw nothing.
void Canvas::fillStar(float cx, float cy, float outer, float inner, int points, const Rgba& color) {
    std::vector<Point> poly;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi * i / points - kPi / 2;  // first tip points straight up
        const float r = (i % 2 == 0) ? outer : inner;
        poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    fillPolygon(poly, color);
}

void Canvas::fillTriangle(Point a, Point b, Point c, const Rgba& color) { fillPolygon({a, b, c}, color); }

void Canvas::fillHeart(float cx, float cy, float size, const Rgba& color) {
    // Implicit heart curve (x^2 + y^2 - 1)^3 <= x^2 y^3, scaled so `size` is its width.
    const float s = size / 2.3f;
    fillShape(cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2,
              [=](float px, float py) {
                  // y is negated because the canvas runs downwards. The curve spans about -1 to
                  // 1.24 in y, and the 0.15 shift makes the box cover -1 to 1.3, so the lower tip
                  // is not cut off.
                  const float x = (px - cx) / s, y = -(py - cy) / s + 0.15f;
                  const float q = x * x + y * y - 1;
                  return q * q * q - x * x * y * y * y <= 0;
              },
              color);
}

void Canvas::fillCross(float cx, float cy, float size, float thickness, const Rgba& color) {
    const float h = size / 2, t = thickness / 2;
    fillShape(cx - h, cy - h, cx + h, cy + h,
              [=](float x, float y) {
                  const float dx = std::abs(x - cx), dy = std::abs(y - cy);
                  // Both bars share one test, so a translucent colour is not blended twice where
                  // they cross.
                  return (dx <= t && dy <= h) || (dy <= t && dx <= h);
              },
              color);
}

// The distance test gives round ends that reach half the thickness beyond a and b, which is why
// the box is widened by t.
void Canvas::line(Point a, Point b, float thickness, const Rgba& color) {
    const float t = thickness / 2;
    fillShape(std::min(a.x, b.x) - t, std::min(a.y, b.y) - t, std::max(a.x, b.x) + t, std::max(a.y, b.y) + t,
              [=](float x, float y) { return distanceToSegment({x, y}, a, b) <= t; }, color);
}

// The order matters: the dark disc lies at the bottom, translucent layers build on it, and the rim
// goes on last to stay crisp.
void Canvas::shadedBall(float cx, float cy, float r, const Rgba& color) {
    fillCircle(cx, cy, r, color.shade(0.62f));
    // Concentric lighter discs shifted to the upper left build the lit body.
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = i / float(kSteps);
        // Radii shrink from about 0.91 r to 0.45 r while the shift grows to 0.18 r, so each disc
        // stays within the ball.
        const float rr = r * (1 - 0.55f * t);
        const float off = r * 0.18f * t;
        fillCircle(cx - off, cy - off, rr, color.shade(0.62f + 0.5f * t).withAlpha(150));
    }
    fillCircle(cx, cy, r * 0.86f, color.withAlpha(90));
    fillEllipse(cx - r * 0.38f, cy - r * 0.48f, r * 0.3f, r * 0.17f, Rgba{255, 255, 255, 200});
    ring(cx, cy, r, std::max(1.5f, r * 0.05f), color.shade(0.45f));
}

void Canvas::verticalGradient(const Rgba& top, const Rgba& bottom) {
    for (int y = 0; y < _height; ++y) {
        // The first row gets exactly `top` and the last exactly `bottom`; an image one pixel high
        // would divide by zero without the check.
        const Rgba c = top.mix(bottom, _height > 1 ? y / float(_height - 1) : 0);
        for (int x = 0; x < _width; ++x) blendPixel(x, y, c, 1.0f);
    }
}

// Alpha is copied too, so transparent source pixels erase what was here. Parts beyond this canvas
// are skipped.
void Canvas::copyFrom(const Canvas& src, int x, int y) {
    if (!_surface || !src._surface) return;
    for (int sy = 0; sy < src._height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= _height) continue;
        for (int sx = 0; sx < src._width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= _width) continue;
            const auto* s = static_cast<const uint8_t*>(src._surface->pixels) + sy * src._surface->pitch + sx * 4;
            auto* d = static_cast<uint8_t*>(_surface->pixels) + dy * _surface->pitch + dx * 4;
            std::copy(s, s + 4, d);
        }
    }
}

bool Canvas::savePng(const std::string& path) const { return _surface && IMG_SavePNG(_surface, path.c_str()) == 0; }

}  // namespace assetgen
