#include "engine/render/sdl/SdlScaledImageCache.h"
#include <SDL.h>
#include <functional>
#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr uint32_t ALPHA_MASK = 0xff000000u;  // in SDL_PIXELFORMAT_ARGB8888
}

std::size_t SdlScaledImageCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<const void*>()(key.source);
    for (int part : {key.srcX, key.srcY, key.srcW, key.srcH, key.width, key.height, int(key.flipX) | int(key.flipY) << 1}) {
        h ^= std::hash<int>()(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

SdlScaledImageCache::~SdlScaledImageCache() { clear(); }

void SdlScaledImageCache::clear() {
    for (auto& entry : _images) SDL_DestroyTexture(entry.second.image.texture);
    _images.clear();
}

SdlScaledImage SdlScaledImageCache::get(const Key& key, bool& made) {
    made = false;
    auto found = _images.find(key);
    if (found != _images.end()) {
        found->second.lastUsed = _frame;
        return found->second.image;
    }
    SdlScaledImage image = make(key);
    made = true;
    if (image.texture) _images.emplace(key, Entry{image, _frame});
    return image;
}

void SdlScaledImageCache::endFrame() {
    ++_frame;
    for (auto it = _images.begin(); it != _images.end();) {
        if (_frame - it->second.lastUsed > MAX_IDLE_FRAMES) {
            SDL_DestroyTexture(it->second.image.texture);
            it = _images.erase(it);
        } else {
            ++it;
        }
    }
}

SdlScaledImage SdlScaledImageCache::make(const Key& key) {
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (!texture) {
        log("a scaled picture of %d x %d cannot be made: %s", key.width, key.height, SDL_GetError());
        return {};
    }
    SDL_Texture* previousTarget = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, texture);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);

    // The source's own pixels, unblended and untinted; tint and alpha apply when copying.
    SDL_BlendMode sourceBlend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(key.source, &sourceBlend);
    SDL_GetTextureColorMod(key.source, &r, &g, &b);
    SDL_GetTextureAlphaMod(key.source, &a);
    SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(key.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.source, 255);
    SDL_Rect source{key.srcX, key.srcY, key.srcW, key.srcH};
    SDL_Rect whole{0, 0, key.width, key.height};
    int flip = (key.flipX ? SDL_FLIP_HORIZONTAL : 0) | (key.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(_renderer, key.source, &source, &whole, 0.0, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureBlendMode(key.source, sourceBlend);
    SDL_SetTextureColorMod(key.source, r, g, b);
    SDL_SetTextureAlphaMod(key.source, a);

    SdlScaledImage image{texture, false};
    _readBack.resize(std::size_t(key.width) * std::size_t(key.height));
    if (SDL_RenderReadPixels(_renderer, &whole, SDL_PIXELFORMAT_ARGB8888, _readBack.data(), key.width * 4) == 0) {
        image.opaque = true;
        for (uint32_t pixel : _readBack) {
            if ((pixel & ALPHA_MASK) != ALPHA_MASK) {
                image.opaque = false;
                break;
            }
        }
    }
    SDL_SetRenderTarget(_renderer, previousTarget);
    SDL_SetTextureBlendMode(texture, image.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return image;
}

}  // namespace eng
