/*
 * Checks how a loading bar limits its percentage and crops its image to match. The drawing tests
 * visit the bar with a recording renderer and compare the part of the texture used with the quad
 * it is drawn to. Both must shrink together, or the image would be squeezed instead of cut.
 */
#include <cmath>
#include "engine/sprites/RecordingRenderer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UiFixture.h"

using namespace eng;
using eng::ui::LoadingBar;

namespace {

using LoadingBarTest = UiFixture;

TEST_F(LoadingBarTest, PercentIsClampedToZeroToHundred) {
    LoadingBar* bar = LoadingBar::create("ui/bar.png");
    // NaN compares false with everything, so a plain min and max clamp could let it through
    // depending on argument order. Here it must become 0, while infinity becomes 100.
    const std::pair<float, float> cases[] = {{-5, 0}, {37.5f, 37.5f}, {150, 100}, {NAN, 0}, {INFINITY, 100}};
    for (auto [given, kept] : cases) {
        bar->setPercent(given);
        EXPECT_EQ(bar->getPercent(), kept) << given;
    }
}

TEST_F(LoadingBarTest, DrawsOnlyThePercentOfTheImageFromItsSide) {
    LoadingBar* bar = LoadingBar::create("ui/bar.png", 25);
    bar->setPosition(100, 100);  // box from (0, 90) to (200, 110)
    RecordingRenderer renderer;
    bar->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0].source, Rect(0, 0, 50, 20));
    EXPECT_EQ(renderer.textures[0].quad.bl, Vec2(0, 90));
    EXPECT_EQ(renderer.textures[0].quad.tr, Vec2(50, 110));

    // Filling from the right keeps the last 50 of 200 units, so both the source and the quad now
    // start at 200 - 50 = 150. The recorded draws are cleared first so that index 0 is the new
    // one.
    bar->setDirection(LoadingBar::Direction::RIGHT);
    renderer.textures.clear();
    bar->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(renderer.textures[0].source, Rect(150, 0, 50, 20));
    EXPECT_EQ(renderer.textures[0].quad.bl, Vec2(150, 90));

    bar->setPercent(0);
    renderer.textures.clear();
    bar->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    EXPECT_TRUE(renderer.textures.empty());
}

TEST_F(LoadingBarTest, ARotatedFrameIsCroppedAlongItsStoredRows) {
    env.writeDataFile("ui/sheet.png", makePng(64, 256));
    env.writeDataFile("ui/sheet.plist",
                      R"({ "texture": "ui/sheet.png", "frames": { "bar": { "rect": [4, 8, 20, 200], "rotated": true } } })");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/sheet.plist"));
    LoadingBar* bar = LoadingBar::create("bar", ui::Widget::TextureResType::PLIST, 25);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    RecordingRenderer renderer;
    bar->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.textures.size(), 1u);
    // The frame is stored 20 wide and 200 high but shown as 200 x 20. A quarter of its length is
    // therefore 50 stored rows, starting at y 8, with the stored width of 20 left whole.
    EXPECT_EQ(renderer.textures[0].source, Rect(4, 8, 20, 50));
    EXPECT_TRUE(renderer.textures[0].rotated);
}

}  // namespace
