#include "engine/render/DamageRegion.h"
#include <limits>

namespace eng {

namespace {
// Redrawing a few extra pixels is cheaper than another pass over the frame's commands (each
// pass draws again every picture under it, the background at least), so two rectangles join
// when their union holds at most this many pixels that neither holds.
constexpr int64_t JOIN_WASTE_PIXELS = 4096;
}  // namespace

void DamageRegion::add(const PixelRect& rect, const PixelRect& bounds) {
    PixelRect cut = rect.intersection(bounds);
    if (cut.empty()) return;
    for (const PixelRect& known : _rects) {
        if (known.contains(cut)) return;
    }
    _rects.push_back(cut);
    settle();
}

bool DamageRegion::worthJoining(const PixelRect& a, const PixelRect& b) {
    if (a.intersects(b)) return true;
    return a.united(b).area() - a.area() - b.area() <= JOIN_WASTE_PIXELS;
}

void DamageRegion::settle() {
    bool joinedAny = true;
    while (joinedAny) {
        joinedAny = false;
        for (std::size_t i = 0; i < _rects.size() && !joinedAny; ++i) {
            for (std::size_t j = i + 1; j < _rects.size(); ++j) {
                if (!worthJoining(_rects[i], _rects[j])) continue;
                _rects[i] = _rects[i].united(_rects[j]);
                _rects.erase(_rects.begin() + std::ptrdiff_t(j));
                joinedAny = true;
                break;
            }
        }
    }
    while (_rects.size() > MAX_RECTS) {
        std::size_t bestI = 0, bestJ = 1;
        int64_t bestGrowth = std::numeric_limits<int64_t>::max();
        for (std::size_t i = 0; i < _rects.size(); ++i) {
            for (std::size_t j = i + 1; j < _rects.size(); ++j) {
                int64_t growth = _rects[i].united(_rects[j]).area() - _rects[i].area() - _rects[j].area();
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        _rects[bestI] = _rects[bestI].united(_rects[bestJ]);
        _rects.erase(_rects.begin() + std::ptrdiff_t(bestJ));
        settle();
    }
}

int64_t DamageRegion::area() const {
    int64_t sum = 0;
    for (const PixelRect& rect : _rects) sum += rect.area();
    return sum;
}

}  // namespace eng
