/*
 * Builds sprite nodes from an image, a texture rectangle or a sprite frame, and draws the chosen
 * picture into the node's content box. The factories that are given a picture end in
 * setTextureRect or setSpriteFrame, which keep the source rectangle, rotation flag, held frame and
 * content size in step. draw works from that state and the flip flags, so a picture can be swapped
 * at any time between draws.
 */
#include "engine/sprites/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/sprites/TextureDraw.h"

namespace eng {

namespace {

Texture2D* loadImage(const std::string& file) {
    Director* director = Director::getInstance();
    return director ? director->getTextureCache()->addImage(file) : nullptr;
}

// A whole picture the texture cache already holds, or null.
Texture2D* loadedImage(const std::string& name) {
    Director* director = Director::getInstance();
    TextureCache* textures = director ? director->getTextureCache() : nullptr;
    return textures && !name.empty() ? textures->getTextureForKey(name) : nullptr;
}

// The reference that comes with `new` is released when `init` fails and handed to autorelease
// otherwise, so a caller that wants to keep the sprite must retain it or give it to an owner.
template <typename InitFn>
Sprite* makeSprite(Sprite* sprite, InitFn init) {
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = loadImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The lookups run from cheapest to dearest: a cached frame, then a loaded texture, and only
    // then the call that may search the file system and logs a miss.
    if (SpriteFrame* frame = frames->findSpriteFrame(name)) return createWithSpriteFrame(frame);
    // A loaded picture needs no frame object of its own (see setSpriteFrame).
    if (Texture2D* loaded = loadedImage(name)) return createWithTexture(loaded);
    SpriteFrame* frame = frames->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    // setTextureRect does not touch the texture, so it has to be stored separately here.
    _texture = texture;
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The fields are set directly because setTextureRect would drop the frame that getSpriteFrame
    // must hand back.
    _frame = frame;
    _texture = frame->getTexture();
    _rect = frame->getRect();
    _rotated = frame->isRotated();
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (SpriteFrame* frame = frames->findSpriteFrame(name)) {
        setSpriteFrame(frame);
        return;
    }
    // An image already loaded is shown whole without a frame object of its own: a falling
    // fruit takes its picture this way each time it is spawned.
    if (Texture2D* loaded = loadedImage(name)) {
        setTexture(loaded);
        return;
    }
    // An unknown name yields null here, and the pointer overload returns before it changes any
    // state.
    setSpriteFrame(frames->getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (_frame) return _frame.get();
    // This frame is not stored, so each call on a sprite without a held frame returns a different
    // autoreleased object.
    return _texture ? SpriteFrame::create(_texture.get(), _rect, _rotated) : nullptr;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares what is shown, not the frame's address, so a separately built frame with the same
    // texture, rectangle and rotation matches.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect && frame->isRotated() == _rotated;
}

void Sprite::setTexture(const std::string& file) { setTexture(loadImage(file)); }

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) return;
    _texture = texture;
    setTextureRect(Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    // A frame kept past this point would no longer describe the rectangle, and getSpriteFrame
    // would return the old picture.
    _frame.reset();
    _rect = rect;
    _rotated = rotated;
    // A rotated rectangle of 30 x 50 pixels gives a content size of 50 x 30.
    setContentSize(rotated ? Size(rect.size.height, rect.size.width) : rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_texture) return;
    // The box is the current content size, so changing that size after the picture is set
    // stretches the picture.
    drawTextureBox(renderer, _texture.get(), _rect, _rotated, nodeToWorld, Rect(Vec2::ZERO, getContentSize()),
                   colorForState(state), _flippedX, _flippedY);
}

}  // namespace eng
