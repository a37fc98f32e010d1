/*
 * Checks how ScaledLayer corrects positions and scales for windows that are not 9:16, for root
 * layouts, single nodes and anchored child layouts. The expected numbers rest on one ratio, the
 * window's vertical stretch over its horizontal stretch from the 720 x 1280 design size. That
 * ratio is class-wide state, computed once and kept, so tests that run over several windows reset
 * it before creating each app. Results are compared with a small tolerance because the expected
 * values are rounded.
 */
#include "ui/ScaledLayer.h"
#include <gtest/gtest.h>
#include <vector>
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"

using namespace eng;
using pro::ScaledLayer;

namespace {

constexpr float kTolerance = 1e-3f;

// Each case runs on its own window; the class-wide values are forgotten before it.
class ScaledLayerTest : public ::testing::Test {};

void expectVec(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

void expectScale(const Node* node, const Vec2& expected, const char* what) {
    expectVec(Vec2(node->getScaleX(), node->getScaleY()), expected, what);
}

struct Screen {
    Size frame;
    // (height / 1280) / (width / 720): 720 x 1560 gives 1.21875 and 960 x 1280 gives 1 / 1.3333 =
    // 0.75. Above 1 the window is taller than the design, below 1 wider.
    float rateYX;
    // Half the space left free by the shrunken axis: (1 - 1 / 1.21875) * 640 = 114.87 along y, or
    // (1 - 0.75) * 360 = 90 along x.
    Vec2 rootPosition;
    Vec2 rootScale;
    // A node of scale (2, 3) after adjustNodeScale with fit and with fill.
    Vec2 fitScale;
    // Fit shrinks the stretched axis, fill enlarges the other one. For 1.21875 fit turns y into 3
    // / 1.21875 = 2.4615 and fill turns x into 2 * 1.21875 = 2.4375; for 0.75 fill turns y into 3
    // / 0.75 = 4.
    Vec2 fillScale;
};

// 9:16 at two sizes, two taller screens of one shape (19.5:9) and one wider (3:4).
const Screen kScreens[] = {
    {{720, 1280}, 1.0f, {0, 0}, {1, 1}, {2, 3}, {2, 3}},
    {{1080, 1920}, 1.0f, {0, 0}, {1, 1}, {2, 3}, {2, 3}},
    {{720, 1560}, 1.21875f, {0, 114.871795f}, {1, 0.820513f}, {2, 2.461538f}, {2.4375f, 3}},
    {{1080, 2340}, 1.21875f, {0, 114.871795f}, {1, 0.820513f}, {2, 2.461538f}, {2.4375f, 3}},
    {{960, 1280}, 0.75f, {90, 0}, {0.75f, 1}, {1.5f, 3}, {2, 4}},
};

TEST_F(ScaledLayerTest, ClassWideValuesComeFromTheWindowAndTheDesignSize) {
    for (const Screen& screen : kScreens) {
        ScaledLayer::resetValues();
        HeadlessApp app(screen.frame);
        ScaledLayer* layer = ScaledLayer::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(ScaledLayer::getScreenSize(), screen.frame);
        EXPECT_EQ(ScaledLayer::getDesignSize(), Size(720, 1280));
        EXPECT_FLOAT_EQ(ScaledLayer::getScaleX(), screen.frame.width / 720.0f);
        EXPECT_FLOAT_EQ(ScaledLayer::getScaleY(), screen.frame.height / 1280.0f);
        EXPECT_FLOAT_EQ(ScaledLayer::getRateYX(), screen.rateYX);
    }
}

TEST_F(ScaledLayerTest, ValuesAreComputedOnceUntilReset) {
    HeadlessApp app(Size(720, 1560));
    ScaledLayer::initValues();
    app.director().setFrameSize(Size(960, 1280));
    // Creating a layer after the window has changed must not recompute the values; the ratio of
    // the first window stays.
    ScaledLayer::create();
    EXPECT_FLOAT_EQ(ScaledLayer::getRateYX(), 1.21875f);
    ScaledLayer::resetValues();
    // Zero stands for not computed yet, and adjustNodeScale below has to fill the values in before
    // it uses them.
    EXPECT_EQ(ScaledLayer::getRateYX(), 0.0f);
    Node* node = Node::create();
    ScaledLayer::adjustNodeScale(node, ScaledLayer::Fit);
    EXPECT_FLOAT_EQ(ScaledLayer::getRateYX(), 0.75f) << "the first operation computes the values";
    expectScale(node, {0.75f, 1}, "fit on the wider window");
}

TEST_F(ScaledLayerTest, RootLayoutIsCentredAndFitted) {
    for (const Screen& screen : kScreens) {
        ScaledLayer::resetValues();
        HeadlessApp app(screen.frame);
        Scene* scene = Scene::create();
        Node* root = Node::create();
        ScaledLayer::addRootChild(scene, root, 3);
        EXPECT_EQ(root->getParent(), scene);
        EXPECT_EQ(root->getLocalZOrder(), 3);
        // Position and scale belong together: on 720 x 1560 the root is 1280 * 0.820513 = 1050.26
        // units high, and the offset of 114.87 leaves the same space above and below.
        expectVec(root->getPosition(), screen.rootPosition, "root position");
        expectScale(root, screen.rootScale, "root scale");
    }
}

TEST_F(ScaledLayerTest, NodeScaleFollowsTheModeAndTheScreenShape) {
    for (const Screen& screen : kScreens) {
        ScaledLayer::resetValues();
        HeadlessApp app(screen.frame);
        struct Case {
            int mode;
            bool onlyUnscaled;
            Vec2 start;
            Vec2 expected;
        };
        // A node of scale 1 ends up with the bare correction: (1, 0.8205) for a ratio of 1.21875
        // and (0.75, 1) for 0.75.
        const Vec2 unscaledFit(screen.rateYX > 1 ? 1 : screen.rateYX, screen.rateYX > 1 ? 1 / screen.rateYX : 1);
        const Vec2 unscaledFill(screen.rateYX > 1 ? screen.rateYX : 1, screen.rateYX > 1 ? 1 : 1 / screen.rateYX);
        // Modes 0 and 3 are neither fit nor fill and leave the scale alone. adjustNodeScale1 also
        // leaves (2, 3) alone, since it corrects nodes whose scale is still 1.
        const Case cases[] = {
            {ScaledLayer::Fit, false, {2, 3}, screen.fitScale},
            {ScaledLayer::Fill, false, {2, 3}, screen.fillScale},
            {0, false, {2, 3}, {2, 3}},
            {3, false, {2, 3}, {2, 3}},
            {ScaledLayer::Fit, true, {2, 3}, {2, 3}},
            {ScaledLayer::Fit, true, {1, 1}, unscaledFit},
            {ScaledLayer::Fill, true, {1, 1}, unscaledFill},
        };
        for (const Case& c : cases) {
            // A new node for each case, because a correction multiplies the scale already there
            // and would add up.
            Node* node = Node::create();
            node->setScale(c.start.x, c.start.y);
            if (c.onlyUnscaled) {
                ScaledLayer::adjustNodeScale1(node, c.mode);
            } else {
                ScaledLayer::adjustNodeScale(node, c.mode);
            }
            expectScale(node, c.expected, c.onlyUnscaled ? "adjustNodeScale1" : "adjustNodeScale");
        }
        // A null node has to be accepted by both functions.
        ScaledLayer::adjustNodeScale(nullptr, ScaledLayer::Fit);
        ScaledLayer::adjustNodeScale1(nullptr, ScaledLayer::Fill);
    }
}

TEST_F(ScaledLayerTest, ChildLayoutKeepsItsDistanceToTheAnchoredEdge) {
    struct Case {
        Size frame;
        int mode;
        Vec2 position;
        int vertical;
        int horizontal;
        Vec2 holderPosition;
        Vec2 holderScale;
    };
    using L = ScaledLayer;
    // With fit the distance to the anchored edge is scaled by the correction: 1280 - 80 / 1.21875
    // = 1214.36 at the top, 200 / 1.21875 = 164.10 at the bottom, 720 - 120 * 0.75 = 630 at the
    // right. Without an anchor on the corrected axis the position stays. Fill gives the holder the
    // same scale as fit but does not move it, and mode 0 does neither.
    const Case cases[] = {
        // 9:16: nothing moves.
        {{1080, 1920}, L::Fit, {100, 1200}, L::Top, L::Right, {100, 1200}, {1, 1}},
        // Taller: 80 units below the top stay 80 design pixels below the top; the horizontal
        // anchor has no say.
        {{720, 1560}, L::Fit, {100, 1200}, L::Top, L::Right, {100, 1214.358974f}, {1, 0.820513f}},
        {{1080, 2340}, L::Fit, {100, 1200}, L::Top, 0, {100, 1214.358974f}, {1, 0.820513f}},
        {{720, 1560}, L::Fit, {100, 200}, L::Bottom, L::Left, {100, 164.102564f}, {1, 0.820513f}},
        {{720, 1560}, L::Fit, {100, 200}, 0, L::Left, {100, 200}, {1, 0.820513f}},
        {{720, 1560}, L::Fill, {100, 1200}, L::Top, 0, {100, 1200}, {1, 0.820513f}},
        {{720, 1560}, 0, {100, 1200}, L::Top, 0, {100, 1200}, {1, 1}},
        // Wider: the same along x, the vertical anchor has no say.
        {{960, 1280}, L::Fit, {600, 500}, L::Top, L::Right, {630, 500}, {0.75f, 1}},
        {{960, 1280}, L::Fit, {100, 500}, L::Bottom, L::Left, {75, 500}, {0.75f, 1}},
        {{960, 1280}, L::Fit, {100, 500}, 0, 0, {100, 500}, {0.75f, 1}},
        {{960, 1280}, L::Fill, {600, 500}, 0, L::Right, {600, 500}, {0.75f, 1}},
    };
    for (const Case& c : cases) {
        ScaledLayer::resetValues();
        HeadlessApp app(c.frame);
        ScaledLayer* layer = ScaledLayer::create();
        Node* node = Node::create();
        // An arbitrary position that must be gone afterwards: the node sits at zero inside a new
        // holder, which carries position, scale and z-order.
        node->setPosition(33, 44);
        layer->addChildLayout(node, c.mode, c.position, c.vertical, c.horizontal, 5);
        Node* holder = node->getParent();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getParent(), layer);
        EXPECT_EQ(holder->getLocalZOrder(), 5);
        EXPECT_EQ(node->getPosition(), Vec2::ZERO);
        expectVec(holder->getPosition(), c.holderPosition, "holder position");
        expectScale(holder, c.holderScale, "holder scale");
    }
}

TEST_F(ScaledLayerTest, ChildLayoutTakesANodeOutOfItsLoadedParent) {
    HeadlessApp app(Size(720, 1560));
    ScaledLayer* layer = ScaledLayer::create();
    Node* loaded = Node::create();
    Node* topBar = Node::create();
    loaded->addChild(topBar);
    layer->addChildLayout(topBar, ScaledLayer::Fit, {360, 1200}, ScaledLayer::Top, 0, 5);
    // The node must leave its old parent before the holder can take it, since a node has one
    // parent at a time.
    EXPECT_EQ(loaded->getChildrenCount(), 0u);
    EXPECT_EQ(topBar->getParent()->getParent(), layer);
    layer->addChildLayout(nullptr, ScaledLayer::Fit, {0, 0}, ScaledLayer::Top, 0, 5);
    // Still the one holder from the first call: a null node adds no empty holder.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

}  // namespace
