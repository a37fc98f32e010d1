/*
 * Runs sprites, the texture cache and the frame cache against small files written for each test. A
 * picture name leads to a texture whose size comes from the PNG header; an atlas leads to frames
 * that cut rects out of one texture, and a sprite takes its size, rect and rotation from either.
 * The drawing tests visit nodes with a RecordingRenderer and read what it kept. The frame cache is
 * a singleton shared by the tests, so the fixture destroys it after each one.
 */
#include <gtest/gtest.h>
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/sprites/RecordingRenderer.h"
#include "engine/sprites/TestImages.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

using namespace eng;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeDataFile("img/ball.png", makePng(76, 60));
        env.writeDataFile("img/sheet.png", makePng(256, 128));
        // A .png name over GIF bytes, so a check of the file extension alone would accept it.
        env.writeDataFile("img/not_png.png", "GIF89a definitely not a png file");
        // Both rects fit the 256 x 128 sheet. The second is given as it lies in the sheet, 40 wide
        // and 90 high.
        env.writeDataFile("img/sheet.plist", R"({ "texture": "img/sheet.png", "frames": {
            "bubbles/hong.png": { "rect": [0, 0, 76, 76], "rotated": false },
            "bubbles/lv.png":   { "rect": [80, 0, 40, 90], "rotated": true } } })");
    }
    // Runs before the fixture's members are destroyed, so the frame cache goes while the app still
    // exists.
    void TearDown() override { SpriteFrameCache::destroyInstance(); }

    TextureCache& textures() { return *app.director().getTextureCache(); }

    // Declared before app, so it is built first and destroyed last: the environment is in place
    // for the app's whole life.
    TestEnvironment env;
    HeadlessApp app;
};

TEST_F(SpriteTest, TextureSizeComesFromThePngHeaderAndIsCachedByName) {
    Texture2D* texture = textures().addImage("img/ball.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 76);
    EXPECT_EQ(texture->getPixelsHigh(), 60);
    EXPECT_EQ(textures().addImage("img/ball.png"), texture);
    EXPECT_EQ(textures().getTextureForKey("img/ball.png"), texture);
}

// A new level scene's cache does not open its pictures again for their sizes; a change of
// the search paths (as a replaced asset folder brings) reads them afresh.
TEST_F(SpriteTest, APicturesSizeIsReadOnceWhileTheFileLookupsAreRemembered) {
    ASSERT_NE(textures().addImage("img/ball.png"), nullptr);
    textures().removeAllTextures();
    // The file now says 30 x 20, yet the next texture still reports 76 wide: removeAllTextures
    // drops the textures but not the remembered sizes.
    env.writeDataFile("img/ball.png", makePng(30, 20));
    Texture2D* again = textures().addImage("img/ball.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 76);
    textures().removeAllTextures();
    // Setting the same paths again is enough to forget the remembered sizes.
    FileUtils::getInstance()->setSearchPaths(FileUtils::getInstance()->getSearchPaths());
    Texture2D* fresh = textures().addImage("img/ball.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPixelsWide(), 30);
    EXPECT_EQ(fresh->getPixelsHigh(), 20);
}

TEST_F(SpriteTest, MissingOrNonPngImagesGiveNullAndOneLogLine) {
    // The empty name is held to the same rule as a missing file: null, one line, nothing cached.
    for (const char* name : {"img/absent.png", "img/not_png.png", ""}) {
        LogCapture logs;
        EXPECT_EQ(textures().addImage(name), nullptr) << name;
        EXPECT_EQ(logs.lines().size(), 1u) << name;
        EXPECT_EQ(textures().getTextureForKey(name), nullptr) << name;
    }
}

TEST_F(SpriteTest, RemoveUnusedTexturesKeepsOnlyTexturesSomeoneHolds) {
    Sprite* held = Sprite::create("img/ball.png");
    // Without this retain, draining the pool in the step below would destroy the sprite and end
    // its hold on the ball texture.
    held->retain();
    textures().addImage("img/sheet.png");
    app.step();  // drains the autorelease pool
    textures().removeUnusedTextures();
    EXPECT_NE(textures().getTextureForKey("img/ball.png"), nullptr);
    EXPECT_EQ(textures().getTextureForKey("img/sheet.png"), nullptr);
    // Gives up the last hold on the sprite, and with it the sprite's hold on the texture, so the
    // second sweep empties the cache.
    held->release();
    textures().removeUnusedTextures();
    EXPECT_EQ(textures().getTextureCount(), 0u);
}

TEST_F(SpriteTest, SpriteFromFileTakesTheImageSizeAndCentreAnchor) {
    Sprite* sprite = Sprite::create("img/ball.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(76, 60));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Sprite::create("img/absent.png"), nullptr);
}

TEST_F(SpriteTest, AtlasFramesKeepTheirRectAndRotatedFramesSwapTheirSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/sheet.plist"));
    Sprite* plain = Sprite::createWithSpriteFrameName("bubbles/hong.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("bubbles/lv.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(76, 76));
    // The rect in the sheet stays 40 x 90; only the sprite's own size is turned to 90 x 40.
    EXPECT_EQ(turned->getContentSize(), Size(90, 40));
    EXPECT_TRUE(turned->isTextureRectRotated());
    EXPECT_EQ(turned->getTextureRect(), Rect(80, 0, 40, 90));
    EXPECT_EQ(turned->getTexture(), textures().getTextureForKey("img/sheet.png"));
}

TEST_F(SpriteTest, UnknownFrameNameFallsBackToTheImageFileWhole) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("img/ball.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 76, 60));
    EXPECT_FALSE(frame->isRotated());
    // The fallback is not cached as a frame, so the texture can still be dropped.
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("img/ball.png"), nullptr);

    LogCapture logs;
    // Neither a frame nor a file has this name, so the fallback to an image fails too.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("bubbles/nowhere.png"), nullptr);
    EXPECT_EQ(logs.count("bubbles/nowhere.png"), 1);
}

TEST_F(SpriteTest, BadAtlasFilesFailWithALogLineAndNoFrames) {
    env.writeDataFile("bad/broken.plist", R"({ "texture": "img/sheet.png", "frames": { "a": )");
    env.writeDataFile("bad/noframes.plist", R"({ "texture": "img/sheet.png" })");
    env.writeDataFile("bad/notexture.plist", R"({ "texture": "img/gone.png", "frames": {} })");
    for (const char* atlas : {"bad/missing.plist", "bad/broken.plist", "bad/noframes.plist", "bad/notexture.plist"}) {
        LogCapture logs;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas)) << atlas;
        EXPECT_GE(logs.count(atlas), 1) << atlas;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(atlas));
    }
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteTest, BadFrameEntriesAreSkippedAndTheRestLoad) {
    // "outside" starts at x 250 and would end at 260, past the sheet's width of 256; "short" has
    // three numbers and "text" is no array. "ok" shows that an entry may leave out "rotated".
    env.writeDataFile("bad/mixed.plist", R"({ "texture": "img/sheet.png", "frames": {
        "ok": { "rect": [0, 0, 10, 10] },
        "outside": { "rect": [250, 0, 10, 10] },
        "short": { "rect": [0, 0, 10] },
        "text": { "rect": "0 0 10 10" } } })");
    LogCapture logs;
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("bad/mixed.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 1u);
    EXPECT_NE(SpriteFrameCache::getInstance()->findSpriteFrame("ok"), nullptr);
    EXPECT_EQ(logs.count("skipped"), 3);
}

