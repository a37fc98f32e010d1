/*
 * Visits small node trees with a renderer that records its calls, then checks when a clip is
 * pushed and popped and which box it carries. The expectations rest on the recorded call names,
 * clip corners and texts, not on pixels.
 */
#include <gtest/gtest.h>
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/ClippingNode.h"
#include "engine/sprites/RecordingRenderer.h"
#include "engine/text/Label.h"

using namespace eng;

namespace {

TEST(ClippingNodeTest, ChildrenDrawBetweenAPushOfTheStencilBoxAndAPop) {
    HeadlessApp app;
    Node* stencil = Node::create();
    stencil->setContentSize(Size(100, 50));
    stencil->setPosition(10, 20);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(200, 300);
    clip->setScale(2.0f);
    clip->addChild(Label::createWithTTF("inside", "", 20));
    Node* root = Node::create();
    root->addChild(clip);
    root->addChild(Label::createWithTTF("after", "", 20));

    RecordingRenderer renderer;
    root->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"push", "text", "pop", "text"}));
    ASSERT_EQ(renderer.clips.size(), 1u);
    // The stencil lives in the clipping node's space: (10, 20) scaled by 2 from (200, 300).
    EXPECT_EQ(renderer.clips[0].bl, Vec2(220, 340));
    // The far corner is (10 + 100, 20 + 50) = (110, 70) in the clipping node's space, doubled to
    // (220, 140) and then moved by (200, 300).
    EXPECT_EQ(renderer.clips[0].tr, Vec2(420, 440));
    EXPECT_EQ(renderer.texts[0].text, "inside");
}

TEST(ClippingNodeTest, NoStencilDrawsUnclippedAndHiddenDrawsNothing) {
    HeadlessApp app;
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(Label::createWithTTF("x", "", 20));
    RecordingRenderer renderer;
    clip->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"text"}));

    Node* stencil = Node::create();
    stencil->setContentSize(Size(10, 10));
    clip->setStencil(stencil);
    clip->setVisible(false);
    // The recorder keeps adding to this list, so the entry of the first visit has to go before an
    // empty list proves anything.
    renderer.calls.clear();
    clip->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
