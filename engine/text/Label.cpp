/*
 * Measures text by counting characters, wraps it, and hands it to the renderer. Setters that
 * affect the layout mark it stale and call updateContent, which rebuilds the drawn text and sizes
 * the node to it. Colours, outline and alignment do not change the measured box, so their setters
 * only store a value that the next draw picks up. The laid-out text and the font name live in the
 * same TextDraw that draw completes and passes on.
 */
#include "engine/text/Label.h"
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>
#include "engine/scene/Director.h"
#include "engine/text/BitmapFontCache.h"

namespace eng {

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx; every other byte is taken as the start of a
// code point, which is how characters are counted here.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t codePointCount(std::string_view s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return !isContinuationByte(c); }));
}

// Byte length of the first `count` code points.
std::size_t bytesOfCodePoints(const std::string& s, std::size_t count) {
    // The loop stops on the first byte of the code point after the wanted ones, so a cut there
    // never splits a character: for "aéb" and a count of 2 it returns 3. A shorter string gives
    // its whole length.
    std::size_t i = 0;
    for (std::size_t seen = 0; i < s.size(); ++i) {
        if (!isContinuationByte(s[i]) && seen++ == count) break;
    }
    return i;
}

// Gives one part more than there are separators, so an empty string gives one empty part and two
// separators in a row give an empty part between them.
std::vector<std::string> splitOn(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = s.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(s.substr(start, end - start));
    parts.push_back(s.substr(start));
    return parts;
}

// Greedy wrap at spaces; a word longer than a whole line is cut.
void wrapLine(const std::string& line, std::size_t maxChars, std::vector<std::string>& out) {
    // With maxChars 5, "ab cdefghij k" becomes "ab", "cdefg" and "hij k": the long word starts on
    // a line of its own, is cut at 5, and its rest is filled up with the next word.
    std::string current;
    for (const std::string& word : splitOn(line, ' ')) {
        std::string candidate = current.empty() ? word : current + " " + word;
        if (codePointCount(candidate) <= maxChars) {
            current = candidate;
            continue;
        }
        if (!current.empty()) out.push_back(current);
        current = word;
        // maxChars must be at least 1: with 0 the cut would be 0 bytes long and the loop would
        // never end.
        while (codePointCount(current) > maxChars) {
            std::size_t cut = bytesOfCodePoints(current, maxChars);
            out.push_back(current.substr(0, cut));
            current = current.substr(cut);
        }
    }
    // Pushed even when empty, so a blank line in the text still takes up a line.
    out.push_back(current);
}

Color4B tinted(const Color4B& base, const DrawState& state) {
    // The added 0.5 rounds alpha to the nearest value, as the cast alone would truncate: 255 at
    // opacity 0.5 gives 128. The colour channels are multiplied in integers and round down.
    float alpha = float(base.a) * std::clamp(state.opacity, 0.0f, 1.0f) + 0.5f;
    return Color4B(uint8_t(base.r * state.color.r / 255), uint8_t(base.g * state.color.g / 255),
                   uint8_t(base.b * state.color.b / 255), uint8_t(alpha));
}

}  // namespace

Label* Label::create() {
    auto* label = new Label();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    Label* label = create();
    label->_drawn.font = fontFile;
    label->_fontSize = fontSize;
    // Comes after the size, which the layout needs. The stale flag starts out true, so even an
    // empty text is laid out here.
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize) {
    return createWithTTF(text, font, fontSize);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextAlign align) {
    Label* label = create();
    // create has already autoreleased the label, so a failed load needs no release.
    if (!label->setBMFontFilePath(fntFile)) return nullptr;
    label->_align = align;
    label->setString(text);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text) {
    // Counters and timers set the same text every frame: only a new text is laid out again.
    if (text != _text) {
        _text = text;
        _layoutStale = true;
    }
    // Called for an unchanged text too: it then just puts the measured size back on the node, in
    // case another content size was set meanwhile.
    updateContent();
}

