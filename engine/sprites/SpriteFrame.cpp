/*
 * Builds autoreleased frames that tie a texture to a pixel rectangle, refusing a null texture.
 */
#include "engine/sprites/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    // For a rotated frame the stored 30 x 50 rectangle becomes an original size of 50 x 30.
    frame->_originalSize = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return create(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

}  // namespace eng
