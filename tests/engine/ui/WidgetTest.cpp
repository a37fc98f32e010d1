/*
 * These tests cover the basic widgets: how images and texts get their size, what a Layout draws,
 * and how touches reach a widget nested in layouts. Drawing is checked by visiting a widget
 * directly with a recording renderer, without adding it to the scene. Touches need the running
 * scene and go through the app.
 */
#include <vector>
#include "engine/scene/Director.h"
#include "engine/sprites/RecordingRenderer.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UiFixture.h"
#include "support/LogCapture.h"

using namespace eng;
using namespace eng::ui;

namespace {

using WidgetTest = UiFixture;

TEST_F(WidgetTest, ImageViewSizeFollowsItsImageUnlessToldOtherwise) {
    env.writeDataFile("ui/sheet.png", makePng(128, 128));
    env.writeDataFile("ui/sheet.plist", R"({ "texture": "ui/sheet.png", "frames": { "new/ui/giftBox.png": { "rect": [0, 0, 64, 48] } } })");
    // The image is later asked for by its frame name, which is not a file, so the sheet has to be
    // registered first.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/sheet.plist"));
    ImageView* image = ImageView::create("ui/thumb.png");
    EXPECT_EQ(image->getContentSize(), Size(30, 30));
    image->loadTexture("new/ui/giftBox.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(image->getContentSize(), Size(64, 48));
    LogCapture logs;
    // A failed load keeps the previous size and logs one line.
    image->loadTexture("ui/missing.png");
    EXPECT_EQ(image->getContentSize(), Size(64, 48));
    EXPECT_EQ(logs.lines().size(), 1u);

    // From here the size set by hand counts: the 64 x 48 image is drawn stretched to 10 x 20.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(Size(10, 20));
    RecordingRenderer renderer;
    image->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0].quad.tr - renderer.textures[0].quad.bl, Vec2(10, 20));
}

TEST_F(WidgetTest, TextWidgetsTakeTheirLabelsSize) {
    Text* text = Text::create("FULL", "fonts/DejaVuSans.ttf", 20);
    EXPECT_EQ(text->getContentSize(), Size(44, 25));
    text->setString("12:00:00");
    EXPECT_EQ(text->getContentSize(), Size(88, 25));
    // The inner label is centred in the widget, at half of 88 x 25, so it has to move when the
    // string changes the size.
    EXPECT_EQ(text->getVirtualRenderer()->getPosition(), Vec2(44, 12.5f));

    // The font file is a small JSON text naming a face and a size, which is enough to measure the
    // digit below.
    env.writeDataFile("fonts/num.fnt", R"({ "face": "DejaVuSans-Bold.ttf", "size": 40 })");
    TextBMFont* digits = TextBMFont::create("7", "fonts/num.fnt");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getContentSize(), Size(22, 50));
    LogCapture logs;
    // A missing font file gives no widget at all, unlike a missing image, which leaves its widget
    // usable.
    EXPECT_EQ(TextBMFont::create("7", "fonts/none.fnt"), nullptr);
    EXPECT_EQ(logs.count("fonts/none.fnt"), 1);
}

TEST_F(WidgetTest, LayoutFillsItsBoxWithItsBackgroundColour) {
    Layout* layout = Layout::create();
    layout->setContentSize(Size(100, 50));
    layout->setPosition(10, 10);
    RecordingRenderer renderer;
    layout->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    // Without a background type nothing is drawn. The renderer is used again below, so this also
    // ensures that the one solid found there comes from the second visit.
    EXPECT_TRUE(renderer.calls.empty());

    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(Color3B(0, 0, 200));
    layout->setBackGroundColorOpacity(128);
    layout->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.solids.size(), 1u);
    // The layout's position is its lower left corner, so the box runs from (10, 10) to (10 + 100,
    // 10 + 50).
    EXPECT_EQ(renderer.solids[0].first.bl, Vec2(10, 10));
    EXPECT_EQ(renderer.solids[0].first.tr, Vec2(110, 60));
    // The opacity set separately becomes the alpha of the drawn colour.
    EXPECT_EQ(renderer.solids[0].second, Color4B(0, 0, 200, 128));
}

TEST_F(WidgetTest, APlainWidgetInsideLayoutsReportsItsTouchesWhereTheyHappen) {
    Layout* outer = Layout::create();
    Layout* inner = Layout::create();
    Widget* leaf = Widget::create();
    leaf->setContentSize(Size(100, 100));
    leaf->setPosition(360, 640);
    leaf->setTouchEnabled(true);
    std::vector<Widget::TouchEventType> seen;
    leaf->addTouchEventListener([&](Ref*, Widget::TouchEventType type) { seen.push_back(type); });
    inner->addChild(leaf);
    // Neither layout is given a size, so the leaf must be reachable without the touch having to
    // fall in a sized parent box.
    outer->addChild(inner);
    scene->addChild(outer);
    // The leaf is centred on x 360 and ends at 410, so this tap misses it by 50.
    app.tap(Vec2(460, 640));
    EXPECT_TRUE(seen.empty());
    app.tap(Vec2(360, 640));
    EXPECT_EQ(seen, (std::vector<Widget::TouchEventType>{Widget::TouchEventType::BEGAN, Widget::TouchEventType::ENDED}));
    EXPECT_EQ(leaf->getTouchBeganPosition(), Vec2(360, 640));
}

}  // namespace