std::size_t Label::getStringLength() const { return codePointCount(_text); }

bool Label::setBMFontFilePath(const std::string& fntFile) {
    Director* director = Director::getInstance();
    const BitmapFontLook* found = director ? director->getBitmapFontCache()->load(fntFile) : nullptr;
    // Leaves before any field is touched, so a failed load keeps the label's former font and look.
    if (!found) return false;
    const BitmapFontLook& look = *found;
    _drawn.font = fntFile;
    _bitmapFont = true;
    _fontSize = look.size;
    _textColor = look.color;
    _outlineSize = look.outlineSize;
    _outlineColor = look.outlineColor;
    _layoutStale = true;
    updateContent();
    return true;
}

void Label::setFontSize(float size) {
    _fontSize = std::max(0.0f, size);
    _layoutStale = true;
    updateContent();
}

void Label::enableOutline(const Color4B& color, int size) {
    _outlineColor = color;
    _outlineSize = std::max(0, size);
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    _layoutStale = true;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(0.0f, width);
    _layoutStale = true;
    updateContent();
}

void Label::updateContent() {
    if (_layoutStale) {
        // Lines that need no wrapping go straight into the drawn text: a counter's new value
        // is laid out without a list of lines on the heap.
        _drawn.text.clear();
        std::size_t widest = 0;
        std::size_t lineCount = 0;
        auto addLine = [&](std::string_view line) {
            if (lineCount++ > 0) _drawn.text += '\n';
            _drawn.text.append(line);
            widest = std::max(widest, codePointCount(line));
        };
        // A fixed width takes precedence over the maximum line width.
        const float wrapWidth = _dimensions.width > 0.0f ? _dimensions.width : _maxLineWidth;
        const float charWidth = CHAR_WIDTH_PER_SIZE * _fontSize;
        // A font size of 0 gives a character width of 0, so wrapping is turned off rather than
        // dividing by it.
        const bool wraps = wrapWidth > 0.0f && charWidth > 0.0f;
        const std::string_view text(_text);
        // An empty text adds no line and so measures 0 high. A text ending in a newline gets a
        // last empty line, since substr at the very end of a string is valid.
        for (std::size_t start = 0; !text.empty();) {
            const std::size_t end = text.find('\n', start);
            const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
            if (wraps) {
                std::vector<std::string> wrapped;
                // At width 100 and font size 20 a character is 11 wide, so 9 fit on a line. The
                // minimum of 1 keeps wrapLine's cutting loop moving in a box narrower than one
                // character.
                auto maxChars = std::max<std::size_t>(1, std::size_t(std::floor(wrapWidth / charWidth)));
                wrapLine(std::string(line), maxChars, wrapped);
                for (const std::string& part : wrapped) addLine(part);
            } else {
                addLine(line);
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        // Each side is fixed or measured on its own: two lines, the longer of 9 characters, at
        // size 20 measure 99 by 50.
        float width = _dimensions.width > 0.0f ? _dimensions.width : charWidth * float(widest);
        float height = _dimensions.height > 0.0f ? _dimensions.height
                                                 : LINE_HEIGHT_PER_SIZE * _fontSize * float(lineCount);
        _layoutSize = Size(width, height);
        _layoutStale = false;
    }
    setContentSize(_layoutSize);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (_text.empty()) return;
    TextDraw& text = _drawn;
    text.bitmapFont = _bitmapFont;
    text.fontSize = _fontSize;
    text.color = tinted(_textColor, state);
    text.outlineColor = tinted(_outlineColor, state);
    text.outlineSize = _outlineSize;
    text.align = _align;
    // The node's present content size is used, not _layoutSize, so a size set on the node from
    // outside is what the text is fitted into.
    text.box = getContentSize();
    text.nodeToWorld = nodeToWorld;
    renderer.drawText(text);
}

}  // namespace eng
