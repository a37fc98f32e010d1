/*
 * Tests the limits of LayoutParser on text handed in directly, with no scene or app. One table
 * holds layouts that go past a limit and the fault each must name, and a second test stays just
 * inside. The last test parses the layouts in the asset folder, so a limit set too low for them
 * fails here.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutParser.h"

using eng::LayoutFile;
using eng::LayoutParser;

namespace {

// The fields are appended after the name, so they must begin with a comma or be empty.
std::string node(const std::string& fields) { return "{\"type\":\"Node\",\"name\":\"root\"" + fields + "}"; }

// The result has count + 1 nodes, because the root is a node too.
std::string manyChildren(int count) {
    std::string children;
    for (int i = 0; i < count; ++i) children += std::string(i ? "," : "") + "{\"type\":\"Node\"}";
    return node(",\"children\":[" + children + "]");
}

}  // namespace

TEST(LayoutParserTest, LayoutsBeyondItsLimitsAreRefusedNamingTheFault) {
    struct Case {
        const char* name;
        std::string json;
        const char* error;
    };
    // The oversized text has 9 << 20 = 9,437,184 letters, more than the 8,388,608 bytes allowed.
    const Case cases[] = {
        {"deep nesting", std::string(131000, '['), "nested deeper than 64 levels"},
        {"NUL in a name", "{\"type\":\"Node\",\"name\":\"a\\u0000b\"}", "a text holds \\u0000"},
        {"huge position", node(",\"position\":[1e300,0]"), "node 'root': \"position\" must be [x, y]"},
        {"huge rotation", node(",\"rotation\":1e20"), "node 'root': \"rotation\" must be a number within +-1000000"},
        {"huge outline", "{\"type\":\"Text\",\"name\":\"t\",\"outline\":{\"size\":500}}",
         "node 't' outline: \"size\" must be 0..100"},
        {"huge fps", node(",\"timeline\":{\"fps\":5000}"), "timeline: \"fps\" must be above 0 and at most 1000"},
        {"too many nodes", manyChildren(20000), "more than 20000 nodes in one layout"},
        {"oversized file", node(",\"text\":\"" + std::string(9u << 20, 'x') + "\""), "larger than 8388608 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFile layout;
        std::string error;
        EXPECT_FALSE(LayoutParser::parse(c.json, layout, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(LayoutParserTest, NodeCountUpToTheLimitAndAFractionlessOutlineStillParse) {
    LayoutFile layout;
    std::string error;
    // 19,999 children and the root make exactly 20,000 nodes; the 20,000 children in the table
    // above make one too many.
    EXPECT_TRUE(LayoutParser::parse(manyChildren(19999), layout, error)) << error;
    EXPECT_EQ(layout.root.children.size(), 19999u);
    EXPECT_TRUE(LayoutParser::parse("{\"type\":\"Text\",\"outline\":{\"size\":3}}", layout, error)) << error;
    EXPECT_EQ(layout.root.outlineSize, 3);
}

TEST(LayoutParserTest, EveryShippedLayoutIsWithinTheLimits) {
    int checked = 0;
    // The build has to define this macro as the path of the asset folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BUBBLE_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".csb") continue;
        SCOPED_TRACE(entry.path().string());
        std::string text, error;
        // 8u << 20 is 8,388,608, the same limit that the parser names in its own error.
        ASSERT_TRUE(eng::FileUtils::readFile(entry.path().string(), text, 8u << 20, &error)) << error;
        LayoutFile layout;
        EXPECT_TRUE(LayoutParser::parse(text, layout, error)) << error;
        ++checked;
    }
    // Without this, a wrong or empty folder would pass with nothing checked.
    EXPECT_GE(checked, 10);
}
