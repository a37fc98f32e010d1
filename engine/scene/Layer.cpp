/*
 * Gives layers their default size from the director's design resolution and draws a coloured layer
 * as one solid quad. Both kinds come out of create autoreleased, so a caller that keeps one must
 * retain it or add it to a parent, and a Director must already exist.
 */
#include "engine/scene/Layer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Replaces the full design size that Layer::init has just set, so this has to come after it.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const Size& size = getContentSize();
    Quad quad{nodeToWorld.apply({0, 0}), nodeToWorld.apply({size.width, 0}), nodeToWorld.apply({0, size.height}),
              nodeToWorld.apply({size.width, size.height})};
    // Adding one half rounds to the nearest byte: an opacity of 0.5 gives 127.5 + 0.5 = 128.
    renderer.drawSolid(quad, Color4B(state.color, uint8_t(state.opacity * 255.0f + 0.5f)));
}

}  // namespace eng
