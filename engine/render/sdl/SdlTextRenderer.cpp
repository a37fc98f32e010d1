/*
 * Turns a text request into a texture with SDL_ttf and keeps the result for later frames. render()
 * converts sizes to pixels, gets a font file from resolveFontPath(), lets chooseFace() swap it for
 * one that has the glyphs, and looks in _texts; only a miss there rasterises the text. Font paths,
 * opened fonts and face choices have maps of their own, which endFrame() leaves alone while it
 * ages the textures. The two path lookups share _scratch for their keys, so each must be done with
 * it before the other starts.
 */
#include "engine/render/sdl/SdlTextRenderer.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <rapidjson/document.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/text/FontSettings.h"

namespace eng {

namespace {

constexpr int MAX_POINT_SIZE = 400;
// Face choices remembered before the memo starts afresh (counters make new texts every frame).
constexpr std::size_t MAX_FACE_CHOICES = 4096;

// Debian's packaged faces for the scripts of the game's texts. The micro-hei face covers Hangul,
// kana and the ideographs (and Latin), so it stands behind every family.
constexpr const char* WQY_MICROHEI = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* NANUM_GOTHIC = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* IPA_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
constexpr const char* NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* DROID_FALLBACK = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

bool isAscii(const std::string& text) {
    // Every byte of a multi-byte UTF-8 character has its top bit set, so one such byte settles it.
    // Empty text counts as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// The code points of UTF-8 text; a malformed byte counts as itself.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow it: 0xE3 is at least 0xE0 but below 0xF0, so
        // two.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (i + std::size_t(extra) >= text.size()) extra = 0;  // a sequence cut short
        // The mask keeps the payload bits of the lead byte, and each following byte adds six. For
        // E3 81 82 that gives 0x3, then 0xC1, then 0x3042.
        uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3Fu);
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // file.
    return std::filesystem::is_regular_file(path, ec);
}

bool mentionsBold(const std::string& name) {
    std::string lower(name);
    // The parameter is unsigned because std::tolower() is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("bold") != std::string::npos;
}

// Colour with its alpha taken relative to `base` (255 = exactly the drawn alpha).
SDL_Color relativeTo(const Color4B& c, uint8_t base) {
    // An alpha of 64 against a base of 128 becomes 127. The cap matters for a label without an
    // outline: `base` then comes from the fill alone, and the outline colour's alpha may be
    // larger. A base of 0 would divide by zero.
    auto a = base == 0 ? 0 : std::min(255, int(c.a) * 255 / int(base));
    return SDL_Color{c.r, c.g, c.b, uint8_t(a)};
}

int wrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// Written into `key`, whose storage is reused from frame to frame: a label drawn again costs
// no allocation.
void cacheKey(std::string& key, const TextDraw& text, const std::string& path, int pointSize, int outline,
              const SDL_Color& fill, const SDL_Color& stroke) {
    char numbers[96];
    // At most three ints of 11 characters, 16 hex digits and 6 bars, 55 in all, so the buffer
    // cannot cut a key short.
    std::snprintf(numbers, sizeof numbers, "|%d|%d|%d|%02x%02x%02x%02x|%02x%02x%02x%02x|", pointSize, outline,
                  int(text.align), fill.r, fill.g, fill.b, fill.a, stroke.r, stroke.g, stroke.b, stroke.a);
    key.assign(text.text);
    key += '\x1f';
    key += path;
    key += numbers;
}

}  // namespace

SdlTextRenderer::~SdlTextRenderer() { clear(); }

void SdlTextRenderer::clear() {
    for (auto& entry : _texts) SDL_DestroyTexture(entry.second.image.texture);
    _texts.clear();
    for (auto& entry : _fonts) {
        // A font that could not be opened is held as null and has nothing to close.
        if (entry.second) TTF_CloseFont(entry.second);
    }
    _fonts.clear();
    // Forgetting the paths and installed flags makes the next lookups ask the disk again. It also
    // ends the references handed out by resolveFontPath().
    _fontPaths.clear();
    _faceChoices.clear();
    _installed.clear();
}

