/*
 * Checks how a label turns its text, font size and line limits into a size and wrapped lines, and
 * what it then hands to the renderer. Size checks read the content size straight after a setter,
 * while drawing checks visit the label with a recording renderer and inspect the captured text
 * draws. Bitmap font tests first write a small JSON font file through the test environment, then
 * create the label from it, so the write has to come before the create call. Expected sizes are
 * computed from the text and font size, not from real glyph shapes.
 */
#include <gtest/gtest.h>
#include <string>
#include "engine/platform/HeadlessApp.h"
#include "engine/sprites/RecordingRenderer.h"
#include "engine/text/Label.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

using namespace eng;

namespace {

class LabelTest : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the environment exists
    // before the app starts and outlives it. Swapping the two would change that.
    TestEnvironment env;
    HeadlessApp app;
};

// Expected width is the longest line's code points x 0.55 x fontSize, and height is the number of
// lines x 1.25 x fontSize. For "ab\nabcd" at 20 that gives 4 x 11 = 44 by 2 x 25 = 50. A trailing
// newline counts as starting another line, while empty text has no lines at all and measures 0 by
// 0. A maxLineWidth of 0 means no wrapping.
struct SizeCase {
    const char* text;
    float fontSize;
    float maxLineWidth;
    Size expected;
};

TEST_F(LabelTest, SizeIsMeasuredFromCodePointsAndLinesAlone) {
    const SizeCase cases[] = {
        {"abc", 20, 0, {33, 25}},
        {"ab\nabcd", 20, 0, {44, 50}},
        {"h\xC3\xA9llo \xE2\x9C\x93", 10, 0, {38.5f, 12.5f}},  // 7 code points in 10 bytes
        {"", 20, 0, {0, 0}},
        {"line\n", 20, 0, {44, 50}},
        // 60 / (0.55 x 20) fits 5 characters per line.
        {"hello world foo", 20, 60, {55, 75}},
        {"abcdefghijkl", 20, 60, {55, 75}},
    };
    for (const SizeCase& c : cases) {
        Label* label = Label::createWithTTF("", "fonts/DejaVuSans.ttf", c.fontSize);
        label->setMaxLineWidth(c.maxLineWidth);
        // The text is set last, after the width limit, so this one call has to measure with both
        // the font size and the wrapping in place.
        label->setString(c.text);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.expected.width) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.expected.height) << c.text;
    }
}

TEST_F(LabelTest, WrappingBreaksAtSpacesAndCutsWordsLongerThanALine) {
    Label* label = Label::createWithSystemFont("hello world foo", "", 20);
    label->setMaxLineWidth(60);
    EXPECT_EQ(label->getLayoutText(), "hello\nworld\nfoo");
    // Twelve letters without a space are cut at the 5 character limit into 5, 5 and 2, whereas the
    // earlier text loses its spaces at the breaks.
    label->setString("abcdefghijkl");
    EXPECT_EQ(label->getLayoutText(), "abcde\nfghij\nkl");
}

TEST_F(LabelTest, DimensionsFixTheBoxAndZeroSidesAreMeasured) {
    Label* label = Label::createWithTTF("abc", "", 20);
    // Only the width is fixed here. The zero height is still measured as one line, 1.25 x 20 = 25.
    // Passing zero for both sides later brings the measured width of 33 back, so the fixed 200
    // must not linger.
    label->setDimensions(200, 0);
    EXPECT_EQ(label->getContentSize(), Size(200, 25));
    label->setDimensions(0, 0);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 33);
}

TEST_F(LabelTest, DrawHandsTheTextBoxColourAndOutlineToTheRenderer) {
    Node* parent = Node::create();
    // The label's own opacity stays untouched, so the alpha of 51 expected below can only come
    // down from the parent. That is why the visit starts at the parent and not at the label.
    parent->setOpacity(51);
    Label* label = Label::createWithTTF("Level 7", "fonts/DejaVuSans.ttf", 30);
    label->setColor(Color3B(255, 128, 0));
    label->setTextColor(Color4B(200, 200, 200, 255));
    label->enableOutline(Color4B(129, 29, 22, 255), 3);
    label->setPosition(360, 640);
    parent->addChild(label);

    RecordingRenderer renderer;
    parent->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.texts.size(), 1u);
    const TextDraw& text = renderer.texts[0];
    EXPECT_EQ(text.text, "Level 7");
    EXPECT_EQ(text.font, "fonts/DejaVuSans.ttf");
    EXPECT_FALSE(text.bitmapFont);
    EXPECT_EQ(text.box, label->getContentSize());
    // The text colour is multiplied by the node colour per channel: 200 x 255 / 255 = 200, 200 x
    // 128 / 255 = 100 after rounding, and 200 x 0 = 0. Alpha is 255 scaled by the parent's 51 /
    // 255. The outline's alpha fades the same way.
    EXPECT_EQ(text.color, Color4B(200, 100, 0, 51));
    EXPECT_EQ(text.outlineSize, 3);
    EXPECT_EQ(text.outlineColor.a, 51);
    // The box's centre sits on the label's position.
    EXPECT_EQ(text.nodeToWorld.apply(Vec2(text.box.width / 2, text.box.height / 2)), Vec2(360, 640));
}

