#pragma once
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

// Draws its children only inside the stencil's content box. The stencil is not a child and
// is never drawn: it is placed in the clipping node's own space, and the clip is its content
// box mapped to the world (the renderer narrows to the box's world bounds). Without a stencil
// the children draw unclipped. Inverted clipping is not supported; the alpha threshold is
// kept for the layout loader but has no effect, since clips are rectangles.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;

    // Retained; the stencil enters and exits with the clipping node.
    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) override;
    void onEnter() override;
    void onExit() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.0f;
};

}  // namespace eng
