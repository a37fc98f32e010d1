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

namespace eng {

namespace {

constexpr int MAX_POINT_SIZE = 400;

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool mentionsBold(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("bold") != std::string::npos;
}

// Colour with its alpha taken relative to `base` (255 = exactly the drawn alpha).
SDL_Color relativeTo(const Color4B& c, uint8_t base) {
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

std::string cacheKey(const TextDraw& text, const std::string& path, int pointSize, int outline,
                     const SDL_Color& fill, const SDL_Color& stroke) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "|%d|%d|%d|%02x%02x%02x%02x|%02x%02x%02x%02x|", pointSize, outline,
                  int(text.align), fill.r, fill.g, fill.b, fill.a, stroke.r, stroke.g, stroke.b, stroke.a);
    return text.text + '\x1f' + path + numbers;
}

}  // namespace

SdlTextRenderer::~SdlTextRenderer() { clear(); }

void SdlTextRenderer::clear() {
    for (auto& entry : _texts) SDL_DestroyTexture(entry.second.image.texture);
    _texts.clear();
    for (auto& entry : _fonts) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    _fonts.clear();
    _fontPaths.clear();
}

void SdlTextRenderer::endFrame() {
    ++_frame;
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsed > unsigned(MAX_IDLE_FRAMES)) {
            SDL_DestroyTexture(it->second.image.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

std::string SdlTextRenderer::faceOfBitmapFont(const std::string& fntFile) const {
    std::string json;
    if (!FileUtils::getInstance()->getContents(fntFile, json)) return "";
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("face") || !doc["face"].IsString()) return "";
    return doc["face"].GetString();
}

// The game's own file through the search paths first, then the system face of that name,
// then DejaVu Sans (bold when the name says so), which every supported machine has.
std::string SdlTextRenderer::resolveFontPath(const std::string& font, bool bitmapFont) {
    std::string key = (bitmapFont ? "b:" : "t:") + font;
    auto known = _fontPaths.find(key);
    if (known != _fontPaths.end()) return known->second;

    std::string face = bitmapFont ? faceOfBitmapFont(font) : font;
    std::string path;
    if (!face.empty()) path = FileUtils::getInstance()->fullPathForFilename(face);
    if (path.empty() && !face.empty()) {
        std::string system = std::string(SYSTEM_FONT_DIR) + std::filesystem::path(face).filename().string();
        if (fileExists(system)) path = system;
    }
    if (path.empty()) {
        path = std::string(SYSTEM_FONT_DIR) + (mentionsBold(face) ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    }
    _fontPaths.emplace(key, path);
    return path;
}

TTF_Font* SdlTextRenderer::fontFor(const std::string& path, int pointSize) {
    auto key = std::make_pair(path, pointSize);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) log("font '%s' cannot be opened: %s", path.c_str(), TTF_GetError());
    // A failed font is remembered as null so it is reported once, not every frame.
    _fonts.emplace(key, font);
    return font;
}

SDL_Surface* SdlTextRenderer::renderSurface(TTF_Font* font, const TextDraw& text, const Color4B& fillColor,
                                            const Color4B& outlineColor, int outlineSize) {
    SDL_Color fill{fillColor.r, fillColor.g, fillColor.b, fillColor.a};
    TTF_SetFontWrappedAlign(font, wrappedAlign(text.align));
    TTF_SetFontOutline(font, 0);
    SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), fill, 0);
    if (!body || outlineSize <= 0) return body;

    SDL_Color stroke{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
    TTF_SetFontOutline(font, outlineSize);
    SDL_Surface* outline = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), stroke, 0);
    TTF_SetFontOutline(font, 0);
    if (!outline) return body;
    // The outlined glyphs are `outlineSize` larger on every side; the fill goes on top.
    SDL_Rect at{outlineSize, outlineSize, body->w, body->h};
    SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(body, nullptr, outline, &at);
    SDL_FreeSurface(body);
    return outline;
}

SdlTextImage SdlTextRenderer::render(const TextDraw& text, float pixelScale, uint8_t& outAlpha) {
    outAlpha = 0;
    if (text.text.empty() || text.fontSize <= 0.0f) return {};
    int outline = text.outlineSize > 0 ? std::max(1, int(std::lround(float(text.outlineSize) * pixelScale))) : 0;
    uint8_t alpha = std::max(text.color.a, outline > 0 ? text.outlineColor.a : uint8_t(0));
    if (alpha == 0) return {};
    int pointSize = std::clamp(int(std::lround(text.fontSize * pixelScale)), 1, MAX_POINT_SIZE);
    std::string path = resolveFontPath(text.font, text.bitmapFont);
    SDL_Color fill = relativeTo(text.color, alpha);
    SDL_Color stroke = relativeTo(text.outlineColor, alpha);

    std::string key = cacheKey(text, path, pointSize, outline, fill, stroke);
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
    SdlTextImage image{SDL_CreateTextureFromSurface(_renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!image.texture) return {};
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    _texts.emplace(key, CachedText{image, _frame});
    outAlpha = alpha;
    return image;
}

}  // namespace eng
