#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/base/Size.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlScaledImageCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlTextRenderer;
class SdlTextureCache;

// One frame read back from the renderer: `width` x `height` pixels, 4 bytes each (R, G, B, A),
// rows from the top of the window down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // The pixel at (x, y) from the top-left corner; transparent black outside the image.
    uint32_t rgbaAt(int x, int y) const;
};

// How much of a frame is drawn again.
enum class RedrawPolicy {
    // The whole frame, every frame (pictures, tests, benchmarks).
    Everything,
    // The whole frame, but only when something differs from the last frame drawn: for a
    // target that does not keep its pixels between frames (a double-buffered window).
    WhenChanged,
    // Only the rectangles where something differs from the last frame drawn: for a target
    // that keeps its pixels (a software window surface).
    DamagedOnly,
};

// Draws the scene graph with an SDL_Renderer. The design space (y up) is stretched over the
// renderer's whole output with the exact-fit rule: x scale = output width / design width,
// y scale = output height / design height. Textures are decoded from their files on first
// use; a texture whose file cannot be loaded draws as a magenta box.
// A frame's draw calls are recorded and drawn when the frame ends (or is read back), so the
// frame can be compared with the one before: under the WhenChanged and DamagedOnly policies an
// unchanged frame draws nothing (getDamage() is empty and nothing needs presenting). On a
// software renderer, scaled pictures are scaled once per size (SdlScaledImageCache), so a
// frame drawn in part has exactly the pixels of the same frame drawn whole.
// Does not own the SDL_Renderer, which must outlive this object.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer, const Size& designSize = Size(720, 1280));
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setDesignSize(const Size& designSize);
    const Size& getDesignSize() const { return _designSize; }
    // Output pixels per design unit, as of the last beginFrame (or construction).
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Design point (y up) to output pixel coordinates (y down).
    Vec2 designToPixel(const Vec2& point) const;

    void setRedrawPolicy(RedrawPolicy policy) { _policy = policy; }
    RedrawPolicy getRedrawPolicy() const { return _policy; }
    // The next frame is drawn whole: the target lost its pixels (exposed, resized, reset).
    void invalidate() { _invalid = true; }
    // Where the last frame drew, in output pixels (the whole output for a frame drawn whole);
    // empty when it was unchanged. The window owner presents these.
    const std::vector<PixelRect>& getDamage() const { return _damage.rects(); }
    // Commands recorded in the last frame, and output pixels drawn since construction.
    std::size_t getCommandCount() const { return _previous.size(); }
    int64_t getDrawnPixels() const { return _drawnPixels; }

    void beginFrame(const Color4B& clearColor) override;
    // Draws what the frame changed, resets clipping and ages the caches; does not present, so
    // readPixels still sees the frame. The window owner presents.
    void endFrame() override;
    void drawTexture(Texture2D* texture, const Rect& source, bool rotated, const Quad& quad,
                     const Color4B& color) override;
    void drawSolid(const Quad& quad, const Color4B& color) override;
    void drawText(const TextDraw& text) override;
    void pushClip(const Quad& quad) override;
    void popClip() override;

    // The current frame's pixels (what was recorded so far is drawn first); legal between
    // drawing and SDL_RenderPresent.
    RgbaImage readPixels();
    // The current frame as a PNG file; false (with one log line) on failure.
    bool savePng(const std::string& path);

    SDL_Renderer* getSdlRenderer() const { return _renderer; }
    SdlTextRenderer& getTextRenderer() { return *_text; }
    SdlTextureCache& getTextureCache() { return *_textures; }

private:
    // One recorded draw: a picture (or a solid fill when `texture` is null) mapped onto a
    // quad in output pixels, under the scene's clip.
    struct DrawCommand {
        SDL_Texture* texture = nullptr;
        Rect source;
        bool rotated = false;
        Vec2 corners[4];  // bl, br, tl, tr
        Color4B color;
        PixelRect clip;
        // Derived when the frame is drawn: how, every pixel the command can touch, and for
        // an upright quad its pixel rectangle, source rectangle and scaled picture.
        enum class How : uint8_t { Geometry, Fill, Copy, CopyScaled };
        How how = How::Geometry;
        PixelRect bounds;
        PixelRect rect;
        PixelRect srcRect;
        SdlScaledImageCache::Key scaledKey;
        bool sameDrawAs(const DrawCommand& o) const;
    };

    void updateScale();
    void record(SDL_Texture* texture, const Rect& source, bool rotated, const Quad& quad, const Color4B& color);
    PixelRect pixelBounds(const Quad& quad) const;
    PixelRect outputRect() const { return {0, 0, _outputW, _outputH}; }
    // Draws the commands recorded since the last flush of this frame.
    void flush();
    void findDamage();
    void drawWhole();
    void drawDamaged();
    void prepare(DrawCommand& command);
    void execute(const DrawCommand& command, const PixelRect& clip);
    void executeGeometry(const DrawCommand& command);
    void setClip(const PixelRect& clip);

    SDL_Renderer* _renderer;
    Size _designSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    std::unique_ptr<SdlTextureCache> _textures;
    std::unique_ptr<SdlTextRenderer> _text;
    std::unique_ptr<SdlScaledImageCache> _scaled;
    bool _software = false;
    std::vector<PixelRect> _clips;

    RedrawPolicy _policy = RedrawPolicy::Everything;
    std::vector<DrawCommand> _commands;
    std::vector<DrawCommand> _previous;
    std::size_t _flushed = 0;
    bool _flushedOnce = true;
    DamageRegion _damage;
    bool _invalid = true;
    Color4B _clearColor;
    Color4B _previousClearColor;
    int _outputW = 0, _outputH = 0;
    int _previousW = 0, _previousH = 0;
    PixelRect _appliedClip;
    int64_t _drawnPixels = 0;
};

}  // namespace eng
