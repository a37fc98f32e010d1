#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/base/Size.h"
#include "engine/render/Renderer.h"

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

// Draws the scene graph with an SDL_Renderer. The design space (y up) is stretched over the
// renderer's whole output with the exact-fit rule: x scale = output width / design width,
// y scale = output height / design height. Textures are decoded from their files on first
// use; a texture whose file cannot be loaded draws as a magenta box.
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

    void beginFrame(const Color4B& clearColor) override;
    // Resets clipping and ages the text cache; does not present, so readPixels still sees
    // the frame. The window owner presents.
    void endFrame() override;
    void drawTexture(Texture2D* texture, const Rect& source, bool rotated, const Quad& quad,
                     const Color4B& color) override;
    void drawSolid(const Quad& quad, const Color4B& color) override;
    void drawText(const TextDraw& text) override;
    void pushClip(const Quad& quad) override;
    void popClip() override;

    // The current frame's pixels; legal between drawing and SDL_RenderPresent.
    RgbaImage readPixels() const;
    // The current frame as a PNG file; false (with one log line) on failure.
    bool savePng(const std::string& path) const;

    SDL_Renderer* getSdlRenderer() const { return _renderer; }
    SdlTextRenderer& getTextRenderer() { return *_text; }
    SdlTextureCache& getTextureCache() { return *_textures; }

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    void updateScale();
    // `turned`: the texture coordinates run at 90 degrees to the corners (rotated frames).
    void drawQuad(SDL_Texture* texture, const float (&u)[4], const float (&v)[4], const Quad& quad,
                  const Color4B& color, bool turned = false);
    void drawImage(SDL_Texture* texture, const Rect& source, bool rotated, const Quad& quad, const Color4B& color);
    PixelRect pixelBounds(const Quad& quad) const;
    void applyClip();

    SDL_Renderer* _renderer;
    Size _designSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    std::unique_ptr<SdlTextureCache> _textures;
    std::unique_ptr<SdlTextRenderer> _text;
    std::vector<PixelRect> _clips;
};

}  // namespace eng
