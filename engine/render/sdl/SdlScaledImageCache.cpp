/*
 * Keeps pictures already drawn at a given size in an open-addressed hash table with linear
 * probing, and draws new ones through the renderer. get() looks a key up with find(); a miss goes
 * through make() and insert(). endFrame() advances the frame counter that get() stamps on entries
 * and evicts idle ones through erase(). The table length stays a power of two, because home() and
 * the probing wrap with a mask of length minus one.
 */
#include "engine/render/sdl/SdlScaledImageCache.h"
#include <SDL.h>
#include <functional>
#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr uint32_t ALPHA_MASK = 0xff000000u;  // in SDL_PIXELFORMAT_ARGB8888
}

std::size_t SdlScaledImageCache::hashOf(const Key& key) {
    std::size_t h = std::hash<const void*>()(key.source);
    // The two flips share one int: 1 for X, 2 for Y, 3 for both.
    for (int part : {key.srcX, key.srcY, key.srcW, key.srcH, key.width, key.height, int(key.flipX) | int(key.flipY) << 1}) {
        h ^= std::hash<int>()(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

SdlScaledImageCache::~SdlScaledImageCache() { clear(); }

void SdlScaledImageCache::clear() {
    for (Slot& slot : _slots) {
        if (slot.used) SDL_DestroyTexture(slot.image.texture);
        // The vector keeps its length, so lookups still work after a clear().
        slot = Slot();
    }
    _count = 0;
}

std::size_t SdlScaledImageCache::find(const Key& key) const {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = home(key);
    while (_slots[i].used && !(_slots[i].key == key)) i = (i + 1) & mask;
    return i;
}

// The key must not be in the table yet, since the count goes up regardless. With 1024 slots the
// 768th entry still fits (3072 against 3072) and the 769th doubles the table first.
void SdlScaledImageCache::insert(const Key& key, const SdlScaledImage& image) {
    // At most three quarters full, so every probe run ends at a free slot soon.
    if ((_count + 1) * 4 > _slots.size() * 3) grow();
    // Looked up only after any growth, which gives entries new homes.
    Slot& slot = _slots[find(key)];
    slot = Slot{key, image, _frame, true};
    ++_count;
}

void SdlScaledImageCache::erase(std::size_t i) {
    const std::size_t mask = _slots.size() - 1;
    _slots[i] = Slot();
    --_count;
    for (std::size_t j = (i + 1) & mask; _slots[j].used; j = (j + 1) & mask) {
        std::size_t want = home(_slots[j].key);
        // Entry j may move into the hole at i when its home is not within (i, j].
        bool between = i <= j ? (want > i && want <= j) : (want > i || want <= j);
        // With the hole at 5, an entry at 7 whose home is 6 stays, while one whose home is 5
        // moves, because its probe would stop at the hole. Wrapped, with the hole at 1023, an
        // entry at 1 with home 0 stays and one with home 1023 moves.
        if (between) continue;
        _slots[i] = _slots[j];
        _slots[j] = Slot();
        i = j;
    }
}

void SdlScaledImageCache::grow() {
    std::vector<Slot> old(_slots.size() * 2);
    old.swap(_slots);
    _count = 0;
    for (const Slot& slot : old) {
        if (!slot.used) continue;
        // The whole slot is copied, so an entry keeps its age, but its place is probed anew under
        // the longer mask.
        _slots[find(slot.key)] = slot;
        ++_count;
    }
}

SdlScaledImage SdlScaledImageCache::get(const Key& key, bool& made) {
    made = false;
    Slot& slot = _slots[find(key)];
    if (slot.used) {
        slot.lastUsed = _frame;
        return slot.image;
    }
    SdlScaledImage image = make(key);
    made = true;
    // A failure is not stored, so the next request for the key tries again. Growing may move the
    // table, so `slot` must not be used after this.
    if (image.texture) insert(key, image);
    return image;
}

void SdlScaledImageCache::endFrame() {
    // An entry last used in frame 10 goes when the counter reaches 41. The unsigned difference
    // stays right when the counter wraps.
    ++_frame;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // An entry moved back into slot i by erase() is looked at again.
        while (_slots[i].used && _frame - _slots[i].lastUsed > MAX_IDLE_FRAMES) {
            SDL_DestroyTexture(_slots[i].image.texture);
            erase(i);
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
    // The cache does not own the source, so its blend mode and tints are saved here and put back
    // after the copy.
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

    // Starts as not opaque, so a failed read back leaves the picture blended.
    SdlScaledImage image{texture, false};
    _readBack.resize(std::size_t(key.width) * std::size_t(key.height));
    // Reads from the current render target, so this must come before the previous target is
    // restored.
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
