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
      _text(std::make_unique<SdlTextRenderer>(renderer)),
      _scaled(std::make_unique<SdlScaledImageCache>(renderer)) {
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
    _outputW = w;
    _outputH = h;
    if (_designSize.width <= 0.0f || _designSize.height <= 0.0f) return;
    _scaleX = float(w) / _designSize.width;
    _scaleY = float(h) / _designSize.height;
}

Vec2 SdlRenderer::designToPixel(const Vec2& point) const {
    return {point.x * _scaleX, (_designSize.height - point.y) * _scaleY};
}

// Fills and copies draw whole pixels, so they are the same draw when their pixel rectangles
// are (for a fill, the part within its clip: a dimming layer far larger than the window may
// move), however their corners moved within the pixels; a triangle pair samples by its corners.
bool SdlRenderer::DrawCommand::sameDrawAs(const DrawCommand& o) const {
    if (how != o.how || !(color == o.color) || !(clip == o.clip) || texture != o.texture) return false;
    if (how == How::Fill) return bounds == o.bounds;
    if (how == How::Copy || how == How::CopyScaled) {
        return rect == o.rect && srcRect == o.srcRect && scaledKey.flipX == o.scaledKey.flipX &&
               scaledKey.flipY == o.scaledKey.flipY;
    }
    return texture == o.texture && source == o.source && rotated == o.rotated && corners[0] == o.corners[0] &&
           corners[1] == o.corners[1] && corners[2] == o.corners[2] && corners[3] == o.corners[3] &&
           color == o.color && clip == o.clip;
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    updateScale();
    _clips.clear();
    _commands.clear();
    _flushed = 0;
    _flushedOnce = false;
    _damage.clear();
    _clearColor = clearColor;
}

void SdlRenderer::endFrame() {
    flush();
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _appliedClip = {};
    std::swap(_commands, _previous);
    _commands.clear();
    _previousClearColor = _clearColor;
    _previousW = _outputW;
    _previousH = _outputH;
    _text->endFrame();
    // A screen that stands still keeps its scaled pictures for when it moves again.
    if (!_damage.empty()) _scaled->endFrame();
}

void SdlRenderer::record(SDL_Texture* texture, const Rect& source, bool rotated, const Quad& quad,
                         const Color4B& color) {
    if (color.a == 0) return;
    if (!_clips.empty() && _clips.back().empty()) return;
    DrawCommand command;
    command.texture = texture;
    command.source = source;
    command.rotated = rotated;
    command.corners[0] = designToPixel(quad.bl);
    command.corners[1] = designToPixel(quad.br);
    command.corners[2] = designToPixel(quad.tl);
    command.corners[3] = designToPixel(quad.tr);
    command.color = color;
    command.clip = _clips.empty() ? outputRect() : _clips.back().intersection(outputRect());
    if (command.clip.empty()) return;
    _commands.push_back(command);
}

void SdlRenderer::drawTexture(Texture2D* texture, const Rect& source, bool rotated, const Quad& quad,
                              const Color4B& color) {
    if (!texture) return;
    SDL_Texture* image = _textures->textureForPath(texture->getPath());
    if (!image) {
        drawSolid(quad, Color4B(MISSING_TEXTURE_COLOR.r, MISSING_TEXTURE_COLOR.g, MISSING_TEXTURE_COLOR.b, color.a));
        return;
    }
    record(image, source, rotated, quad, color);
}

void SdlRenderer::drawSolid(const Quad& quad, const Color4B& color) { record(nullptr, Rect(), false, quad, color); }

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
    record(image.texture, whole, false, quad, Color4B(255, 255, 255, alpha));
}

PixelRect SdlRenderer::pixelBounds(const Quad& quad) const {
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
    if (!_clips.empty()) rect = rect.intersection(_clips.back());
    _clips.push_back(rect);
}

void SdlRenderer::popClip() {
    if (!_clips.empty()) _clips.pop_back();
}

