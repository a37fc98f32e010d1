/*
 * Feeds atlas texts and files past the parser's limits to the sprite frame cache. The first test
 * calls the static parser directly, with no app or files; the second loads an atlas file through
 * the singleton, so it needs a test environment and a headless app, and drops the singleton itself
 * at the end.
 */
#include <gtest/gtest.h>
#include <string>
#include "engine/platform/HeadlessApp.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TestImages.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

using eng::SpriteFrameCache;

namespace {

// Numbers the frames f0, f1 and so on, the good ones first: (2, 1) gives f0 and f1 of 8 by 8 and
// f2 with a height of 1e300.
std::string atlasWithFrames(int good, int bad) {
    std::string frames;
    for (int i = 0; i < good + bad; ++i) {
        frames += std::string(i ? "," : "") + "\"f" + std::to_string(i) + "\":{\"rect\":" +
                  (i < good ? "[0,0,8,8]" : "[0,0,8,1e300]") + "}";
    }
    return "{\"texture\":\"img/sheet.png\",\"frames\":{" + frames + "}}";
}

}  // namespace

TEST(SpriteFrameCacheTest, AtlasesBeyondItsLimitsAreRefusedNamingTheFault) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The last text carries 5 << 20 = 5242880 blanks, past the limit of 4194304 bytes.
    const Case cases[] = {
        {std::string(131000, '['), "nested deeper than 16 levels"},
        {atlasWithFrames(10001, 0), "more than 10000 frames"},
        {R"({"frames":[]})", "no \"frames\" object"},
        {R"({"frames":{"a\u0000b":{"rect":[0,0,1,1]}}})", "a text holds \\u0000"},
        {"{\"frames\":{},\"x\":\"" + std::string(5u << 20, ' ') + "\"}", "larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        SpriteFrameCache::Atlas atlas;
        std::string error;
        EXPECT_FALSE(SpriteFrameCache::parseAtlas(c.text, atlas, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    SpriteFrameCache::Atlas atlas;
    std::string error;
    ASSERT_TRUE(SpriteFrameCache::parseAtlas(atlasWithFrames(2, 1), atlas, error)) << error;
    ASSERT_EQ(atlas.frames.size(), 3u);
    EXPECT_TRUE(atlas.frames[0].wellFormed);
    EXPECT_FALSE(atlas.frames[2].wellFormed);  // a height of 1e300 is no rectangle
    EXPECT_EQ(atlas.texture, "img/sheet.png");
}

TEST(SpriteFrameCacheTest, ManyBadFramesLogThreeLinesAndACount) {
    TestEnvironment env;
    eng::HeadlessApp app;
    env.writeDataFile("img/sheet.png", makePng(64, 64));
    env.writeDataFile("img/many.plist", atlasWithFrames(2, 10));
    LogCapture log;
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/many.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 2u);
    // Ten bad frames: three get a line of their own, one more line counts the other 10 - 3 = 7.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.count("bad frame \""), 3);
    EXPECT_EQ(log.count("img/many.plist\": 7 more bad frames skipped"), 1);
    SpriteFrameCache::destroyInstance();
}
