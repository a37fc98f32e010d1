#pragma once
#include <cstddef>
#include <vector>
#include "engine/render/PixelRect.h"

namespace eng {

// The part of a frame that has to be drawn again, as a few rectangles. Rectangles that
// overlap, or whose union holds few pixels more than the two, become one; beyond
// MAX_RECTS the pair that grows least is joined, so redrawing stays a handful of passes
// however scattered the changes are. Reuses its storage from frame to frame.
class DamageRegion {
public:
    static constexpr std::size_t MAX_RECTS = 16;

    void clear() { _rects.clear(); }
    // Adds `rect` cut to `bounds` (the output); nothing when that leaves it empty.
    void add(const PixelRect& rect, const PixelRect& bounds);
    bool empty() const { return _rects.empty(); }
    const std::vector<PixelRect>& rects() const { return _rects; }
    int64_t area() const;

private:
    // Joins rectangles worth joining until none are, then joins the cheapest pairs down to
    // MAX_RECTS.
    void settle();
    static bool worthJoining(const PixelRect& a, const PixelRect& b);

    std::vector<PixelRect> _rects;
};

}  // namespace eng
