/*
 * Renders text with SDL_ttf and blends it pixel by pixel onto a Canvas. drawCentered finds a font
 * size by measuring, then sends the outline and the fill through blitText in that order, so the
 * fill lies on top. Fonts are opened on demand by font() and stay owned by the painter, so callers
 * must not close them.
 */
#include "TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace assetgen {

TextPainter::TextPainter(std::string fontPath) : _fontPath(std::move(fontPath)) { _ready = TTF_Init() == 0; }

TextPainter::~TextPainter() {
    // Fonts have to be closed while SDL_ttf is still initialised, hence before TTF_Quit.
    for (auto& entry : _fonts) TTF_CloseFont(entry.second);
    if (_ready) TTF_Quit();
}

TTF_Font* TextPainter::font(int size) {
    auto it = _fonts.find(size);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = _ready ? TTF_OpenFont(_fontPath.c_str(), size) : nullptr;
    if (f) _fonts[size] = f;
    return f;
}

void TextPainter::blitText(Canvas& canvas, TTF_Font* f, const std::string& text, int x, int y, const Rgba& color) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!rendered) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return;
    for (int sy = 0; sy < rgba->h; ++sy) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + sy * rgba->pitch;
        for (int sx = 0; sx < rgba->w; ++sx) {
            // RGBA32 fixes the byte order in memory, so alpha is byte 3 on any machine.
            const uint8_t a = row[sx * 4 + 3];
            if (a) canvas.blendPixel(x + sx, y + sy, color, a / 255.0f);
        }
    }
    SDL_FreeSurface(rgba);
}

void TextPainter::drawCentered(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth,
                               float maxHeight, const Rgba& color, int outline, const Rgba& outlineColor) {
    if (text.empty()) return;
    int size = std::max(6, static_cast<int>(maxHeight * 0.9f));
    TTF_Font* f = nullptr;
    int w = 0, h = 0;
    // Each try drops about a tenth of the size, at least 1: 60, 54, 49, 45 and so on. Text that
    // fits at no size is still drawn with the last font tried.
    for (; size >= 6; size -= std::max(1, size / 10)) {
        f = font(size);
        if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return;
        if (w + 2 * outline <= maxWidth && TTF_FontAscent(f) + 2 * outline <= maxHeight * 1.1f) break;
    }
    if (!f) return;
    const int x = static_cast<int>(std::lround(cx - w / 2.0f));
    // Centre on the capitals (about 0.72 of the size below the ascent line), not the line box.
    const int y = static_cast<int>(std::lround(cy - (TTF_FontAscent(f) - 0.36f * size)));
    if (outline > 0) {
        // The face's own outline rendering: glyphs grown by `outline` pixels on every side.
        TTF_SetFontOutline(f, outline);
        // The outlined surface is larger by `outline` on each side; shifting it back by that much
        // keeps both layers aligned.
        blitText(canvas, f, text, x - outline, y - outline, outlineColor);
        // The font is shared through the cache, so a leftover outline would distort later
        // measuring and drawing.
        TTF_SetFontOutline(f, 0);
    }
    blitText(canvas, f, text, x, y, color);
}

}  // namespace assetgen
