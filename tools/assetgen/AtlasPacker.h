#pragma once
#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Shelf packing: frames sorted by height fill rows left to right; a frame that does not fit
// the row opens the next one. A 2-pixel gap keeps filtered edges from bleeding into neighbours.
class AtlasPacker {
public:
    static constexpr int kGap = 2;

    // Places frames of the given sizes into a texture at most `maxWidth` wide. Returns one
    // rectangle per input (same order) and sets the texture size needed.
    static std::vector<PackedRect> pack(const std::vector<PackedRect>& sizes, int maxWidth, int& textureWidth,
                                        int& textureHeight);
};

}  // namespace assetgen
