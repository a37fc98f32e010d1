/*
 * Pins how core value types encode and decode their data. A bubble's type and colour share one
 * 32-bit number, a level's cell text is parsed into a position and a bubble, and colours and level
 * modes are looked up in tables. The expected numbers are written out, so a changed enum value or
 * table entry fails here.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "core/BubbleColorTable.h"
#include "core/BubbleDesc.h"
#include "core/BubbleKind.h"
#include "core/LevelMode.h"

TEST(CoreTypesTest, BubbleKindPacksColourTimes65536PlusType) {
    EXPECT_EQ(BubbleKind(BubbleType::BoosterRainbow, BubbleColor::None).value, 25u);
    // Yellow is 3 and Simple is 1, so the packed value is 3 * 65536 + 1 = 196609.
    EXPECT_EQ(BubbleKind(BubbleType::Simple, BubbleColor::Yellow).value, 3u * 65536u + 1u);
    BubbleKind kind(BubbleType::Feather, BubbleColor::Purple);
    EXPECT_EQ(kind.type(), BubbleType::Feather);
    EXPECT_EQ(kind.color(), BubbleColor::Purple);
    // Rebuilding from the raw value first shows that the number alone carries both halves;
    // withColor then replaces the colour and keeps Feather.
    EXPECT_EQ(BubbleKind(kind.value).withColor(BubbleColor::Red), BubbleKind(BubbleType::Feather, BubbleColor::Red));
}

TEST(CoreTypesTest, BubbleKindReadsBothHalvesAsSigned16Bit) {
    // Each half is 0xFFFF, which would read as 65535 if it were widened without a sign.
    BubbleKind kind(0xFFFFFFFFu);
    EXPECT_EQ(static_cast<int>(kind.type()), -1);
    EXPECT_EQ(static_cast<int>(kind.color()), -1);
}

TEST(CoreTypesTest, BubbleDescParsesCells) {
    struct Case {
        const char* cell;
        int col, row, type, color;
    };
    // The third number is type * 10 + colour: 141 gives 14 and 1. Wrapping examples: column 300 -
    // 256 = 44, and 2571 / 10 = 257, which wraps to type 1.
    const Case cases[] = {
        {"5_2_141", 5, 2, 14, 1},       // bomb, red
        {"0_0_11/1_0_12", 0, 0, 1, 1},  // stops at the end of the first cell
        {"3_4_90", 3, 4, 9, 0},         // rock without colour
        {" 7_ 1_ 200xyz", 7, 1, 20, 0}, // blanks before numbers, junk after the third
        {"300_-1_131", 44, -1, 13, 1},  // column modulo 256, row as signed byte
        {"0_0_2571", 0, 0, 1, 1},       // type byte is (code / 10) modulo 256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        BubbleDesc desc;
        ASSERT_TRUE(desc.Parse(c.cell));
        EXPECT_EQ(desc.col, c.col);
        EXPECT_EQ(desc.row, c.row);
        EXPECT_EQ(desc.type, c.type);
        EXPECT_EQ(desc.color, c.color);
    }
}

TEST(CoreTypesTest, BubbleDescRejectsCellsWithoutBothSeparators) {
    // Separators past the first slash belong to the next cell, so "5_2/1_1_11" has only one that
    // counts.
    for (const char* cell : {"", "5", "5_2", "5_2/1_1_11", "5/2_141"}) {
        SCOPED_TRACE(cell);
        // The nines are sentinels: a failed parse must leave the caller's values as they were.
        BubbleDesc desc{9, 9, 9, 9};
        EXPECT_FALSE(desc.Parse(cell));
        EXPECT_EQ(desc.col, 9);
        EXPECT_EQ(desc.color, 9);
    }
}

TEST(CoreTypesTest, ColourAndModeTablesAreIndexedByValueAndSafeOutOfRange) {
    EXPECT_STREQ(BubbleColorTable::getImage(BubbleColor::Blue), "bubbles/lan.png");
    EXPECT_STREQ(BubbleColorTable::getChameleonAnimation(BubbleColor::Green), "bianselong_lv");
    EXPECT_EQ(BubbleColorTable::getTint(BubbleColor::Red), eng::Color3B(255, 138, 122));
    // An unknown colour yields an empty string, not null, so callers can use the result as text.
    EXPECT_STREQ(BubbleColorTable::getImage(static_cast<BubbleColor>(7)), "");
    EXPECT_EQ(BubbleColorTable::getTint(static_cast<BubbleColor>(-1)), eng::Color3B::WHITE);

    EXPECT_STREQ(getLevelModeCaption(LevelMode::RescueTopBirds), "Save the buddy at the top");
    EXPECT_STREQ(getLevelModeTargetImage(LevelMode::BeatWeasel), "new/images/Beat-the-weasel.png");
    EXPECT_STREQ(getLevelModeIcon(LevelMode::DefeatChomper), "flower3");
    EXPECT_STREQ(getLevelModeIcon(static_cast<LevelMode>(9)), "");
}
