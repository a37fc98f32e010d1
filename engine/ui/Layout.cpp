/*
 * Adds a solid background and a clip to a plain widget. Clipping is done by wrapping the base
 * class's visit in a renderer clip, while draw paints nothing but the background; either can be
 * used without the other.
 */
#include "engine/ui/Layout.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/TextureDraw.h"

namespace eng::ui {

Layout* Layout::create() {
    auto* layout = new Layout();
    if (!layout->init()) {
        layout->release();
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) {
    if (!_clipping || !isVisible()) {
        Widget::visit(renderer, parentToWorld, parentState);
        return;
    }
    // The clip is needed in world space, so this node's own transform is applied here. The base
    // visit below still gets the parent's transform, as any visit does.
    AffineTransform toWorld = parentToWorld.after(getNodeToParentTransform());
    renderer.pushClip(quadForBox(toWorld, Rect(Vec2::ZERO, getContentSize())));
    Widget::visit(renderer, parentToWorld, parentState);
    // Must match the push above, or the clip would stay on for whatever is drawn next.
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (_backgroundType != BackGroundColorType::SOLID) return;
    Color4B color = colorForState(state);
    // The background is multiplied into the widget's own tint and opacity: alpha 128 with a
    // background opacity of 128 gives 64.
    color.r = uint8_t(color.r * _backgroundColor.r / 255);
    color.g = uint8_t(color.g * _backgroundColor.g / 255);
    color.b = uint8_t(color.b * _backgroundColor.b / 255);
    color.a = uint8_t(color.a * _backgroundOpacity / 255);
    renderer.drawSolid(quadForBox(nodeToWorld, Rect(Vec2::ZERO, getContentSize())), color);
}

}  // namespace eng::ui
