#pragma once
#include <string>
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace eng {

class Texture2D;

// Corners of a drawn quad in world design units (y up): bottom-left, bottom-right, top-left,
// top-right. Any affine node transform (rotation, non-uniform scale) maps to such a quad.
struct Quad {
    Vec2 bl, br, tl, tr;
};

enum class TextAlign { Left, Center, Right };

// A label's text as the node tree wants it drawn: fitted into `box` (local units) by
// `nodeToWorld`. Fonts are a TTF file name or a bitmap-font file name (`bitmapFont` true).
struct TextDraw {
    std::string text;
    std::string font;
    bool bitmapFont = false;
    float fontSize = 24.0f;
    Color4B color = Color4B::WHITE;
    Color4B outlineColor = Color4B::BLACK;
    int outlineSize = 0;
    TextAlign align = TextAlign::Center;
    Size box;
    AffineTransform nodeToWorld;
};

// What the scene graph draws through. The headless engine uses NullRenderer; the SDL backend
// implements the same interface. Every call happens on the main thread between beginFrame
// and endFrame, in back-to-front order.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    // `source` is the rectangle of the texture in pixels with its origin at the image's
    // top-left corner (image convention, y down). `rotated` means the source rectangle holds
    // the picture turned 90 degrees clockwise, as packed atlases store some frames.
    virtual void drawTexture(Texture2D* texture, const Rect& source, bool rotated, const Quad& quad,
                             const Color4B& color) = 0;
    virtual void drawSolid(const Quad& quad, const Color4B& color) = 0;
    virtual void drawText(const TextDraw& text) = 0;

    // Clipping nests; each push narrows the drawable area to the quad's world bounds.
    virtual void pushClip(const Quad& quad) = 0;
    virtual void popClip() = 0;
};

// Counts what would be drawn; used headless.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Color4B&) override { ++frames; }
    void endFrame() override {}
    void drawTexture(Texture2D*, const Rect&, bool, const Quad&, const Color4B&) override { ++textures; }
    void drawSolid(const Quad&, const Color4B&) override { ++solids; }
    void drawText(const TextDraw&) override { ++texts; }
    void pushClip(const Quad&) override { ++clipDepth; }
    void popClip() override { --clipDepth; }

    int frames = 0, textures = 0, solids = 0, texts = 0, clipDepth = 0;
};

}  // namespace eng
