#pragma once
#include "engine/scene/Node.h"

namespace eng {

// A full-screen node: design-size content, bottom-left corner at its position.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

// A layer filled with one colour (alpha from the colour's a, as the node's opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    LayerColor() = default;
};

}  // namespace eng
