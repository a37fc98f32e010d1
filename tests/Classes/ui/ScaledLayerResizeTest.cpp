#include <gtest/gtest.h>
#include <cmath>
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "ui/ScaledLayer.h"

using namespace eng;
using pro::ScaledLayer;

namespace {

constexpr float kTolerance = 1e-3f;

// The node's size on screen per unit of its own: the design space is stretched over the
// window, so a design unit is frame width / 720 pixels across and frame height / 1280 up.
Vec2 pixelScale(Node* node, const Size& frame) {
    Vec2 origin = node->convertToWorldSpace(Vec2(0, 0));
    Vec2 across = node->convertToWorldSpace(Vec2(1, 0)) - origin;
    Vec2 up = node->convertToWorldSpace(Vec2(0, 1)) - origin;
    return Vec2(std::hypot(across.x, across.y) * frame.width / 720.0f,
                std::hypot(up.x, up.y) * frame.height / 1280.0f);
}

// A level-like screen: a root layout, a round bubble in it (scale 0.8, fitted on its own) and
// a top bar in an anchored holder, on a window that starts at 9:16 and changes its shape.
class ScaledLayerResizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        layer = ScaledLayer::create();
        scene->addChild(layer);
        root = Node::create();
        ScaledLayer::addRootChild(layer, root, 0);
        bubble = Node::create();
        bubble->setPosition(Vec2(360, 640));
        bubble->setScale(0.8f);
        ScaledLayer::adjustNodeScale(bubble, ScaledLayer::Fit);
        layer->addChild(bubble, 1);
        bar = Node::create();
        layer->addChildLayout(bar, ScaledLayer::Fit, Vec2(360, 1200), ScaledLayer::Top, ScaledLayer::Right, 2);
        app.runScene(scene);
    }

    void resize(const Size& frame) {
        app.director().setFrameSize(frame);
        app.step();
    }

    HeadlessApp app;
    Scene* scene = nullptr;
    ScaledLayer* layer = nullptr;
    Node* root = nullptr;
    Node* bubble = nullptr;
    Node* bar = nullptr;
};

TEST_F(ScaledLayerResizeTest, BubblesStayRoundAndLayoutsFollowEveryNewWindowShape) {
    struct Shape {
        Size frame;
        float rateYX;
    };
    // Taller, wider, back to 9:16, and a wider one again at another size.
    const Shape shapes[] = {{{720, 1440}, 1.125f}, {{1280, 720}, 0.31640625f}, {{540, 960}, 1.0f}, {{900, 1000}, 0.625f}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.frame.width << " x " << shape.frame.height);
        resize(shape.frame);
        ASSERT_NEAR(ScaledLayer::getRateYX(), shape.rateYX, 1e-5f);
        EXPECT_EQ(ScaledLayer::getScreenSize(), shape.frame);

        Vec2 round = pixelScale(bubble, shape.frame);
        EXPECT_NEAR(round.x, round.y, kTolerance) << "a bubble is as wide as it is high on screen";
        Vec2 rootScale = pixelScale(root, shape.frame);
        EXPECT_NEAR(rootScale.x, rootScale.y, kTolerance);
        Vec2 barScale = pixelScale(bar, shape.frame);
        EXPECT_NEAR(barScale.x, barScale.y, kTolerance);

        // Where a root layout laid out on this window from the start would be.
        const float r = shape.rateYX;
        Vec2 expected = r > 1.0f ? Vec2(0, (1.0f - 1.0f / r) * 640.0f) : Vec2((1.0f - r) * 360.0f, 0);
        if (std::fabs(r - 1.0f) < 1e-6f) expected = Vec2(0, 0);
        EXPECT_NEAR(root->getPositionX(), expected.x, kTolerance);
        EXPECT_NEAR(root->getPositionY(), expected.y, kTolerance);
    }
}

TEST_F(ScaledLayerResizeTest, TheTopBarKeepsItsDistanceToTheTopEdgeOnATallerWindow) {
    resize(Size(720, 1560));
    // 80 design units below the top at the 9:16 design scale stay 80 x 720/720 pixels below it.
    Vec2 world = bar->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR((1280.0f - world.y) * 1560.0f / 1280.0f, 80.0f, kTolerance);
}

TEST_F(ScaledLayerResizeTest, AScaleItsOwnerSetAgainIsLeftToTheOwner) {
    bubble->setScale(0.5f);
    resize(Size(720, 1440));
    EXPECT_FLOAT_EQ(bubble->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(bubble->getScaleY(), 0.5f);
    ScaledLayer::adjustNodeScale(bubble, ScaledLayer::Fit);
    resize(Size(720, 1280));
    EXPECT_FLOAT_EQ(bubble->getScaleX(), 0.5f) << "fitted once from the owner's 0.5, then unfitted for 9:16";
    EXPECT_FLOAT_EQ(bubble->getScaleY(), 0.5f);
}

TEST_F(ScaledLayerResizeTest, AMinimisedWindowChangesNothing) {
    resize(Size(0, 0));
    EXPECT_EQ(ScaledLayer::getScreenSize(), Size(720, 1280));
    EXPECT_FLOAT_EQ(bubble->getScaleY(), 0.8f);
}

TEST_F(ScaledLayerResizeTest, NodesThatAreGoneNoLongerFollow) {
    const std::size_t before = ScaledLayer::getFittedNodeCount();
    bubble->removeFromParent();
    bubble = nullptr;
    EXPECT_EQ(ScaledLayer::getFittedNodeCount(), before - 1);
    resize(Size(720, 1440));
}

}  // namespace
