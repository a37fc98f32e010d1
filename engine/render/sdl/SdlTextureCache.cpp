/*
 * Loads image files into textures on first request and hands out the same texture until clear(),
 * with failed paths kept in a set of their own.
 */
#include "engine/render/sdl/SdlTextureCache.h"
#include <SDL.h>
#include <SDL_image.h>
#include "engine/base/Log.h"

namespace eng {

SdlTextureCache::~SdlTextureCache() { clear(); }

SDL_Texture* SdlTextureCache::textureForPath(const std::string& path) {
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second;
    if (_failed.count(path)) return nullptr;
    SDL_Texture* texture = load(path);
    if (!texture) {
        _failed.insert(path);
        return nullptr;
    }
    _textures.emplace(path, texture);
    return texture;
}

SDL_Texture* SdlTextureCache::load(const std::string& path) {
    // An empty path never reaches IMG_Load and is treated as a failed load.
    SDL_Surface* surface = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!surface) {
        log("texture '%s' cannot be loaded: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    // The texture has its own copy of the pixels, so the surface goes whether or not the upload
    // worked.
    SDL_FreeSurface(surface);
    if (!texture) {
        log("texture '%s' cannot be uploaded: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void SdlTextureCache::clear() {
    for (auto& entry : _textures) SDL_DestroyTexture(entry.second);
    _textures.clear();
    // Forgetting the failures lets a file that was missing before be tried again.
    _failed.clear();
}

}  // namespace eng
