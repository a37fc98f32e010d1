#pragma once
#include <map>
#include <string>

#include "Canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// Draws short labels ("B", "+2", "FEVER!") with the bold DejaVu face. Fonts are opened once
// per pixel size and closed with the painter.
class TextPainter {
public:
    explicit TextPainter(std::string fontPath);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ok() const { return _ready; }

    // Centres `text` on (cx, cy), shrinking the size until it fits `maxWidth` x `maxHeight`.
    // An outline of `outline` pixels in `outlineColor` is drawn first when outline > 0.
    void drawCentered(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth, float maxHeight,
                      const Rgba& color, int outline = 0, const Rgba& outlineColor = {0, 0, 0, 255});

private:
    TTF_Font* font(int size);
    void blitText(Canvas& canvas, TTF_Font* font, const std::string& text, int x, int y, const Rgba& color);

    std::string _fontPath;
    std::map<int, TTF_Font*> _fonts;
    bool _ready = false;
};

}  // namespace assetgen
