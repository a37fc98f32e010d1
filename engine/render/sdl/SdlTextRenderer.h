#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontFamily.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;

namespace eng {

// A text rendered once into a texture: `width` x `height` pixels.
struct SdlTextImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// Turns TextDraw requests into cached textures with SDL_ttf. A texture is keyed by text, font
// file, pixel size, alignment and colours, so a label that does not change costs one lookup a
// frame; textures unused for a while are dropped (score counters make a new text every frame).
// Owns its fonts and textures; destroy it before the SDL_Renderer and before TTF_Quit.
//
// The face follows eng::FontSettings: with a Korean, Japanese or Chinese family every text is
// drawn with that family's face (the first of its faces installed); with Latin the label's
// own font. A face that lacks a glyph of the text gives way to the next face that has them
// all, so no script is drawn as empty boxes while any installed face covers it.
class SdlTextRenderer {
public:
    static constexpr const char* SYSTEM_FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
    static constexpr int MAX_IDLE_FRAMES = 90;

    explicit SdlTextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    // `text` rendered with glyphs `pixelScale` pixels per design unit. The image's colours are
    // the fill and outline with their alpha relative to `outAlpha`, the alpha the caller
    // multiplies in when drawing, so a fading label keeps its texture. Empty texture when
    // nothing can be drawn (empty text, no usable font).
    SdlTextImage render(const TextDraw& text, float pixelScale, uint8_t& outAlpha);
    // Drops textures not used for MAX_IDLE_FRAMES frames; called once per frame.
    void endFrame();
    void clear();
    std::size_t cachedTextCount() const { return _texts.size(); }

    // Full path of the TrueType file for a label's font name (see the definition for the order).
    // The reference is valid until clear().
    const std::string& resolveFontPath(const std::string& font, bool bitmapFont);
    // The face `text` is drawn with at `pointSize` when the label's own font is `labelPath`,
    // under the current font family: `labelPath` itself or a reference valid until the next call.
    const std::string& chooseFace(const std::string& labelPath, const std::string& text, int pointSize);

private:
    struct CachedText {
        SdlTextImage image;
        unsigned lastUsed = 0;
    };

    _TTF_Font* fontFor(const std::string& path, int pointSize);
    // The system faces of a family, in order of preference (installed or not).
    static const std::vector<std::string>& familyFaces(FontFamily family);
    // True when the face at `path` has a glyph for every character of `text`.
    bool providesAll(const std::string& path, const std::string& text, int pointSize);
    std::string faceOfBitmapFont(const std::string& fntFile) const;
    SDL_Surface* renderSurface(_TTF_Font* font, const TextDraw& text, const Color4B& fill,
                               const Color4B& outline, int outlineSize);

    SDL_Renderer* _renderer;
    std::map<std::pair<std::string, int>, _TTF_Font*> _fonts;
    std::unordered_map<std::string, std::string> _fontPaths;
    std::unordered_map<std::string, CachedText> _texts;
    std::unordered_map<std::string, std::string> _faceChoices;
    std::unordered_map<std::string, bool> _installed;
    unsigned _frame = 0;
    // Lookup keys built in reused storage, so a frame of unchanged labels allocates nothing.
    std::string _scratch;
    std::string _textKey;
};

}  // namespace eng
