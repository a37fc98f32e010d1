/*
 * Draws one sprite frame over the whole content box of a widget. Loading stores the frame and then
 * refreshes the widget's size, for which the frame's original size is reported, or zero while
 * there is none.
 */
#include "engine/ui/ImageView.h"
#include "engine/sprites/TextureDraw.h"

namespace eng::ui {

ImageView* ImageView::create() {
    auto* image = new ImageView();
    if (!image->init()) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(image, type);
    return view;
}

void ImageView::loadTexture(const std::string& image, TextureResType type) {
    SpriteFrame* frame = loadFrame(image, type);
    if (!frame) return;
    // Stored before the size update, since getVirtualRendererSize reads the size from this frame.
    _frame = frame;
    updateSizeFromRenderer();
}

Size ImageView::getVirtualRendererSize() const { return _frame ? _frame->getOriginalSize() : Size::ZERO; }

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    drawFrameBox(renderer, _frame.get(), nodeToWorld, Rect(Vec2::ZERO, getContentSize()), colorForState(state));
}

}  // namespace eng::ui