void SdlTextRenderer::endFrame() {
    ++_frame;
    for (auto it = _texts.begin(); it != _texts.end();) {
        // A text last used in frame 10 survives until the counter reaches 101. The cast keeps the
        // comparison unsigned, as the wrapping frame difference is.
        if (_frame - it->second.lastUsed > unsigned(MAX_IDLE_FRAMES)) {
            SDL_DestroyTexture(it->second.image.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads the bitmap font's description as JSON and takes its "face" string. Every failure gives an
// empty name, for which resolveFontPath() falls back to DejaVu Sans.
std::string SdlTextRenderer::faceOfBitmapFont(const std::string& fntFile) const {
    std::string json;
    if (!FileUtils::getInstance()->getContents(fntFile, json)) return "";
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    // The order counts: rapidjson asserts when a member is asked of something that is not an
    // object, or when a missing member is read.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("face") || !doc["face"].IsString()) return "";
    return doc["face"].GetString();
}

// The game's own file through the search paths first, then the system face of that name,
// then DejaVu Sans (bold when the name says so), which every supported machine has.
const std::string& SdlTextRenderer::resolveFontPath(const std::string& font, bool bitmapFont) {
    std::string& key = _scratch;
    // The prefix keeps a bitmap font and a TrueType font of the same name apart, since they
    // resolve differently.
    key.assign(bitmapFont ? "b:" : "t:");
    key += font;
    auto known = _fontPaths.find(key);
    if (known != _fontPaths.end()) return known->second;

    std::string face = bitmapFont ? faceOfBitmapFont(font) : font;
    std::string path;
    if (!face.empty()) path = FileUtils::getInstance()->fullPathForFilename(face);
    if (path.empty() && !face.empty()) {
        // Only the last path component is kept, so "fonts/Some.ttf" is looked for as "Some.ttf" in
        // the system directory.
        std::string system = std::string(SYSTEM_FONT_DIR) + std::filesystem::path(face).filename().string();
        if (fileExists(system)) path = system;
    }
    if (path.empty()) {
        // This last resort is not checked on disk; if it is absent, fontFor() reports it.
        path = std::string(SYSTEM_FONT_DIR) + (mentionsBold(face) ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    }
    // An unordered_map does not move its elements when it grows, so references returned earlier
    // stay valid as fonts are added.
    return _fontPaths.emplace(key, path).first->second;
}

const std::vector<std::string>& SdlTextRenderer::familyFaces(FontFamily family) {
    // Empty, so under Latin the label's own font becomes the first candidate in chooseFace().
    static const std::vector<std::string> latin;
    static const std::vector<std::string> korean{NANUM_GOTHIC, WQY_MICROHEI, NOTO_CJK, DROID_FALLBACK};
    static const std::vector<std::string> japanese{IPA_GOTHIC, NOTO_CJK, WQY_MICROHEI, DROID_FALLBACK};
    static const std::vector<std::string> chinese{WQY_MICROHEI, NOTO_CJK, DROID_FALLBACK};
    switch (family) {
        case FontFamily::Korean: return korean;
        case FontFamily::Japanese: return japanese;
        case FontFamily::Chinese: return chinese;
        case FontFamily::Latin: break;
    }
    return latin;
}

bool SdlTextRenderer::providesAll(const std::string& path, const std::string& text, int pointSize) {
    auto installed = _installed.find(path);
    if (installed == _installed.end()) installed = _installed.emplace(path, fileExists(path)).first;
    // Checked before fontFor(), which would log an error for each face that is simply not
    // installed.
    if (!installed->second) return false;
    // Opened at the size to be drawn, so render() finds the chosen font already open.
    TTF_Font* font = fontFor(path, pointSize);
    if (!font) return false;
    for (uint32_t cp : codePoints(text)) {
        if (cp < 0x20) continue;  // line breaks and tabs are laid out, not drawn
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

// The family's faces first, then the label's own font, then every other face: the first that
// has all the glyphs wins; when none has them all, the first face installed.
const std::string& SdlTextRenderer::chooseFace(const std::string& labelPath, const std::string& text, int pointSize) {
    const FontFamily family = FontSettings::getFamily();
    // The common case skips the memo and the glyph checks altogether.
    if (family == FontFamily::Latin && isAscii(text)) return labelPath;
    std::string& key = _scratch;
    // The family is part of the key, so switching families does not bring back old choices. The
    // point size is not, so a choice made at one size serves them all.
    key.assign(1, char('0' + int(family)));
    key += '\x1f';
    key += labelPath;
    key += '\x1f';
    key += text;
    auto known = _faceChoices.find(key);
    if (known != _faceChoices.end()) return known->second;
    // A copy goes into the map, and _scratch keeps its storage for the next lookup.
    std::string memoKey = key;

    // For Japanese the order becomes IPA Gothic, Noto, Micro Hei, Droid, the label's own font and
    // then Nanum Gothic, the one face the other families add.
    std::vector<std::string> candidates = familyFaces(family);
    candidates.push_back(labelPath);
    for (FontFamily other : {FontFamily::Korean, FontFamily::Japanese, FontFamily::Chinese}) {
        for (const std::string& face : familyFaces(other)) {
            if (std::find(candidates.begin(), candidates.end(), face) == candidates.end()) candidates.push_back(face);
        }
    }
    std::string chosen;
    std::string firstInstalled;
    for (const std::string& face : candidates) {
        if (providesAll(face, text, pointSize)) {
            chosen = face;
            break;
        }
        // providesAll() has just filled in the flag for this face, so the index operator only
        // reads it.
        if (firstInstalled.empty() && _installed[face]) firstInstalled = face;
    }
    if (chosen.empty()) chosen = firstInstalled.empty() ? labelPath : firstInstalled;
    // Emptying the map ends references returned by earlier calls, which is why a result holds only
    // until the next call. `labelPath` must therefore not refer to an entry of this map.
    if (_faceChoices.size() >= MAX_FACE_CHOICES) _faceChoices.clear();
    return _faceChoices.emplace(std::move(memoKey), chosen).first->second;
}

TTF_Font* SdlTextRenderer::fontFor(const std::string& path, int pointSize) {
    // SDL_ttf opens a font at a given size, so one file used at two sizes takes two entries.
    auto key = std::make_pair(path, pointSize);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) log("font '%s' cannot be opened: %s", path.c_str(), TTF_GetError());
    // A failed font is remembered as null so it is reported once, not every frame.
    _fonts.emplace(key, font);
    return font;
}

// Draws the fill, then the outline on a surface of its own, and lays the fill over it. The caller
// frees the result. Null means that the fill failed; when only the outline fails, the plain fill
// is returned.
SDL_Surface* SdlTextRenderer::renderSurface(TTF_Font* font, const TextDraw& text, const Color4B& fillColor,
                                            const Color4B& outlineColor, int outlineSize) {
    SDL_Color fill{fillColor.r, fillColor.g, fillColor.b, fillColor.a};
    // The font is shared by every label of this face and size, so alignment and outline are set
    // for each text and not assumed.
    TTF_SetFontWrappedAlign(font, wrappedAlign(text.align));
    TTF_SetFontOutline(font, 0);
    // A wrap width of 0 breaks lines only at the newlines in the text.
    SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), fill, 0);
    if (!body || outlineSize <= 0) return body;

    SDL_Color stroke{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
    TTF_SetFontOutline(font, outlineSize);
    SDL_Surface* outline = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), stroke, 0);
    TTF_SetFontOutline(font, 0);
    if (!outline) return body;
    // The outlined glyphs are `outlineSize` larger on every side; the fill goes on top.
    SDL_Rect at{outlineSize, outlineSize, body->w, body->h};
    // Blending lets the outline show wherever the fill's surface is transparent.
    SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(body, nullptr, outline, &at);
    SDL_FreeSurface(body);
    return outline;
}

SdlTextImage SdlTextRenderer::render(const TextDraw& text, float pixelScale, uint8_t& outAlpha) {
    // Stays 0 on every path that returns no picture.
    outAlpha = 0;
    if (text.text.empty() || text.fontSize <= 0.0f) return {};
    // A requested outline never rounds away: size 1 at scale 0.3 still gives one pixel.
    int outline = text.outlineSize > 0 ? std::max(1, int(std::lround(float(text.outlineSize) * pixelScale))) : 0;
    // The stronger alpha is taken out of both colours. Fill 128 with outline 64 gives 255 and 127;
    // faded to 64 and 32 it gives 255 and 127 again, so the key, and with it the texture, stays
    // the same.
    uint8_t alpha = std::max(text.color.a, outline > 0 ? text.outlineColor.a : uint8_t(0));
    if (alpha == 0) return {};
    int pointSize = std::clamp(int(std::lround(text.fontSize * pixelScale)), 1, MAX_POINT_SIZE);
    // `path` may refer into _faceChoices, so chooseFace() must not be called again while it is in
    // use.
    const std::string& path = chooseFace(resolveFontPath(text.font, text.bitmapFont), text.text, pointSize);
    SDL_Color fill = relativeTo(text.color, alpha);
    SDL_Color stroke = relativeTo(text.outlineColor, alpha);

    std::string& key = _textKey;
    cacheKey(key, text, path, pointSize, outline, fill, stroke);
    auto found = _texts.find(key);
    if (found != _texts.end()) {
        found->second.lastUsed = _frame;
        outAlpha = alpha;
        return found->second.image;
    }

    TTF_Font* font = fontFor(path, pointSize);
    if (!font) return {};
    SDL_Surface* surface = renderSurface(font, text, Color4B(fill.r, fill.g, fill.b, fill.a),
                                         Color4B(stroke.r, stroke.g, stroke.b, stroke.a), outline);
    if (!surface) {
        log("text '%s' cannot be rendered: %s", text.text.c_str(), TTF_GetError());
        return {};
    }
    // The size is read here because the surface is freed on the next line.
    SdlTextImage image{SDL_CreateTextureFromSurface(_renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    // Nothing is cached on this path, so the next frame tries again.
    if (!image.texture) return {};
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    _texts.emplace(key, CachedText{image, _frame});
    outAlpha = alpha;
    return image;
}

}  // namespace eng
