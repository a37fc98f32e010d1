#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Rgba.h"

struct SDL_Surface;

namespace assetgen {

struct Point {
    float x = 0, y = 0;
};

// An RGBA image in memory with the few anti-aliased primitives the stand-in pictures need.
// Coordinates are pixels, origin top-left, y down (as in the PNG). Every fill blends over
// what is already drawn ("source over").
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    SDL_Surface* surface() const { return _surface; }

    // Fills every pixel of the box whose coverage (4 x 4 samples) passes `inside`.
    void fillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                   const Rgba& color);
    void fillCircle(float cx, float cy, float r, const Rgba& color);
    void fillEllipse(float cx, float cy, float rx, float ry, const Rgba& color);
    void ring(float cx, float cy, float r, float thickness, const Rgba& color);
    void fillRoundRect(float x, float y, float w, float h, float radius, const Rgba& color);
    void fillPolygon(const std::vector<Point>& points, const Rgba& color);
    void fillStar(float cx, float cy, float outer, float inner, int points, const Rgba& color);
    void fillTriangle(Point a, Point b, Point c, const Rgba& color);
    void fillHeart(float cx, float cy, float size, const Rgba& color);
    void fillCross(float cx, float cy, float size, float thickness, const Rgba& color);
    void line(Point a, Point b, float thickness, const Rgba& color);

    // A ball lit from the upper left: darker rim, lighter core and a glossy highlight.
    void shadedBall(float cx, float cy, float r, const Rgba& color);
    // Top-to-bottom gradient over the whole image.
    void verticalGradient(const Rgba& top, const Rgba& bottom);

    void blendPixel(int x, int y, const Rgba& color, float coverage);
    Rgba pixel(int x, int y) const;

    // Copies `src` with its top-left corner at (x, y), replacing the pixels (no blending).
    void copyFrom(const Canvas& src, int x, int y);

    bool savePng(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    SDL_Surface* _surface = nullptr;
};

}  // namespace assetgen
