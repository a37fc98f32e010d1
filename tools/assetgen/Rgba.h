#pragma once
#include <algorithm>
#include <cstdint>

namespace assetgen {

// One straight (not premultiplied) 8-bit RGBA colour, as the PNG files store it.
struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    // Channels scaled towards black (f < 1) or white (f > 1); alpha is kept.
    Rgba shade(float f) const {
        auto channel = [f](uint8_t c) {
            const float v = f <= 1.0f ? c * f : c + (255 - c) * (f - 1.0f);
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
        };
        return {channel(r), channel(g), channel(b), a};
    }
    Rgba withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    // Linear mix: t = 0 gives this colour, t = 1 gives `o`.
    Rgba mix(const Rgba& o, float t) const {
        auto lerp = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5f); };
        return {lerp(r, o.r), lerp(g, o.g), lerp(b, o.b), lerp(a, o.a)};
    }
};

}  // namespace assetgen
