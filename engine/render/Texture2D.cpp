/*
 * Makes a texture record from its arguments without opening the image file.
 */
#include "engine/render/Texture2D.h"

namespace eng {

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh) {
    auto* texture = new Texture2D();
    texture->_path = path;
    // Sizes are stored unchecked, even zero or negative.
    texture->_width = pixelsWide;
    texture->_height = pixelsHigh;
    texture->autorelease();
    return texture;
}

}  // namespace eng
