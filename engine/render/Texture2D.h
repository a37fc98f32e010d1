#pragma once
#include <string>
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace eng {

// An image known by its file and pixel size. The headless engine never decodes pixels; a
// drawing backend loads and caches the pixels of a texture the first time it draws it.
class Texture2D : public Ref {
public:
    // `path` is the full path of the image file (or a generated name for a backend texture).
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh);

    const std::string& getPath() const { return _path; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // One pixel is one design unit.
    Size getContentSize() const { return Size(float(_width), float(_height)); }

private:
    Texture2D() = default;
    std::string _path;
    int _width = 0;
    int _height = 0;
};

}  // namespace eng
