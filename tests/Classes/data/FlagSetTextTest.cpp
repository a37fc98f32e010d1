/*
 * Checks how stored text of '0' and '1' becomes a fixed-size bitset, and that a damaged text gives
 * an empty set and one log line.
 */
#include <gtest/gtest.h>
#include <string>
#include "data/FlagSetText.h"
#include "support/LogCapture.h"

TEST(FlagSetText, BitsAreReadHighestFirstAndAShortTextFillsTheLowBits) {
    LogCapture log;
    // The last character is bit 0, so "101" sets bits 0 and 2 and leaves the other 1078 clear.
    const std::bitset<1080> flags = parseFlags<1080>("ismoviewatchprop", "101");
    EXPECT_TRUE(flags.test(0));
    EXPECT_FALSE(flags.test(1));
    EXPECT_TRUE(flags.test(2));
    EXPECT_EQ(flags.count(), 2u);
    EXPECT_EQ(parseFlags<1080>("ismoviewatchprop", std::string(1080, '1')).count(), 1080u);
    EXPECT_EQ(parseFlags<108>("receivebox0", "0").count(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

TEST(FlagSetText, DamagedTextsLoadAsAnEmptySetWithOneLineNamingKeyAndFault) {
    struct Case {
        std::string text;
        const char* fault;
    };
    // Positions count from 0 at the left, and 0x32 is the character '2'. The explicit length 3
    // keeps the zero byte inside the string, and 50u << 20 is 52428800 characters.
    const Case cases[] = {
        {std::string(1081, '1'), "GameData: flag set \"ismoviewatchprop\" has 1081 characters (at most 1080); loaded as empty"},
        {"1021", "GameData: flag set \"ismoviewatchprop\" holds character 0x32 at position 2; loaded as empty"},
        {std::string("10\0", 3), "GameData: flag set \"ismoviewatchprop\" holds character 0x00 at position 2; loaded as empty"},
        {std::string(50u << 20, '1'), "GameData: flag set \"ismoviewatchprop\" has 52428800 characters (at most 1080); loaded as empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new capture for each case keeps the line count from including earlier faults.
        LogCapture log;
        EXPECT_EQ(parseFlags<1080>("ismoviewatchprop", c.text).count(), 0u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], c.fault);
    }
}
