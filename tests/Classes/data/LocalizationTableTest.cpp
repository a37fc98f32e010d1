/*
 * Tests how Localization treats its JSON text tables at two levels of damage. A table that can't
 * be used as a whole is refused by checkTableText with one log line, while single bad entries in a
 * usable table read as empty texts. The last test runs every shipped language table through the
 * same check.
 */
#include <gtest/gtest.h>
#include <string>
#include "data/Localization.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace {

const char* kFile = "new/texts/Localization_EN.json";

}  // namespace

TEST(LocalizationTable, TablesItCannotUseAreRefusedWithOneLineNamingTheFile) {
    struct Case {
        std::string text;
        const char* line;
    };
    const Case cases[] = {
        {std::string(131000, '['), "Localization: new/texts/Localization_EN.json: nested deeper than 8 levels"},
        {R"({"title":{"value":"Le\u0000vel"}})", "Localization: new/texts/Localization_EN.json: a text holds \\u0000"},
        {"[1,2]", "Localization: new/texts/Localization_EN.json is not a JSON object"},
        {"{\"title\":", "Localization: new/texts/Localization_EN.json: JSON error at offset 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        EXPECT_FALSE(Localization::checkTableText(kFile, c.text));
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind from position 0 tests for a prefix, so further detail may follow the expected
        // text.
        EXPECT_EQ(log.lines()[0].rfind(c.line, 0), 0u) << log.lines()[0];
    }
}

TEST(LocalizationTable, BadEntriesLoadAsMissingTextsWithAFewLinesAndACount) {
    TestEnvironment env;
    // Five of the six entries are bad, "d" for its fractional scale and "e" for being an array.
    // The first three get a line each and the other two are only counted.
    env.writeDataFile(kFile, R"({"ok":{"value":"Play","scale":2},"a":3,"b":{"text":"x"},"c":{"value":7},)"
                             R"("d":{"value":"x","scale":1.5},"e":[]})");
    LogCapture log;
    Localization* texts = Localization::getInstance();
    EXPECT_STREQ(texts->getString("ok"), "Play");
    EXPECT_STREQ(texts->getString("a"), "");
    EXPECT_STREQ(texts->getString("c"), "");
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0], "Localization: new/texts/Localization_EN.json: \"a\" is not an object");
    EXPECT_EQ(log.lines()[1], "Localization: new/texts/Localization_EN.json: \"b\" has no text \"value\"");
    EXPECT_EQ(log.lines()[2], "Localization: new/texts/Localization_EN.json: \"c\" has no text \"value\"");
    EXPECT_EQ(log.lines()[3], "Localization: new/texts/Localization_EN.json: 2 more bad entries");
    // Both singletons would outlive this test, so they are dropped to keep its table and settings
    // out of the next one.
    Localization::destroyInstance();
    eng::SettingsStore::destroyInstance();
}

TEST(LocalizationTable, EveryShippedTableLoadsWithoutAFault) {
    TestEnvironment env;
    for (int index = 0; index < Localization::LANGUAGE_COUNT; ++index) {
        SCOPED_TRACE(Localization::getTableFile(index));
        std::string text;
        ASSERT_TRUE(eng::FileUtils::getInstance()->getContents(Localization::getTableFile(index), text));
        LogCapture log;
        EXPECT_TRUE(Localization::checkTableText(Localization::getTableFile(index), text));
        // The streamed lines()[0] is evaluated only when the check fails, so an empty log is never
        // indexed.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
}
