#include "engine/text/Label.h"
#include <rapidjson/document.h>
#include <algorithm>
#include <cmath>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/JsonText.h"

namespace eng {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t codePointCount(const std::string& s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return !isContinuationByte(c); }));
}

// Byte length of the first `count` code points.
std::size_t bytesOfCodePoints(const std::string& s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < s.size(); ++i) {
        if (!isContinuationByte(s[i]) && seen++ == count) break;
    }
    return i;
}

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
    std::string current;
    for (const std::string& word : splitOn(line, ' ')) {
        std::string candidate = current.empty() ? word : current + " " + word;
        if (codePointCount(candidate) <= maxChars) {
            current = candidate;
            continue;
        }
        if (!current.empty()) out.push_back(current);
        current = word;
        while (codePointCount(current) > maxChars) {
            std::size_t cut = bytesOfCodePoints(current, maxChars);
            out.push_back(current.substr(0, cut));
            current = current.substr(cut);
        }
    }
    out.push_back(current);
}

bool readColor(const rapidjson::Value& v, Color4B& color) {
    if (!v.IsArray() || v.Size() != 4) return false;
    uint8_t c[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!v[i].IsInt()) return false;
        c[i] = static_cast<uint8_t>(std::clamp(v[i].GetInt(), 0, 255));
    }
    color = Color4B(c[0], c[1], c[2], c[3]);
    return true;
}

struct BitmapFontLook {
    float size = 0.0f;
    Color4B color = Color4B::WHITE;
    int outlineSize = 0;
    Color4B outlineColor = Color4B::BLACK;
};

bool readBitmapFont(const std::string& fntFile, BitmapFontLook& look) {
    // A font file is a few hundred bytes; a face of thousands of points would make glyph
    // pictures of gigabytes.
    constexpr double kMaxFontSize = 1000.0;
    std::string text, fault;
    if (!FileUtils::getInstance()->getContents(fntFile, text, std::size_t(1) << 20, &fault)) {
        log("Label: bitmap font not found: \"%s\" (%s)", fntFile.c_str(), fault.c_str());
        return false;
    }
    rapidjson::Document doc;
    if (!JsonText::parse(text, doc, fault, 16)) {
        log("Label: malformed bitmap font \"%s\": %s", fntFile.c_str(), fault.c_str());
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("size") || !doc["size"].IsNumber() || doc["size"].GetFloat() <= 0.0f ||
        doc["size"].GetDouble() > kMaxFontSize) {
        log("Label: malformed bitmap font \"%s\" (needs a \"size\" above 0 and at most 1000)", fntFile.c_str());
        return false;
    }
    look.size = doc["size"].GetFloat();
    if (doc.HasMember("color")) readColor(doc["color"], look.color);
    if (doc.HasMember("outline") && doc["outline"].IsObject()) {
        const rapidjson::Value& outline = doc["outline"];
        if (outline.HasMember("size") && outline["size"].IsInt()) look.outlineSize = std::clamp(outline["size"].GetInt(), 0, 100);
        if (outline.HasMember("color")) readColor(outline["color"], look.outlineColor);
    }
    return true;
}

Color4B tinted(const Color4B& base, const DrawState& state) {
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
    label->_font = fontFile;
    label->_fontSize = fontSize;
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize) {
    return createWithTTF(text, font, fontSize);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextAlign align) {
    Label* label = create();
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
    updateContent();
}

std::size_t Label::getStringLength() const { return codePointCount(_text); }

bool Label::setBMFontFilePath(const std::string& fntFile) {
    BitmapFontLook look;
    if (!readBitmapFont(fntFile, look)) return false;
    _font = fntFile;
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

void Label::layoutLines(std::vector<std::string>& lines) const {
    lines.clear();
    if (_text.empty()) return;
    float wrapWidth = _dimensions.width > 0.0f ? _dimensions.width : _maxLineWidth;
    float charWidth = CHAR_WIDTH_PER_SIZE * _fontSize;
    for (const std::string& line : splitOn(_text, '\n')) {
        if (wrapWidth > 0.0f && charWidth > 0.0f) {
            auto maxChars = std::max<std::size_t>(1, std::size_t(std::floor(wrapWidth / charWidth)));
            wrapLine(line, maxChars, lines);
        } else {
            lines.push_back(line);
        }
    }
}

void Label::updateContent() {
    if (_layoutStale) {
        std::vector<std::string> lines;
        layoutLines(lines);
        _layoutText.clear();
        std::size_t widest = 0;
        for (const std::string& line : lines) {
            if (&line != &lines.front()) _layoutText += '\n';
            _layoutText += line;
            widest = std::max(widest, codePointCount(line));
        }
        float width = _dimensions.width > 0.0f ? _dimensions.width : CHAR_WIDTH_PER_SIZE * _fontSize * float(widest);
        float height = _dimensions.height > 0.0f ? _dimensions.height
                                                 : LINE_HEIGHT_PER_SIZE * _fontSize * float(lines.size());
        _layoutSize = Size(width, height);
        _layoutStale = false;
    }
    setContentSize(_layoutSize);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (_text.empty()) return;
    TextDraw& text = _drawn;
    text.text = _layoutText;
    text.font = _font;
    text.bitmapFont = _bitmapFont;
    text.fontSize = _fontSize;
    text.color = tinted(_textColor, state);
    text.outlineColor = tinted(_outlineColor, state);
    text.outlineSize = _outlineSize;
    text.align = _align;
    text.box = getContentSize();
    text.nodeToWorld = nodeToWorld;
    renderer.drawText(text);
}

}  // namespace eng
