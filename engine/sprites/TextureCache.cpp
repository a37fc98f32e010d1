#include "engine/sprites/TextureCache.h"
#include <cstring>
#include <fstream>
#include <unordered_map>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/LookupBoundCache.h"

namespace eng {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
constexpr std::size_t kPngHeaderBytes = 24;
// Sizes beyond this are a corrupt header, not an image a phone game ships.
constexpr unsigned kMaxPngSide = 16384;

unsigned readBigEndian32(const unsigned char* p) {
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}

}  // namespace

// Every level scene makes a new texture cache, and each would open every picture again for
// its size. The sizes are remembered for the process, as long as the file lookups they came
// from are (the same generation of FileUtils' remembered lookups).
bool TextureCache::pngSize(const std::string& fullPath, int& width, int& height) {
    struct Size {
        int width;
        int height;
    };
    static LookupBoundCache<std::unordered_map<std::string, Size>> cache;
    std::unordered_map<std::string, Size>& sizes = cache.get();
    auto found = sizes.find(fullPath);
    if (found == sizes.end()) {
        if (!readPngSize(fullPath, width, height)) return false;
        sizes.emplace(fullPath, Size{width, height});
        return true;
    }
    width = found->second.width;
    height = found->second.height;
    return true;
}

bool TextureCache::readPngSize(const std::string& fullPath, int& width, int& height) {
    std::ifstream in(fullPath, std::ios::binary);
    unsigned char header[kPngHeaderBytes] = {};
    if (!in.read(reinterpret_cast<char*>(header), kPngHeaderBytes)) return false;
    if (std::memcmp(header, kPngSignature, sizeof kPngSignature) != 0) return false;
    if (std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    unsigned w = readBigEndian32(header + 16), h = readBigEndian32(header + 20);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) return false;
    width = int(w);
    height = int(h);
    return true;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* cached = getTextureForKey(name)) return cached;
    std::string fullPath = name.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) {
        log("TextureCache: image not found: \"%s\"", name.c_str());
        return nullptr;
    }
    int width = 0, height = 0;
    if (!pngSize(fullPath, width, height)) {
        log("TextureCache: not a PNG image: \"%s\"", fullPath.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(fullPath, width, height);
    _textures[name] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto found = _textures.find(name);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { _textures.clear(); }

}  // namespace eng
