#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// A picture drawn at a fixed pixel size, ready to be copied one to one.
struct SdlScaledImage {
    SDL_Texture* texture = nullptr;
    // Every pixel fully covers what lies beneath, so it may be copied without blending.
    bool opaque = false;
};

// Pictures scaled once to the size they are drawn at, for a software renderer. A scaled copy
// cut by a clip rectangle samples its source from the cut edge, so the same sprite drawn whole
// and drawn in part would differ by a fraction of a pixel; a one-to-one copy clips exactly.
// Drawing the scaled picture once and copying it also spares the software scaler's work on
// every frame for pictures that keep their size (backgrounds, bars, buttons, bubbles).
// Entries unused for MAX_IDLE_FRAMES frames are dropped (a pulsing sprite makes a size a
// frame). The entries live in one open-addressed table that only grows, so a new size costs
// no allocation of ours once the table has room. Owns its textures; destroy it before the
// SDL_Renderer.
class SdlScaledImageCache {
public:
    static constexpr unsigned MAX_IDLE_FRAMES = 30;

    struct Key {
        SDL_Texture* source = nullptr;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        int width = 0, height = 0;
        bool flipX = false, flipY = false;
        bool operator==(const Key&) const = default;
    };

    explicit SdlScaledImageCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlScaledImageCache();
    SdlScaledImageCache(const SdlScaledImageCache&) = delete;
    SdlScaledImageCache& operator=(const SdlScaledImageCache&) = delete;

    // The picture for `key`, made now if it is new (`made`). Making one changes the render
    // target and clip of the SDL_Renderer; the caller sets its own again. Null texture on failure.
    SdlScaledImage get(const Key& key, bool& made);
    // Ages the entries; called once per drawn frame.
    void endFrame();
    void clear();
    std::size_t size() const { return _count; }

private:
    static constexpr std::size_t INITIAL_SLOTS = 1024;

    struct Slot {
        Key key;
        SdlScaledImage image;
        unsigned lastUsed = 0;
        bool used = false;
    };

    static std::size_t hashOf(const Key& key);
    std::size_t home(const Key& key) const { return hashOf(key) & (_slots.size() - 1); }
    // The slot holding `key`, or the free slot where it would go.
    std::size_t find(const Key& key) const;
    void insert(const Key& key, const SdlScaledImage& image);
    // Empties slot `i` and moves later entries of its probe run back, so no lookup breaks.
    void erase(std::size_t i);
    void grow();
    SdlScaledImage make(const Key& key);

    SDL_Renderer* _renderer;
    std::vector<Slot> _slots = std::vector<Slot>(INITIAL_SLOTS);
    std::size_t _count = 0;
    std::vector<uint32_t> _readBack;
    unsigned _frame = 0;
};

}  // namespace eng
