#pragma once
#include <string>
#include <vector>
#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

// A line or block of text. Its size never depends on a font library, so headless layout is
// the same everywhere: each character (UTF-8 code point) is 0.55 x the font size wide, each
// line 1.25 x the font size high; explicit dimensions replace the measured box. Drawing is
// one Renderer::drawText fitted into the content box. Anchor: the centre.
class Label : public Node {
public:
    static constexpr float CHAR_WIDTH_PER_SIZE = 0.55f;
    static constexpr float LINE_HEIGHT_PER_SIZE = 1.25f;

    // `fontFile` is a TrueType file name; the system-font variant takes a face name.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize);
    // A bitmap font (".fnt" JSON: face, size, colour, outline). Null, with one log line,
    // when the font file is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextAlign align = TextAlign::Left);
    static Label* create();

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // The number of code points, not bytes.
    std::size_t getStringLength() const;

    // Bitmap fonts keep their face but take the new file's size and look.
    bool setBMFontFilePath(const std::string& fntFile);
    void setTTFFont(const std::string& fontFile) {
        _drawn.font = fontFile;
        _bitmapFont = false;
    }
    const std::string& getFontName() const { return _drawn.font; }
    bool isBitmapFont() const { return _bitmapFont; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int size = 1);
    void disableOutline() { _outlineSize = 0; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }

    void setAlignment(TextAlign align) { _align = align; }
    void setHorizontalAlignment(TextAlign align) { _align = align; }
    TextAlign getAlignment() const { return _align; }

    // A fixed box; a zero width or height is measured from the text instead.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // Wraps lines longer than `width` at spaces (or inside a word that alone is too long).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }

    // The text as drawn, wrapped lines joined by '\n'. Laid out when the text, the font size
    // or the box changes, not on every draw.
    const std::string& getLayoutText() const { return _drawn.text; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    Label() = default;

private:
    // Lays the text out again when it is stale, then sizes the node to it.
    void updateContent();

    std::string _text;
    bool _bitmapFont = false;
    float _fontSize = 24.0f;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
    TextAlign _align = TextAlign::Left;
    Size _dimensions;
    float _maxLineWidth = 0.0f;
    Size _layoutSize;
    bool _layoutStale = true;
    // What a draw hands the renderer. It holds the font name and the laid-out text themselves,
    // so a draw (the first of a new label too) copies no string.
    TextDraw _drawn;
};

}  // namespace eng
