/*
 * Draws a vertical slice of one sprite frame, as wide as the percentage asks. The percentage and
 * the direction become a range of the width between 0 and 1, and that same range picks both the
 * part of the box to fill and the part of the image to show, so the image is uncovered rather than
 * squeezed.
 */
#include "engine/ui/LoadingBar.h"
#include <algorithm>
#include <cmath>
#include "engine/sprites/TextureDraw.h"

namespace eng::ui {

LoadingBar* LoadingBar::create() {
    auto* bar = new LoadingBar();
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

LoadingBar* LoadingBar::create(const std::string& texture, float percent) {
    return create(texture, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& texture, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(texture, type);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType type) {
    SpriteFrame* frame = loadFrame(texture, type);
    if (!frame) return;
    _frame = frame;
    updateSizeFromRenderer();
}

// NaN needs its own test because comparisons with it are false, so std::clamp would hand it back
// unchanged.
void LoadingBar::setPercent(float percent) {
    // A gauge fed 0/0 (an unset target) must not poison the drawing with NaN.
    _percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

Size LoadingBar::getVirtualRendererSize() const { return _frame ? _frame->getOriginalSize() : Size::ZERO; }

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_frame || _percent <= 0.0f) return;
    float shown = _percent / 100.0f;
    // At 25 percent from the right on a bar 200 wide, from is 0.75 and shown is 0.25, so the box
    // starts at 150 and is 50 wide.
    float from = _direction == Direction::LEFT ? 0.0f : 1.0f - shown;
    const Size& size = getContentSize();
    Rect box(size.width * from, 0, size.width * shown, size.height);
    // The range is meant along the upright image, so the crop has to know whether the frame lies
    // rotated in its texture.
    Rect source = cropSourceX(_frame->getRect(), _frame->isRotated(), from, from + shown);
    drawTextureBox(renderer, _frame->getTexture(), source, _frame->isRotated(), nodeToWorld, box,
                   colorForState(state));
}

}  // namespace eng::ui