TEST_F(SpriteTest, RemoveSpriteFramesForgetsAtlases) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("img/sheet.plist"));
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->findSpriteFrame("bubbles/hong.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("img/sheet.plist"));
}

TEST_F(SpriteTest, SetSpriteFrameByUnknownNameKeepsThePicture) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/sheet.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("bubbles/hong.png");
    LogCapture logs;
    // A name with no frame and no file changes nothing, so the frame set before is still
    // displayed.
    sprite->setSpriteFrame("bubbles/none.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->findSpriteFrame("bubbles/hong.png")));
    sprite->setSpriteFrame("bubbles/lv.png");
    EXPECT_EQ(sprite->getContentSize(), Size(90, 40));
    // A new texture also resets the rect to the whole picture and clears the rotation left by the
    // turned frame.
    sprite->setTexture("img/ball.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 76, 60));
    EXPECT_FALSE(sprite->isTextureRectRotated());
}

TEST_F(SpriteTest, DrawIsOneTexturedQuadThroughTheFullTransformWithCascadedColour) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/sheet.plist"));
    Node* parent = Node::create();
    parent->setColor(Color3B(255, 0, 128));
    // Colours multiply as fractions of 255: red 255 * 128 / 255 = 128, green 0, blue 128 * 255 /
    // 255 = 128. The sprite's own opacity is left alone, so the drawn alpha is the parent's 128.
    parent->setOpacity(128);
    parent->setPosition(100, 200);
    Sprite* sprite = Sprite::createWithSpriteFrameName("bubbles/lv.png");  // 90 x 40, rotated
    sprite->setColor(Color3B(128, 255, 255));
    sprite->setScale(2.0f);
    parent->addChild(sprite);

    RecordingRenderer renderer;
    parent->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.textures.size(), 1u);
    const auto& call = renderer.textures[0];
    EXPECT_EQ(call.source, Rect(80, 0, 40, 90));
    EXPECT_TRUE(call.rotated);
    // Centre anchor at the parent's origin, scaled by 2: 180 x 80 around (100, 200).
    EXPECT_EQ(call.quad.bl, Vec2(10, 160));
    EXPECT_EQ(call.quad.tr, Vec2(190, 240));
    EXPECT_EQ(call.color.r, 128);
    EXPECT_EQ(call.color.g, 0);
    EXPECT_EQ(call.color.b, 128);
    EXPECT_EQ(call.color.a, 128);

    sprite->setFlippedX(true);
    // call refers into this list and must not be used after the clear, which also puts the next
    // draw at index 0.
    renderer.textures.clear();
    parent->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    // The flip swaps the quad's left and right corners: bl moves from x 10 to x 190 and keeps its
    // y.
    EXPECT_EQ(renderer.textures[0].quad.bl, Vec2(190, 160));
}

TEST_F(SpriteTest, EmptySpriteDrawsNothing) {
    Sprite* sprite = Sprite::create();
    RecordingRenderer renderer;
    sprite->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    // calls gets a tag from every kind of draw, so this rules out solids, texts and clips as well.
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
}

}  // namespace