TEST_F(LabelTest, BitmapFontsTakeSizeColourAndOutlineFromTheFontFile) {
    env.writeDataFile("new/fonts/pangci_bai.fnt", R"({ "face": "DejaVuSans-Bold.ttf", "size": 36,
        "color": [255, 240, 200, 255], "outline": { "size": 2, "color": [90, 40, 0, 255] } })");
    Label* label = Label::createWithBMFont("new/fonts/pangci_bai.fnt", "120", TextAlign::Center);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isBitmapFont());
    EXPECT_FLOAT_EQ(label->getFontSize(), 36);
    EXPECT_EQ(label->getTextColor(), Color4B(255, 240, 200, 255));
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_EQ(label->getOutlineColor(), Color4B(90, 40, 0, 255));
    // Three characters at the file's size of 36, so bitmap fonts are measured with the same 0.55
    // factor as the other labels.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0.55f * 36 * 3);

    RecordingRenderer renderer;
    label->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_TRUE(renderer.texts[0].bitmapFont);
    EXPECT_EQ(renderer.texts[0].font, "new/fonts/pangci_bai.fnt");
    EXPECT_EQ(renderer.texts[0].align, TextAlign::Center);
}

TEST_F(LabelTest, MissingOrMalformedBitmapFontsGiveNullAndALogLine) {
    // Each file fails differently: this one has no size, the next is cut off in the middle of its
    // JSON, and the last nests 131000 arrays, which would exhaust the stack of a parser that
    // recursed without a limit. The first name in the loop is never written at all.
    env.writeDataFile("fonts/bad.fnt", R"({ "face": "x.ttf" })");
    env.writeDataFile("fonts/broken.fnt", R"({ "size": )");
    env.writeDataFile("fonts/huge.fnt", R"({ "face": "DejaVuSans-Bold.ttf", "size": 1e9 })");  // gigabyte glyphs
    env.writeDataFile("fonts/deep.fnt", std::string(131000, '['));
    for (const char* font : {"fonts/none.fnt", "fonts/bad.fnt", "fonts/broken.fnt", "fonts/huge.fnt", "fonts/deep.fnt"}) {
        // A fresh capture per font keeps the counts apart, so each failure must log its own path
        // exactly once.
        LogCapture logs;
        EXPECT_EQ(Label::createWithBMFont(font, "1"), nullptr) << font;
        EXPECT_EQ(logs.count(font), 1) << font;
    }
}

// The drawn lines are laid out once per change, so every input of the layout must refresh them.
TEST_F(LabelTest, DrawnLinesFollowEachChangeOfTextFontSizeAndWidth) {
    Label* label = Label::createWithTTF("hello world foo", "fonts/DejaVuSans.ttf", 20);
    auto drawn = [label] {
        RecordingRenderer renderer;
        label->visit(renderer, AffineTransform::IDENTITY, DrawState{});
        return renderer.texts.empty() ? std::string("<none>") : renderer.texts.back().text;
    };
    EXPECT_EQ(drawn(), "hello world foo");
    label->setMaxLineWidth(60);  // 5 characters of 11 units
    EXPECT_EQ(drawn(), "hello\nworld\nfoo");
    // 60 / 5.5 fits 10 characters. "hello world" needs 11, so the break falls after "hello", and
    // "world foo" with 9 stays whole.
    label->setFontSize(10);  // 10 characters of 5.5 units
    EXPECT_EQ(drawn(), "hello\nworld foo");
    label->setString("abcdefghijkl");
    EXPECT_EQ(drawn(), "abcdefghij\nkl");
    // The limit of 60 is still set, yet 33 / 5.5 = 6 characters decides, so a fixed box width
    // takes precedence over the maximum line width. Both must be zeroed below before the text runs
    // on one line again.
    label->setDimensions(33, 0);  // the box's width wraps at 6
    EXPECT_EQ(drawn(), "abcdef\nghijkl");
    label->setDimensions(0, 0);
    label->setMaxLineWidth(0);
    EXPECT_EQ(drawn(), "abcdefghijkl");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 66);
    label->setString("");
    EXPECT_EQ(drawn(), "<none>");
    label->setString("ab\ncd");
    EXPECT_EQ(drawn(), "ab\ncd");
}

// Setting the text it already shows still sizes the label to that text, as a new text would.
TEST_F(LabelTest, SameTextAgainRestoresItsMeasuredSize) {
    Label* label = Label::createWithTTF("abc", "", 20);
    // Forces a size that does not fit the text. A setString that returned early on equal text
    // would leave 300 x 300 in place.
    label->setContentSize(Size(300, 300));
    label->setString("abc");
    EXPECT_EQ(label->getContentSize(), Size(33, 25));
}

// A run reads each font file once; a file that was missing is looked for again next time.
TEST_F(LabelTest, AFontMissingAtFirstLoadsOnceItIsThere) {
    {
        LogCapture logs;
        EXPECT_EQ(Label::createWithBMFont("fonts/late.fnt", "1"), nullptr);
        EXPECT_EQ(logs.count("fonts/late.fnt"), 1);
    }
    // This file has no outline entry and must still load, so that entry is optional. Creating two
    // labels from it checks that the second gets the same size and colour as the first.
    env.writeDataFile("fonts/late.fnt", R"({ "face": "DejaVuSans-Bold.ttf", "size": 40, "color": [1, 2, 3, 255] })");
    for (const char* text : {"12", "345"}) {
        Label* label = Label::createWithBMFont("fonts/late.fnt", text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_FLOAT_EQ(label->getFontSize(), 40) << text;
        EXPECT_EQ(label->getTextColor(), Color4B(1, 2, 3, 255)) << text;
    }
}

TEST_F(LabelTest, EmptyLabelDrawsNothing) {
    Label* label = Label::createWithTTF("", "", 20);
    RecordingRenderer renderer;
    label->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    // Checks every recorded call and not just the text draws, so an empty label may not emit even
    // an empty draw.
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
