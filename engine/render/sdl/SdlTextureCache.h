#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// GPU copies of image files, keyed by full path and decoded on first use with IMG_Load.
// Owns every SDL_Texture it hands out; they live until clear() or destruction, which must
// happen before the SDL_Renderer they were made for is destroyed.
class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The texture of the image at `path`, or null when it cannot be loaded. A failed path is
    // logged once and remembered, so a missing file costs no disk access per frame.
    SDL_Texture* textureForPath(const std::string& path);
    void clear();
    std::size_t size() const { return _textures.size(); }

private:
    SDL_Texture* load(const std::string& path);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, SDL_Texture*> _textures;
    std::unordered_set<std::string> _failed;
};

}  // namespace eng