// Whether an empty clip rectangle clips everything or nothing is not the same in every SDL
// version and backend, so an empty clip is never handed to SDL: such draws are not recorded.
void SdlRenderer::setClip(const PixelRect& clip) {
    if (clip == _appliedClip) return;
    _appliedClip = clip;
    SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderer::flush() {
    if (!_flushedOnce) {
        _flushedOnce = true;
        _flushed = _commands.size();
        for (DrawCommand& command : _commands) prepare(command);
        findDamage();
        if (_damage.empty()) return;
        if (_damage.rects().front() == outputRect()) {
            drawWhole();
        } else {
            drawDamaged();
        }
        _invalid = false;
        return;
    }
    // Drawn after a read-back in the same frame: on top of what is there.
    for (std::size_t i = _flushed; i < _commands.size(); ++i) {
        prepare(_commands[i]);
        _damage.add(_commands[i].bounds, outputRect());
        execute(_commands[i], _commands[i].clip);
    }
    _flushed = _commands.size();
}

void SdlRenderer::findDamage() {
    const PixelRect output = outputRect();
    _damage.clear();
    bool whole = _invalid || _policy == RedrawPolicy::Everything || !(_clearColor == _previousClearColor) ||
                 _outputW != _previousW || _outputH != _previousH;
    if (!whole) {
        // The commands both frames share at their start and at their end, compared in place;
        // the ones in between changed, appeared or vanished.
        const std::size_t n = _commands.size(), m = _previous.size();
        std::size_t head = 0;
        while (head < n && head < m && _commands[head].sameDrawAs(_previous[head])) ++head;
        std::size_t tail = 0;
        while (tail < n - head && tail < m - head && _commands[n - 1 - tail].sameDrawAs(_previous[m - 1 - tail])) ++tail;
        const std::size_t newEnd = n - tail, oldEnd = m - tail;
        if (newEnd - head == oldEnd - head) {
            for (std::size_t i = head; i < newEnd; ++i) {
                if (_commands[i].sameDrawAs(_previous[i])) continue;
                _damage.add(_commands[i].bounds, output);
                _damage.add(_previous[i].bounds, output);
            }
        } else {
            for (std::size_t i = head; i < newEnd; ++i) _damage.add(_commands[i].bounds, output);
            for (std::size_t i = head; i < oldEnd; ++i) _damage.add(_previous[i].bounds, output);
        }
        whole = !_damage.empty() && (_policy == RedrawPolicy::WhenChanged || _damage.area() >= output.area());
    }
    if (whole) {
        _damage.clear();
        _damage.add(output, output);
    }
}

void SdlRenderer::drawWhole() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    _appliedClip = {};
    SDL_SetRenderDrawColor(_renderer, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    SDL_RenderClear(_renderer);
    for (const DrawCommand& command : _commands) execute(command, command.clip);
    _drawnPixels += outputRect().area();
}

void SdlRenderer::drawDamaged() {
    for (const PixelRect& area : _damage.rects()) {
        setClip(area);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        SDL_Rect rect{area.x, area.y, area.w, area.h};
        SDL_RenderFillRect(_renderer, &rect);
        for (const DrawCommand& command : _commands) {
            PixelRect clip = command.clip.intersection(area);
            if (!clip.empty() && command.bounds.intersects(clip)) execute(command, clip);
        }
        _drawnPixels += area.area();
    }
}

namespace {

bool isUpright(const Vec2 (&c)[4]) {
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x;
}

// The pixels SDL's software renderer gives an upright quad: position and size truncated.
SDL_Rect roundedRect(const Vec2 (&c)[4]) {
    float minX = std::min(c[0].x, c[1].x), maxX = std::max(c[0].x, c[1].x);
    float minY = std::min(c[0].y, c[2].y), maxY = std::max(c[0].y, c[2].y);
    return SDL_Rect{int(minX), int(minY), int(maxX - minX), int(maxY - minY)};
}

}  // namespace

// How the command is drawn, the pixels it can touch, and on a software renderer the scaled
// picture of an upright textured quad.
void SdlRenderer::prepare(DrawCommand& command) {
    const Vec2(&c)[4] = command.corners;
    command.how = DrawCommand::How::Geometry;
    if (isUpright(c) && !command.rotated) {
        SDL_Rect r = roundedRect(c);
        command.rect = PixelRect{r.x, r.y, r.w, r.h};
        if (!command.texture) command.how = DrawCommand::How::Fill;
        if (command.texture && _software && r.w > 0 && r.h > 0) {
            SdlScaledImageCache::Key& key = command.scaledKey;
            key.source = command.texture;
            // The source rectangle as SDL's software renderer takes it from the texture
            // coordinates, so the picture samples the same texels as before.
            int tw = 0, th = 0;
            SDL_QueryTexture(command.texture, nullptr, nullptr, &tw, &th);
            float u0 = command.source.getMinX() / float(tw), u1 = command.source.getMaxX() / float(tw);
            float v0 = command.source.getMinY() / float(th), v1 = command.source.getMaxY() / float(th);
            key.srcX = int(u0 * float(tw));
            key.srcY = int(v0 * float(th));
            key.srcW = int(u1 * float(tw) - float(key.srcX));
            key.srcH = int(v1 * float(th) - float(key.srcY));
            key.width = r.w;
            key.height = r.h;
            key.flipX = c[0].x > c[1].x;
            key.flipY = c[2].y > c[0].y;
            if (key.srcW > 0 && key.srcH > 0) {
                command.srcRect = PixelRect{key.srcX, key.srcY, key.srcW, key.srcH};
                // A picture drawn at its own size is copied as it is.
                bool ownSize = key.srcW == key.width && key.srcH == key.height && !key.flipX && !key.flipY;
                command.how = ownSize ? DrawCommand::How::Copy : DrawCommand::How::CopyScaled;
            }
        }
        if (command.how != DrawCommand::How::Geometry) {
            command.bounds = command.rect.intersection(command.clip);
            return;
        }
    }
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Triangle edges cover the pixels whose centres they hold; one pixel more on every side.
    int x0 = int(std::floor(minX)) - 1, y0 = int(std::floor(minY)) - 1;
    int x1 = int(std::ceil(maxX)) + 1, y1 = int(std::ceil(maxY)) + 1;
    command.bounds = PixelRect{x0, y0, x1 - x0, y1 - y0}.intersection(command.clip);
}

void SdlRenderer::execute(const DrawCommand& command, const PixelRect& clip) {
    if (command.bounds.empty()) return;
    setClip(clip);
    const Color4B& color = command.color;
    const PixelRect& r = command.rect;
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    switch (command.how) {
        case DrawCommand::How::Fill: {
            SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(_renderer, &rect);
            return;
        }
        case DrawCommand::How::Copy:
        case DrawCommand::How::CopyScaled: {
            SDL_Texture* image = command.texture;
            const PixelRect& s = command.srcRect;
            SDL_Rect source{s.x, s.y, s.w, s.h};
            const SDL_Rect* from = &source;
            bool opaque = false;
            // Scaled once and then copied: the software scaler's own pixels (it scales into a
            // scratch picture and copies that) for a fraction of its work, and exact when cut.
            if (command.how == DrawCommand::How::CopyScaled) {
                bool made = false;
                SdlScaledImage scaled = _scaled->get(command.scaledKey, made);
                if (made) {
                    _appliedClip = {};
                    setClip(clip);
                }
                if (scaled.texture) {
                    image = scaled.texture;
                    from = nullptr;
                    opaque = scaled.opaque;
                }
            }
            SDL_SetTextureBlendMode(image, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(image, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(image, color.a);
            SDL_RenderCopy(_renderer, image, from, &rect);
            return;
        }
        case DrawCommand::How::Geometry: break;
    }
    executeGeometry(command);
}

// Corners in the order bl, br, tl, tr; the two triangles share the br-tl diagonal.
void SdlRenderer::executeGeometry(const DrawCommand& command) {
    float u[4] = {0, 0, 0, 0}, v[4] = {0, 0, 0, 0};
    bool turned = false;
    if (command.texture) {
        int tw = 0, th = 0;
        SDL_QueryTexture(command.texture, nullptr, nullptr, &tw, &th);
        if (tw <= 0 || th <= 0) return;
        const Rect& source = command.source;
        float x0 = source.getMinX() / float(tw), x1 = source.getMaxX() / float(tw);
        float y0 = source.getMinY() / float(th), y1 = source.getMaxY() / float(th);
        if (!command.rotated) {
            const float uu[4] = {x0, x1, x0, x1}, vv[4] = {y1, y1, y0, y0};
            std::copy(uu, uu + 4, u);
            std::copy(vv, vv + 4, v);
        } else {
            // Stored turned 90 degrees clockwise: the picture's top-left sits at the source's
            // top-right, its bottom-left at the source's top-left.
            const float uu[4] = {x0, x0, x1, x1}, vv[4] = {y0, y1, y0, y1};
            std::copy(uu, uu + 4, u);
            std::copy(vv, vv + 4, v);
            turned = true;
        }
        SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = SDL_FPoint{command.corners[i].x, command.corners[i].y};
        vertices[i].color = toSdl(command.color);
        vertices[i].tex_coord = SDL_FPoint{u[i], v[i]};
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    if (!turned) {
        SDL_RenderGeometry(_renderer, command.texture, vertices, 4, indices, 6);
        return;
    }
    // The software renderer copies two triangles that form an upright rectangle as one
    // scaled rectangle taken between two corners' texture coordinates, which cannot turn a
    // picture: a rotated atlas frame would show transposed. One triangle per call is never
    // merged.
    SDL_RenderGeometry(_renderer, command.texture, vertices, 4, indices, 3);
    SDL_RenderGeometry(_renderer, command.texture, vertices, 4, indices + 3, 3);
}

RgbaImage SdlRenderer::readPixels() {
    flush();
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

bool SdlRenderer::savePng(const std::string& path) {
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
