/*
 * Runs the scaled-image cache on an SDL software renderer that draws into memory, so no window is
 * needed. The fixture builds a small source texture, one half opaque and one half-transparent, and
 * the tests ask the cache for scaled copies of it by key, reading the made flag to tell a hit from
 * a new copy. Frames are closed by hand with endFrame, so ageing depends on the keys asked for
 * between those calls.
 */
#include "engine/render/sdl/SdlScaledImageCache.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

namespace eng {
namespace {

class SdlScaledImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before SDL_Init, which reads the variable to pick its video driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(_surface, nullptr);
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_sdl, nullptr);
        _cache = std::make_unique<SdlScaledImageCache>(_sdl);
        // Left half opaque red, right half half-transparent.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) static_cast<Uint32*>(picture->pixels)[y * 8 + x] = x < 4 ? 0xffff0000u : 0x80ff0000u;
        }
        _source = SDL_CreateTextureFromSurface(_sdl, picture);
        SDL_FreeSurface(picture);
        ASSERT_NE(_source, nullptr);
    }
    void TearDown() override {
        // SDL destroys a renderer's textures with it, so the source goes before the renderer, and
        // the cache, built on that renderer, before both. The surface is the renderer's target and
        // must outlast it.
        _cache.reset();
        if (_source) SDL_DestroyTexture(_source);
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_surface) SDL_FreeSurface(_surface);
        SDL_Quit();
    }

    // The default srcW of 4 covers the opaque columns 0 to 3; 8 takes in the half-transparent ones
    // too.
    SdlScaledImageCache::Key key(int width, int height, int srcW = 4) const {
        SdlScaledImageCache::Key k;
        k.source = _source;
        k.srcW = srcW;
        k.srcH = 4;
        k.width = width;
        k.height = height;
        return k;
    }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    SDL_Texture* _source = nullptr;
    std::unique_ptr<SdlScaledImageCache> _cache;
};

TEST_F(SdlScaledImageCacheTest, APictureIsScaledOnceAndKnowsWhetherItIsOpaque) {
    bool made = false;
    SdlScaledImage opaque = _cache->get(key(12, 6), made);
    ASSERT_NE(opaque.texture, nullptr);
    EXPECT_TRUE(made);
    EXPECT_TRUE(opaque.opaque) << "the left half of the picture has no transparent pixel";
    int w = 0, h = 0;
    SDL_QueryTexture(opaque.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 6);

    SdlScaledImage again = _cache->get(key(12, 6), made);
    EXPECT_FALSE(made);
    EXPECT_EQ(again.texture, opaque.texture);
    EXPECT_FALSE(_cache->get(key(12, 6, 8), made).opaque) << "the whole picture is half transparent on the right";
}

// Thousands of sizes (a pulsing sprite's) fill the table past its first size; those still
// drawn stay found while the rest age out around them.
TEST_F(SdlScaledImageCacheTest, SizesStillDrawnOutliveTheOnesThatAgeOut) {
    std::vector<SDL_Texture*> kept;
    bool made = false;
    // Widths run from 1 to 60 and heights from 1 to 50, so no key repeats: i = 61 gives 2 x 2.
    // Every seventh texture is noted, 429 in all.
    for (int i = 0; i < 3000; ++i) {
        SdlScaledImage image = _cache->get(key(1 + i % 60, 1 + i / 60), made);
        ASSERT_NE(image.texture, nullptr);
        if (i % 7 == 0) kept.push_back(image.texture);
    }
    EXPECT_EQ(_cache->size(), 3000u);
    // The bound is inclusive, so the sizes not asked for sit idle one frame longer than
    // MAX_IDLE_FRAMES.
    for (unsigned frame = 0; frame <= SdlScaledImageCache::MAX_IDLE_FRAMES; ++frame) {
        for (int i = 0; i < 3000; i += 7) _cache->get(key(1 + i % 60, 1 + i / 60), made);
        _cache->endFrame();
    }
    EXPECT_EQ(_cache->size(), kept.size());
    for (int i = 0, k = 0; i < 3000; i += 7, ++k) {
        SdlScaledImage image = _cache->get(key(1 + i % 60, 1 + i / 60), made);
        EXPECT_FALSE(made) << "size " << i;
        EXPECT_EQ(image.texture, kept[std::size_t(k)]);
    }
    // Height 52 lies beyond the 50 used above, so this key has not been asked for before.
    _cache->get(key(1, 1 + 3000 / 60 + 1), made);
    EXPECT_TRUE(made) << "a dropped or new size is made again";
}

}  // namespace
}  // namespace eng
