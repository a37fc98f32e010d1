/*
 * Checks that JsonText refuses text that is nested too deep, holds a NUL or is malformed, and that
 * it reads whole numbers within a range. A refusal gives false and an error text, and the tests
 * compare both. The larger tables run through one loop, with a trace naming the case that failed.
 */
#include <gtest/gtest.h>
#include <string>
#include "engine/files/JsonText.h"

using eng::JsonText;

namespace {

// Builds arrays inside each other: nested(2) is "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(JsonTextTest, NestingUpToTheLimitParsesAndOneLevelMoreIsRefused) {
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(JsonText::parse(nested(64), doc, error));
    EXPECT_TRUE(doc.IsArray());
    EXPECT_FALSE(JsonText::parse(nested(65), doc, error));
    // Offsets count from 0, so the 64 allowed brackets fill 0..63 and the first one too many is at
    // 64.
    EXPECT_EQ(error, "nested deeper than 64 levels at offset 64");
    EXPECT_TRUE(JsonText::parse(nested(8), doc, error, 8));
    // The object counts as a level as well: one object and eight arrays make nine, against a limit
    // of 8.
    EXPECT_FALSE(JsonText::parse("{\"a\":" + nested(8) + "}", doc, error, 8));
    // The file that crashed the game: 131,000 '[' in a row.
    EXPECT_FALSE(JsonText::parse(std::string(131000, '['), doc, error));
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos);
}

TEST(JsonTextTest, TextHoldingANulIsRefusedWhereverItIs) {
    struct Case {
        std::string json;
        const char* error;
    };
    // The case with a raw NUL passes its length, 12, because the string would otherwise end at the
    // NUL: seven bytes of JSON, the NUL at offset 7, then four more.
    const Case cases[] = {
        {R"({"map":"0_0_11/\u0000/1_0_12"})", "a text holds \\u0000 at offset"},
        {R"({"ke\u0000y":1})", "a text holds \\u0000 at offset"},
        {std::string("{\"a\":1}\0junk", 12), "holds a NUL byte at offset 7"},
        {"{\"a\":", "JSON error at offset 5"},
        {"{} {}", "JSON error at offset 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        rapidjson::Document doc;
        std::string error;
        EXPECT_FALSE(JsonText::parse(c.json, doc, error));
        // rfind from position 0 can match only at the start, so this compares the beginning and
        // leaves the rest open.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(JsonTextTest, WholeNumbersAcceptAZeroFractionAndNameWhatElseTheyGot) {
    struct Case {
        const char* json;
        bool ok;
        long long value;
        const char* error;
    };
    // The last two values do not fit a long long; they must be refused by range before any
    // conversion could overflow.
    const Case cases[] = {
        {"12", true, 12, ""},
        {"12.0", true, 12, ""},
        {"3e0", true, 3, ""},
        {"12.5", false, 0, "must be a whole number, not 12.5"},
        {"\"12\"", false, 0, "must be a whole number, not text"},
        {"[12]", false, 0, "must be a whole number, not an array"},
        {"null", false, 0, "must be a whole number, not null"},
        {"1000", false, 0, "is 1000, outside 0..999"},
        {"-1", false, 0, "is -1, outside 0..999"},
        {"1e300", false, 0, "is 1.0000000000000001e+300, outside 0..999"},
        {"18446744073709551615", false, 0, "is 1.8446744073709552e+19, outside 0..999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        rapidjson::Document doc;
        std::string error;
        ASSERT_TRUE(JsonText::parse(std::string("[") + c.json + "]", doc, error));
        long long value = 0;
        EXPECT_EQ(JsonText::wholeNumber(doc[0], 0, 999, value, error), c.ok);
        if (c.ok) EXPECT_EQ(value, c.value);
        else EXPECT_EQ(error, c.error);
    }
}
