/*
 * Turns small JSON font descriptions into size, colour and outline values and remembers the good
 * ones by file name. A lookup goes to the map first and reads the file only on a miss; reading
 * passes through file contents, JSON parse and size check, and gives up at the first that fails.
 * Colour and outline are optional: one that is absent or malformed leaves the default in place and
 * the file still loads.
 */
#include "engine/text/BitmapFontCache.h"
#include <rapidjson/document.h>
#include <algorithm>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/JsonText.h"

namespace eng {

namespace {

// Writes color only after all four elements have proved to be ints, so a bad array leaves the
// caller's value whole. Out-of-range numbers are clamped: [300, -5, 0, 255] gives 255, 0, 0, 255.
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

}  // namespace

bool BitmapFontCache::read(const std::string& fntFile, BitmapFontLook& look) {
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
    // The order of the tests matters: operator[] needs an object and asserts on a missing member,
    // so IsObject and HasMember come first.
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

const BitmapFontLook* BitmapFontCache::load(const std::string& fntFile) {
    auto known = _looks.find(fntFile);
    if (known != _looks.end()) return &known->second;
    BitmapFontLook look;
    if (!read(fntFile, look)) return nullptr;
    // Elements of an unordered_map keep their address through a rehash, so pointers handed out
    // earlier stay valid as more fonts are added.
    return &_looks.emplace(fntFile, look).first->second;
}

}  // namespace eng
