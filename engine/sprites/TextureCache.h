#pragma once
#include <map>
#include <string>
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Textures by image name. The Director owns one (`Director::getTextureCache()`). Headless
// textures carry only the file and the pixel size read from the PNG header; a drawing
// backend decodes pixels itself. Every cached texture holds one reference of the cache.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of image `name` (found through FileUtils), loaded on first use. Null, with
    // one log line, when the file is missing or is not a PNG.
    Texture2D* addImage(const std::string& name);
    // The cached texture of `name`, or null; never loads.
    Texture2D* getTextureForKey(const std::string& name) const;
    // Drops every texture nobody but the cache holds (the level scene does it on close).
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

    // Width and height from a PNG file's header (signature, then the IHDR chunk); false when
    // the file cannot be read or is not a PNG.
    static bool readPngSize(const std::string& fullPath, int& width, int& height);
    // readPngSize, remembered per file while FileUtils' lookups are.
    static bool pngSize(const std::string& fullPath, int& width, int& height);

private:
    std::map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace eng
