/*
 * Feeds skeleton texts straight to createWithText and checks its limits from both sides: texts
 * beyond them give null and one log line that starts with the file's name, while a skeleton with
 * the most animations and one with the longest duration load.
 */
#include <gtest/gtest.h>
#include <string>
#include "engine/animation/SkeletonData.h"
#include "engine/base/AutoreleasePool.h"
#include "support/LogCapture.h"

using eng::SkeletonData;

namespace {

const std::string kAtlas = "EFFECT/niao.png\nsize: 120,120\n";

// Writes members a0, a1 and so on, each one second long, with a comma before every one but the
// first; a count of 0 gives an empty but valid object.
std::string manyAnimations(int count) {
    std::string members;
    for (int i = 0; i < count; ++i) members += std::string(i ? "," : "") + "\"a" + std::to_string(i) + "\":{\"duration\":1}";
    return "{\"animations\":{" + members + "}}";
}

}  // namespace

TEST(SkeletonDataTest, SkeletonsBeyondItsLimitsAreRefusedWithOneLineNamingTheFile) {
    struct Case {
        std::string json;
        const char* fault;
    };
    // The run of brackets is not valid JSON either, yet the depth must be what is reported, so the
    // limit has to stop the parse early. 1001 animations are just one too many.
    const Case cases[] = {
        {std::string(131000, '['), "nested deeper than 16 levels"},
        {R"({"animations":{"idle":{"duration":1e9}}})", "animation \"idle\" needs a \"duration\" above 0 and at most 3600"},
        {R"({"size":[1e9,10],"animations":{}})", "\"size\" must be [width, height] of 0..100000"},
        {R"({"animations":{"fly":{"duration":1,"size":[10,-1]}}})", "animation \"fly\": \"size\" must be [width, height]"},
        {R"({"image":"a\u0000.png","animations":{}})", "a text holds \\u0000"},
        {manyAnimations(1001), "more than 1000 animations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        LogCapture log;
        EXPECT_EQ(SkeletonData::createWithText("EFFECT/niao.json", c.json, kAtlas), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means the line
        // begins with this text.
        EXPECT_EQ(log.lines()[0].rfind("SkeletonData: \"EFFECT/niao.json\": ", 0), 0u) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
    }
}

TEST(SkeletonDataTest, AThousandAnimationsAndAnHourLongOneStillLoad) {
    SkeletonData* many = SkeletonData::createWithText("EFFECT/niao.json", manyAnimations(1000), kAtlas);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->getAnimations().size(), 1000u);
    EXPECT_EQ(many->getImage(), "EFFECT/niao.png");
    SkeletonData* hour =
        SkeletonData::createWithText("EFFECT/niao.json", R"({"animations":{"idle":{"duration":3600}}})", kAtlas);
    ASSERT_NE(hour, nullptr);
    EXPECT_FLOAT_EQ(hour->findAnimation("idle")->duration, 3600.0f);
    // The loaded skeletons are autoreleased and no app runs here, so the test drains the pool
    // itself.
    eng::AutoreleasePool::current().clear();
}
