#include "engine/render/sdl/SdlRenderer.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlTextRenderer.h"
#include "engine/render/sdl/SdlTextureCache.h"

namespace eng {

namespace {

constexpr Color4B MISSING_TEXTURE_COLOR{255, 0, 255, 255};

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

float length(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

uint32_t RgbaImage::rgbaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Size& designSize)
    : _renderer(renderer),
      _designSize(designSize),
      _textures(std::make_unique<SdlTextureCache>(renderer)),
      _text(std::make_unique<SdlTextRenderer>(renderer)) {
    updateScale();
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::setDesignSize(const Size& designSize) {
    _designSize = designSize;
    updateScale();
}

void SdlRenderer::updateScale() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (_designSize.width <= 0.0f || _designSize.height <= 0.0f) return;
    _scaleX = float(w) / _designSize.width;
    _scaleY = float(h) / _designSize.height;
}

Vec2 SdlRenderer::designToPixel(const Vec2& point) const {
    return {point.x * _scaleX, (_designSize.height - point.y) * _scaleY};
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    updateScale();
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::endFrame() {
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _text->endFrame();
}

// Corners in the order bl, br, tl, tr; the two triangles share the br-tl diagonal.
void SdlRenderer::drawQuad(SDL_Texture* texture, const float (&u)[4], const float (&v)[4], const Quad& quad,
                           const Color4B& color, bool turned) {
    if (color.a == 0) return;
    if (!_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0)) return;
    const Vec2 corners[4] = {quad.bl, quad.br, quad.tl, quad.tr};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = designToPixel(corners[i]);
        vertices[i].position = SDL_FPoint{p.x, p.y};
        vertices[i].color = toSdl(color);
        vertices[i].tex_coord = SDL_FPoint{u[i], v[i]};
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    if (!turned) {
        SDL_RenderGeometry(_renderer, texture, vertices, 4, indices, 6);
        return;
    }
    // The software renderer copies two triangles that form an upright rectangle as one
    // scaled rectangle taken between two corners' texture coordinates, which cannot turn a
    // picture: a rotated atlas frame would show transposed. One triangle per call is never
    // merged.
    SDL_RenderGeometry(_renderer, texture, vertices, 4, indices, 3);
    SDL_RenderGeometry(_renderer, texture, vertices, 4, indices + 3, 3);
}

void SdlRenderer::drawImage(SDL_Texture* texture, const Rect& source, bool rotated, const Quad& quad,
                            const Color4B& color) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    float x0 = source.getMinX() / float(tw), x1 = source.getMaxX() / float(tw);
    float y0 = source.getMinY() / float(th), y1 = source.getMaxY() / float(th);
    if (!rotated) {
        const float u[4] = {x0, x1, x0, x1};
        const float v[4] = {y1, y1, y0, y0};
        drawQuad(texture, u, v, quad, color);
        return;
    }
    // Stored turned 90 degrees clockwise: the picture's top-left sits at the source's
    // top-right, its bottom-left at the source's top-left.
    const float u[4] = {x0, x0, x1, x1};
    const float v[4] = {y0, y1, y0, y1};
    drawQuad(texture, u, v, quad, color, true);
}

void SdlRenderer::drawTexture(Texture2D* texture, const Rect& source, bool rotated, const Quad& quad,
                              const Color4B& color) {
    if (!texture) return;
    SDL_Texture* image = _textures->textureForPath(texture->getPath());
    if (!image) {
        drawSolid(quad, Color4B(MISSING_TEXTURE_COLOR.r, MISSING_TEXTURE_COLOR.g, MISSING_TEXTURE_COLOR.b, color.a));
        return;
    }
    drawImage(image, source, rotated, quad, color);
}

void SdlRenderer::drawSolid(const Quad& quad, const Color4B& color) {
    static const float zero[4] = {0, 0, 0, 0};
    drawQuad(nullptr, zero, zero, quad, color);
}

void SdlRenderer::drawText(const TextDraw& text) {
    // Glyphs are rasterised at the window's scale (not the node's, which actions animate),
    // so a label keeps one texture while it pops or pulses.
    float pixelScale = std::max(0.01f, std::min(_scaleX, _scaleY));
    uint8_t alpha = 0;
    SdlTextImage image = _text->render(text, pixelScale, alpha);
    if (!image.texture) return;

    // The text's size in local units; too large a text shrinks uniformly into the box, a
    // smaller one keeps its size, aligned horizontally and centred vertically.
    float naturalW = float(image.width) / pixelScale, naturalH = float(image.height) / pixelScale;
    Size box = text.box.width > 0.0f && text.box.height > 0.0f ? text.box : Size(naturalW, naturalH);
    float fit = std::min({1.0f, box.width / naturalW, box.height / naturalH});
    float w = naturalW * fit, h = naturalH * fit;
    float x = text.align == TextAlign::Left ? 0.0f : text.align == TextAlign::Right ? box.width - w : (box.width - w) * 0.5f;
    float y = (box.height - h) * 0.5f;
    const AffineTransform& m = text.nodeToWorld;
    Quad quad{m.apply({x, y}), m.apply({x + w, y}), m.apply({x, y + h}), m.apply({x + w, y + h})};
    if (length(quad.br - quad.bl) <= 0.0f || length(quad.tl - quad.bl) <= 0.0f) return;
    Rect whole(0.0f, 0.0f, float(image.width), float(image.height));
    drawImage(image.texture, whole, false, quad, Color4B(255, 255, 255, alpha));
}

SdlRenderer::PixelRect SdlRenderer::pixelBounds(const Quad& quad) const {
    Vec2 corners[4] = {designToPixel(quad.bl), designToPixel(quad.br), designToPixel(quad.tl), designToPixel(quad.tr)};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int x0 = int(std::lround(minX)), x1 = int(std::lround(maxX));
    int y0 = int(std::lround(minY)), y1 = int(std::lround(maxY));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderer::pushClip(const Quad& quad) {
    PixelRect rect = pixelBounds(quad);
    if (!_clips.empty()) {
        const PixelRect& outer = _clips.back();
        int x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
        int x1 = std::min(rect.x + rect.w, outer.x + outer.w), y1 = std::min(rect.y + rect.h, outer.y + outer.h);
        rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    _clips.push_back(rect);
    applyClip();
}

void SdlRenderer::popClip() {
    if (_clips.empty()) return;
    _clips.pop_back();
    applyClip();
}

// Whether an empty clip rectangle clips everything or nothing is not the same in every SDL
// version and backend, so an empty clip is never handed to SDL: drawQuad skips drawing.
void SdlRenderer::applyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const PixelRect& top = _clips.back();
    if (top.w <= 0 || top.h <= 0) return;
    SDL_Rect rect{top.x, top.y, top.w, top.h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

RgbaImage SdlRenderer::readPixels() const {
    RgbaImage image;
    if (SDL_GetRendererOutputSize(_renderer, &image.width, &image.height) != 0) return {};
    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    // Reads the whole output, not the clip rectangle.
    SDL_Rect all{0, 0, image.width, image.height};
    if (SDL_RenderReadPixels(_renderer, &all, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) != 0) {
        log("reading the frame failed: %s", SDL_GetError());
        return {};
    }
    return image;
}

bool SdlRenderer::savePng(const std::string& path) const {
    RgbaImage image = readPixels();
    if (image.pixels.empty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("screenshot '%s' failed: %s", path.c_str(), SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log("screenshot '%s' cannot be written: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
