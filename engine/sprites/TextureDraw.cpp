/*
 * Turns a local box and a source rectangle into one renderer call, shared by textured nodes. The
 * box corners go through the node's transform, flips reorder those corners, and the source
 * rectangle passes through unchanged.
 */
#include "engine/sprites/TextureDraw.h"
#include <algorithm>
#include <utility>
#include "engine/sprites/SpriteFrame.h"

namespace eng {

Quad quadForBox(const AffineTransform& nodeToWorld, const Rect& box) {
    return {nodeToWorld.apply({box.getMinX(), box.getMinY()}), nodeToWorld.apply({box.getMaxX(), box.getMinY()}),
            nodeToWorld.apply({box.getMinX(), box.getMaxY()}), nodeToWorld.apply({box.getMaxX(), box.getMaxY()})};
}

Color4B colorForState(const DrawState& state) {
    // Adding 0.5 makes the cast round to nearest: opacity 0.5 gives 128, and 1 gives 255.5, cut to
    // 255. The clamp keeps the result within a byte.
    float alpha = std::clamp(state.opacity, 0.0f, 1.0f) * 255.0f + 0.5f;
    return Color4B(state.color, static_cast<uint8_t>(alpha));
}

Rect cropSourceX(const Rect& source, bool rotated, float fromX, float toX) {
    fromX = std::clamp(fromX, 0.0f, 1.0f);
    // Using fromX as the lower bound turns a reversed range into an empty strip, not a negative
    // width.
    toX = std::clamp(toX, fromX, 1.0f);
    if (rotated) {
        // Turned clockwise: the picture's left column is the source's top row.
        float h = source.size.height;
        // With y 10, height 80 and columns 0.25 to 0.75, the strip starts at y 30 and is 40 high.
        return {source.origin.x, source.origin.y + h * fromX, source.size.width, h * (toX - fromX)};
    }
    float w = source.size.width;
    return {source.origin.x + w * fromX, source.origin.y, w * (toX - fromX), source.size.height};
}

void drawTextureBox(Renderer& renderer, Texture2D* texture, const Rect& source, bool rotated,
                    const AffineTransform& nodeToWorld, const Rect& box, const Color4B& color, bool flipX,
                    bool flipY) {
    if (!texture) return;
    Quad quad = quadForBox(nodeToWorld, box);
    // Swapping corners leaves the source alone, so rotated pictures flip the same way, and both
    // flips together make a half turn.
    if (flipX) {
        std::swap(quad.bl, quad.br);
        std::swap(quad.tl, quad.tr);
    }
    if (flipY) {
        std::swap(quad.bl, quad.tl);
        std::swap(quad.br, quad.tr);
    }
    renderer.drawTexture(texture, source, rotated, quad, color);
}

void drawFrameBox(Renderer& renderer, const SpriteFrame* frame, const AffineTransform& nodeToWorld, const Rect& box,
                  const Color4B& color) {
    if (!frame) return;
    drawTextureBox(renderer, frame->getTexture(), frame->getRect(), frame->isRotated(), nodeToWorld, box, color);
}

}  // namespace eng
