/*
 * Draws a node's subtree between pushClip() and popClip() for the stencil's box, and passes enter
 * and exit on to the stencil by hand.
 */
#include "engine/scene/ClippingNode.h"
#include "engine/render/Renderer.h"

namespace eng {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

bool ClippingNode::init() { return Node::init(); }

void ClippingNode::setStencil(Node* stencil) {
    if (_stencil.get() == stencil) return;
    // The old stencil exits before the assignment, which may drop the last reference to it.
    if (_stencil && isRunning()) _stencil->onExit();
    _stencil = stencil;
    if (_stencil && isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onExit() {
    // Mirrors onEnter(): the stencil entered last, so it exits first.
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) {
    if (!isVisible()) return;
    if (!_stencil) {
        Node::visit(renderer, parentToWorld, parentState);
        return;
    }
    AffineTransform toWorld = parentToWorld.after(getNodeToParentTransform());
    // The stencil's own transform applies first, then this node's, then the parent's.
    AffineTransform stencilToWorld = toWorld.after(_stencil->getNodeToParentTransform());
    const Size& box = _stencil->getContentSize();
    renderer.pushClip({stencilToWorld.apply({0, 0}), stencilToWorld.apply({box.width, 0}),
                       stencilToWorld.apply({0, box.height}), stencilToWorld.apply({box.width, box.height})});
    // Takes the parent's transform, as in the unclipped case; `toWorld` already includes this
    // node's own.
    Node::visit(renderer, parentToWorld, parentState);
    renderer.popClip();
}

}  // namespace eng
