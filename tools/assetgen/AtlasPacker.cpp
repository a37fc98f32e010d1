/*
 * Lays rectangles out in rows, tallest first, and reports the texture size they need. Indices are
 * sorted instead of the frames, so each result goes back to its input's position; the stable sort
 * keeps equal heights in input order.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

std::vector<PackedRect> AtlasPacker::pack(const std::vector<PackedRect>& sizes, int maxWidth, int& textureWidth,
                                          int& textureHeight) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
    std::vector<PackedRect> placed(sizes.size());
    int x = kGap, y = kGap, rowHeight = 0;
    textureWidth = 1;
    for (size_t index : order) {
        const PackedRect& s = sizes[index];
        // The first test places a row's first frame whatever its width, so an empty row is never
        // closed.
        if (x > kGap && x + s.width + kGap > maxWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed[index] = {x, y, s.width, s.height};
        x += s.width + kGap;
        rowHeight = std::max(rowHeight, s.height);
        // x already includes the gap after the frame: two 10 by 10 frames move it from 2 to 14 to
        // 26, giving a texture 26 by 14.
        textureWidth = std::max(textureWidth, x);
    }
    textureHeight = std::max(1, y + rowHeight + kGap);
    return placed;
}

}  // namespace assetgen
