/*
 * Checks the language tables and the manager that looks texts up in them, switches language and
 * notifies registered elements. Some tests read the tables as they stand, while others write a
 * small table through env before they ask for the instance. Recorder plays the part of a screen
 * element: a notification appends its name to a log, which the tests compare for order and
 * omissions. The manager and the settings store are singletons, so restart() destroys both to
 * imitate a new run. The chosen language then comes back through the stored index, while parsed
 * tables outlive the instance.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "data/ILocalized.h"
#include "data/Localization.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace {

// Logs its name first and runs onChange afterwards, so a test can close or open other elements in
// the middle of a notification round with the log already showing who was reached.
class Recorder : public ILocalized {
public:
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void onLanguageChanged() override {
        _log.push_back(_name);
        if (onChange) onChange();
    }
    std::function<void()> onChange;

private:
    // Held by reference, so the log must outlive the recorder. The fixture's heard does, because
    // recorders are locals of the test bodies.
    std::vector<std::string>& _log;
    std::string _name;
};

class LocalizationTest : public ::testing::Test {
protected:
    // Destroys the settings store too, so a language survives only if it was really persisted and
    // not just cached. Pointers to the former instance are dead afterwards; callers must go on
    // with the returned one.
    Localization* restart() {
        Localization::destroyInstance();
        eng::SettingsStore::destroyInstance();
        return Localization::getInstance();
    }

    TestEnvironment env;
    std::vector<std::string> heard;
};

// The printf conversions of a text, in order: a translation must fill the same arguments.
std::vector<std::string> conversions(const std::string& text) {
    std::vector<std::string> found;
    // Steps two characters past each hit, so "%%d" yields "%%" and not also "%d". "Level %d" gives
    // {"%d"}, and a lone '%' at the end of the text is ignored because no character follows it.
    // Just two characters are taken, so a width such as "%5d" is recorded as "%5".
    for (size_t i = text.find('%'); i != std::string::npos && i + 1 < text.size(); i = text.find('%', i + 2))
        found.push_back(text.substr(i, 2));
    return found;
}

// Works in two passes, because the second compares each table with the English one and needs all
// of them parsed. A fatal ASSERT ends the test at the first unreadable table, before any member is
// touched.
TEST_F(LocalizationTest, EveryTableParsesAndMatchesTheEnglishKeysAndPlaceholders) {
    std::vector<rapidjson::Document> tables(Localization::LANGUAGE_COUNT);
    for (int i = 0; i < Localization::LANGUAGE_COUNT; ++i) {
        const std::string text = eng::FileUtils::getInstance()->getStringFromFile(Localization::getTableFile(i));
        ASSERT_FALSE(text.empty()) << Localization::getTableFile(i);
        tables[i].Parse(text.c_str());
        ASSERT_FALSE(tables[i].HasParseError()) << Localization::getTableFile(i);
        ASSERT_TRUE(tables[i].IsObject());
    }
    // Index 0 is the reference. The loop below compares English with itself as well, which still
    // has a use: it finds repeated keys and empty values there.
    const rapidjson::Document& english = tables[0];
    for (int i = 0; i < Localization::LANGUAGE_COUNT; ++i) {
        const char* file = Localization::getTableFile(i);
        std::set<std::string> keys;
        for (const auto& member : tables[i].GetObject()) {
            const std::string key = member.name.GetString();
            // RapidJSON keeps repeated members of an object, so parsing alone would not report a
            // duplicate; the failed insert into the set does.
            EXPECT_TRUE(keys.insert(key).second) << file << " repeats " << key;
            // These two checks must be fatal and come before GetString(), which requires a string
            // value.
            ASSERT_TRUE(member.value.IsObject() && member.value.HasMember("value")) << file << " " << key;
            ASSERT_TRUE(member.value["value"].IsString()) << file << " " << key;
            const std::string value = member.value["value"].GetString();
            EXPECT_FALSE(value.empty()) << file << " " << key;
            ASSERT_TRUE(english.HasMember(key.c_str())) << file << " has extra key " << key;
            // Compares order as well as number: a translation that swaps "%d" and "%s" fails,
            // since the arguments are passed in the English order.
            EXPECT_EQ(conversions(value), conversions(english[key.c_str()]["value"].GetString())) << file << " " << key;
        }
        // Each key was already found in English, so equal counts mean that none is missing. If
        // English held 100 members with one repeated, its set would have 99 keys and this line
        // would fail as well.
        EXPECT_EQ(keys.size(), english.MemberCount()) << file;
    }
}

// Looks the keys up through the manager and not in the raw JSON, so an entry without a usable text
// value fails too.
TEST_F(LocalizationTest, EnglishTableHoldsTheKeysTheScreensUse) {
    Localization* loc = Localization::getInstance();
    for (const char* key : {"lobby_levelpopup_title", "lobby_levelpopup_playbutton", "ingame_outofmoves_title",
                            "ingame_outofmoves_moves", "ingame_outofmoves_btcontinue", "lobby_failedpopup_level",
                            "lobby_failedpopup_btretry", "ingame_colorpicker_colorchange", "lobby_coinstore_title",
                            "lobby_coinstore_coins", "lobby_coinstore_explain_title", "lobby_coinstore_explain_content",
                            "lobby_lifestore_title", "lobby_lifestore_lives", "lobby_jewelstore_title",
                            "lobby_jewelstore_jewels", "ingame_buyitem_title_rocket", "ingame_buyitem_title_magiccandy",
                            "ingame_buyitem_title_colorpicker", "ingame_buyitem_items", "ingame_buyitem_anitem",
                            "ingame_buyitem_explain_rocket", "ingame_buyitem_explain_magiccandy",
                            "ingame_buyitem_explain_colorpicker", "message_help_button", "option_backtomenu",
                            "option_language"})
        EXPECT_TRUE(loc->hasString(key)) << key;
    char key[64];
    // Builds one key per mode, from "ingame_startpopup_clearcondition_0_n" to
    // "ingame_startpopup_clearcondition_4_n".
    for (int mode = 0; mode <= 4; ++mode) {
        std::snprintf(key, sizeof key, "ingame_startpopup_clearcondition_%d_n", mode);
        EXPECT_TRUE(loc->hasString(key)) << key;
    }
    // The lookup returns the pattern unfilled; putting a number in for %d is left to the caller.
    EXPECT_STREQ(loc->getString("lobby_levelpopup_title"), "Level %d");
}

TEST_F(LocalizationTest, LookupReadsValueAndScaleAndGivesEmptyTextForMissingKeys) {
    // Written before the first getInstance() of the test, so the instance loads this table. Its
    // entries cover a repeated key, a missing scale, a value that is not a string, an entry that
    // is not an object and a scale that is not a number.
    env.writeDataFile("new/texts/Localization_EN.json", R"({
        "title": {"value": "First", "scale": 80},
        "title": {"value": "Second", "scale": 50},
        "plain": {"value": "No scale"},
        "number": {"value": 12, "scale": 3},
        "bare": "not an entry",
        "odd_scale": {"value": "Odd", "scale": "big"}
    })");
    Localization* loc = Localization::getInstance();
    struct Case {
        const char* key;
        const char* text;
        int scale;
        bool present;
    };
    // The first of two equal keys wins. A bad scale costs just the scale, so "odd_scale" keeps its
    // text with 0, while a bad value makes the whole entry count as absent, so "number" gives 0
    // and not its 3. "Title" shows that case matters.
    const Case cases[] = {
        {"title", "First", 80, true},   {"plain", "No scale", 0, true}, {"number", "", 0, false},
        {"bare", "", 0, false},         {"odd_scale", "Odd", 0, true},  {"missing", "", 0, false},
        {"Title", "", 0, false},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value no case expects, so an expected 0 proves that the lookup wrote the
        // scale even for a missing key.
        int scale = -1;
        const char* text = loc->getString(c.key, &scale);
        ASSERT_NE(text, nullptr) << c.key;
        EXPECT_STREQ(text, c.text) << c.key;
        EXPECT_EQ(scale, c.scale) << c.key;
        EXPECT_EQ(loc->hasString(c.key), c.present) << c.key;
    }
    EXPECT_STREQ(loc->getString(nullptr), "");
}

TEST_F(LocalizationTest, StoredIndexOutsideTheTableMeansEnglish) {
    // Covers an index below the range, the first one past its end and one far beyond. The value is
    // written before restart(), because the instance picks its language when it is created.
    for (int stored : {-1, 9, 42}) {
        eng::SettingsStore::getInstance()->setIntegerForKey("cur_lang_index", stored);
        Localization* loc = restart();
        EXPECT_EQ(loc->getCurrentLanguage(), 0) << stored;
        EXPECT_STREQ(loc->getString("lobby_levelpopup_playbutton"), "Play");
    }
}

TEST_F(LocalizationTest, ChangeLanguageNotifiesInOrderStoresAndSurvivesARestart) {
    Localization* loc = Localization::getInstance();
    Recorder a(heard, "a"), b(heard, "b"), c(heard, "c");
    // Registered as b, a, c, which is neither alphabetical nor the order of declaration, so the
    // expected log can come only from the order of registration.
    loc->registerLocalized(&b);
    loc->registerLocalized(&a);
    loc->registerLocalized(&c);

    // Choosing the language already in use counts as no change, just like an index out of range:
    // the call returns false and nobody is notified.
    EXPECT_FALSE(loc->changeLanguage(0));
    EXPECT_FALSE(loc->changeLanguage(9));
    EXPECT_FALSE(loc->changeLanguage(-1));
    EXPECT_TRUE(heard.empty());

    EXPECT_TRUE(loc->changeLanguage(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(loc->getCurrentLanguage(), 2);
    EXPECT_STREQ(loc->getString("lobby_levelpopup_playbutton"), "Spielen");
    // The default of -1 tells a missing key apart from a stored index.
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("cur_lang_index", -1), 2);

    loc->unregisterLocalized(&a);
    loc->unregisterLocalized(&b);
    loc->unregisterLocalized(&c);
    loc = restart();
    EXPECT_EQ(loc->getCurrentLanguage(), 2);
    EXPECT_STREQ(loc->getString("option_language"), "Sprache");
}

TEST_F(LocalizationTest, RegistrationKeepsOneEntryAndDestroyedElementsAreForgotten) {
    Localization* loc = Localization::getInstance();
    Recorder a(heard, "a");
    auto b = std::make_unique<Recorder>(heard, "b");
    Recorder c(heard, "c");
    loc->registerLocalized(&a);
    loc->registerLocalized(b.get());
    // A second registration of a and the null pointer add nothing, so five calls leave three
    // entries.
    loc->registerLocalized(&a);
    loc->registerLocalized(nullptr);
    loc->registerLocalized(&c);
    EXPECT_EQ(loc->getRegisteredCount(), 3);
    // Destroying the element is enough to take it off the list; nothing here unregisters it by
    // hand.
    b.reset();
    EXPECT_EQ(loc->getRegisteredCount(), 2);
    // Runs a notification round directly, without a change of language.
    loc->onLanguageChanged();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
}

TEST_F(LocalizationTest, ElementsClosedOrOpenedDuringARoundAreHandledSafely) {
    Localization* loc = Localization::getInstance();
    Recorder first(heard, "first");
    auto closed = std::make_unique<Recorder>(heard, "closed");
    std::unique_ptr<Recorder> opened;
    loc->registerLocalized(&first);
    loc->registerLocalized(closed.get());
    // In the first round this destroys an element whose turn is still to come and registers a new
    // one. The destroyed one must be skipped, and the new one waits for the next round. In the
    // second round closed is already null and opened is set, so the hook changes nothing and the
    // log gains "first" and "opened".
    first.onChange = [&] {
        closed.reset();
        if (!opened) {
            opened = std::make_unique<Recorder>(heard, "opened");
            loc->registerLocalized(opened.get());
        }
    };
    loc->onLanguageChanged();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    loc->onLanguageChanged();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "opened"}));
}

TEST_F(LocalizationTest, TableThatCannotBeLoadedKeepsTheCurrentLanguage) {
    // Breaks the French table before the switch is tried. The failed load must leave no trace but
    // one log line: no notification, the same language and texts, and no stored index.
    env.writeDataFile("new/texts/Localization_FR.json", "{ not json");
    Localization* loc = Localization::getInstance();
    Recorder a(heard, "a");
    loc->registerLocalized(&a);
    LogCapture log;
    EXPECT_FALSE(loc->changeLanguage(1));
    EXPECT_EQ(log.count("Localization_FR.json"), 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(loc->getCurrentLanguage(), 0);
    EXPECT_STREQ(loc->getString("lobby_levelpopup_playbutton"), "Play");
    EXPECT_FALSE(eng::SettingsStore::getInstance()->hasKey("cur_lang_index"));
    loc->unregisterLocalized(&a);
}

TEST_F(LocalizationTest, ATableIsParsedOnceUntilTheFileLookupsAreForgotten) {
    env.writeDataFile("new/texts/Localization_FR.json", R"({"greeting":{"value":"un"}})");
    ASSERT_TRUE(Localization::getInstance()->changeLanguage(1));
    EXPECT_STREQ(Localization::getInstance()->getString("greeting"), "un");
    // Written behind the file lookups' back: a new instance (a new player) still has the parse.
    env.writeDataFile("new/texts/Localization_FR.json", R"({"greeting":{"value":"deux"}})");
    EXPECT_STREQ(restart()->getString("greeting"), "un");
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Setting the same paths again changes no path but makes the file lookups forgotten, and the
    // parsed table goes with them. The next instance therefore reads "deux".
    files->setSearchPaths(files->getSearchPaths());
    Localization* reread = restart();
    EXPECT_EQ(reread->getCurrentLanguage(), 1);
    EXPECT_STREQ(reread->getString("greeting"), "deux");
}

TEST_F(LocalizationTest, ElementOutlivingTheManagerLeavesQuietly) {
    auto element = std::make_unique<Recorder>(heard, "late");
    Localization::getInstance()->registerLocalized(element.get());
    // The manager goes first and the element after it, the reverse of the usual order. The last
    // check shows that the element's destructor did not bring the singleton back to life just to
    // leave its list.
    Localization::destroyInstance();
    element.reset();
    EXPECT_FALSE(Localization::hasInstance());
}

}  // namespace
