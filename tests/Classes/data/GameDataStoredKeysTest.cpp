/*
 * Guards the format of saved player data in both directions. For reading, literal keys are seeded
 * in the store, GameData is reopened and its getters are compared with the seeded values. For
 * writing, the setters are called and the store is inspected by key and kind, before and after a
 * restart. Quest records get the same treatment through AchievementManager. Keys are spelled out
 * here instead of shared with the game, since a shared constant would hide a rename.
 */
#include <functional>
#include <string>
#include <vector>
#include "Classes/data/GameDataFixture.h"
#include "data/AchievementManager.h"
#include "data/AchievementTask.h"
#include "support/LogCapture.h"

// The player data as it lies in the settings file: every key by its literal name and kind. A
// key renamed or stored as another kind in the game fails here, so the files of earlier
// versions keep being read.
namespace {

using eng::SettingKind;
using Seconds = GameClock::Seconds;

// One row of the reading test. The kind decides which of number and text is seeded; the other is
// filler. The getter's answer is widened to long long so that flags, counts and times fit one
// table.
struct StoredKey {
    const char* key;
    SettingKind kind;
    int number;        // the seeded bool or integer
    const char* text;  // the seeded text
    std::function<long long(GameData*)> read;
    long long expected;
};

void seed(eng::SettingsStore* store, const StoredKey& k) {
    switch (k.kind) {
        // A bool is seeded from the number column, where anything but 0 means true.
        case SettingKind::Bool: store->setBoolForKey(k.key, k.number != 0); break;
        case SettingKind::Integer: store->setIntegerForKey(k.key, k.number); break;
        case SettingKind::Text: store->setStringForKey(k.key, k.text); break;
    }
}

// Every value differs from its default, so a key the game does not read shows.
std::vector<StoredKey> playerKeys() {
    // Short names for the kinds keep each row of the table on one line.
    const auto B = SettingKind::Bool;
    const auto I = SettingKind::Integer;
    const auto T = SettingKind::Text;
    // Times are stored as decimal text, and flag sets as '0' and '1' with the lowest bit last:
    // receivebox1 "10" reads as 2 and receivebox2 "101" as 5. Level n uses bit n - 1, so "100"
    // marks level 3 as watched. Switches that start out true, such as "musicswitch", are seeded
    // with 0.
    return {
        {"toplevel", I, 40, "", [](GameData* g) { return g->getTopLevel(); }, 40},
        {"pretoplevel", I, 7, "", [](GameData* g) { return g->getPreTopLevel(); }, 7},
        {"first", B, 0, "", [](GameData* g) { return g->isFirst(); }, 0},
        {"booster0", I, 4, "", [](GameData* g) { return g->getBoosterCount(BoosterType::Missile); }, 4},
        {"booster1", I, 5, "", [](GameData* g) { return g->getBoosterCount(BoosterType::RainbowBall); }, 5},
        {"booster2", I, 6, "", [](GameData* g) { return g->getBoosterCount(BoosterType::PickColor); }, 6},
        {"receivebox0", T, 0, "1", [](GameData* g) { return g->getReceiveBox(BoxType::Box0).to_ulong(); }, 1},
        {"receivebox1", T, 0, "10", [](GameData* g) { return g->getReceiveBox(BoxType::Box1).to_ulong(); }, 2},
        {"receivebox2", T, 0, "101", [](GameData* g) { return g->getReceiveBox(BoxType::Box2).to_ulong(); }, 5},
        {"energy", I, 3, "", [](GameData* g) { return g->getEnergy(); }, 3},
        {"coin", I, 900, "", [](GameData* g) { return g->getCoin(); }, 900},
        {"jewel", I, 45, "", [](GameData* g) { return g->getJewel(); }, 45},
        {"lasttime", T, 0, "1704000000", [](GameData* g) { return g->getLastEnergyTime(); }, 1704000000},
        {"musicswitch", B, 0, "", [](GameData* g) { return g->getMusic(); }, 0},
        {"soundswitch", B, 0, "", [](GameData* g) { return g->getSound(); }, 0},
        {"freetoday", B, 1, "", [](GameData* g) { return g->getFreeToday(); }, 1},
        {"watchadfree", B, 1, "", [](GameData* g) { return g->getWatchAdForFree(); }, 1},
        {"todayingametimes", I, 3, "", [](GameData* g) { return g->getTodayInGameTimes(); }, 3},
        {"isfirstintoday", B, 1, "", [](GameData* g) { return g->getIsFirstInToday(); }, 1},
        {"isfirstgift", B, 0, "", [](GameData* g) { return g->getIsFirstGift(); }, 0},
        {"uselevelitem0", B, 1, "", [](GameData* g) { return g->getUseLevelItem(LevelItem::LongAim); }, 1},
        {"uselevelitem1", B, 1, "", [](GameData* g) { return g->getUseLevelItem(LevelItem::Thunder); }, 1},
        {"uselevelitem2", B, 1, "", [](GameData* g) { return g->getUseLevelItem(LevelItem::ExtraMoves); }, 1},
        {"uselevelitem3", B, 1, "", [](GameData* g) { return g->getUseLevelItem(LevelItem::VideoItem); }, 1},
        {"ismoviewatchprop", T, 0, "100", [](GameData* g) { return g->getIsMovieWatch(3, MovieType::Prop); }, 1},
        {"ismoviewatchbubble", T, 0, "10", [](GameData* g) { return g->getIsMovieWatch(2, MovieType::Bubble); }, 1},
        {"startcoinreward", T, 0, "1704000100", [](GameData* g) { return g->getStartCoinRewardTime(); }, 1704000100},
        {"coinrewardtime", I, 6, "", [](GameData* g) { return g->getWatchCoinRewardCount(); }, 6},
        {"streaktime", T, 0, "1704000200", [](GameData* g) { return g->getLastWinStreakShowTime(); }, 1704000200},
        {"currentspinnerstate", I, 1, "", [](GameData* g) { return g->getCurrentSpinnerState(); }, 1},
        {"spinnermoviestep", I, 3, "", [](GameData* g) { return g->getSpinnerMovieStep(); }, 3},
        {"spinnercoinstep", I, 2, "", [](GameData* g) { return g->getSpinnerCoinStep(); }, 2},
        {"startspinnertime", T, 0, "1704000300", [](GameData* g) { return g->getSpinnerStartTime(); }, 1704000300},
        {"currentpiggycount", I, 30, "", [](GameData* g) { return g->getCurrentPiggyCount(); }, 30},
        {"challengeleveltype", I, 1, "", [](GameData* g) { return g->getChallengeLevelType(); }, 1},
        {"currentchallengelevelindex", I, 4, "", [](GameData* g) { return g->getChallengeLevelIndex(); }, 4},
        {"challengenexttime", T, 0, "1704000400", [](GameData* g) { return g->getChallengeNextTime(); }, 1704000400},
        {"ifls", B, 0, "", [](GameData* g) { return g->isFirstLevelShow(); }, 0},
        {"wincount", I, 2, "", [](GameData* g) { return g->getCurWinStreak(); }, 2},
        {"score17", I, 5000, "", [](GameData* g) { return g->getLevelMaxScore(17); }, 5000},
        {"star17", I, 2, "", [](GameData* g) { return g->getLevelStar(17); }, 2},
        {"questdelaytime1", T, 0, "1704000500", [](GameData* g) { return g->getQuestDelayTime(1); }, 1704000500},
        {"starterpack", B, 1, "", [](GameData* g) { return g->getStarterPack(); }, 1},
    };
}

using GameDataStoredKeys = GameDataFixture;

TEST_F(GameDataStoredKeys, EveryStoredKeyIsReadByItsNameAndKind) {
    const std::vector<StoredKey> keys = playerKeys();
    // All keys are seeded before GameData is opened, because its constructor loads from the store.
    // Seeding them together also shows that no key overwrites or shadows another.
    for (const StoredKey& k : keys) seed(settings(), k);
    GameData* gd = restart();
    // The key is added to the message because one loop covers the whole table and the line number
    // would not tell which row failed.
    for (const StoredKey& k : keys) EXPECT_EQ(k.read(gd), k.expected) << k.key;
}

// The same key under another kind is not the player's value: it reads as the default.
TEST_F(GameDataStoredKeys, AKeyOfAnotherKindIsNotRead) {
    // The capture has to exist before the first data() call below, which creates GameData and
    // makes it load the three mismatched keys.
    LogCapture log;
    // The text would be a valid number if it were converted. Expecting 0 coins below shows that no
    // conversion between kinds takes place.
    settings()->setStringForKey("coin", "900");
    settings()->setIntegerForKey("soundswitch", 0);
    settings()->setBoolForKey("streaktime", true);
    GameData* gd = data();
    EXPECT_EQ(gd->getCoin(), 0);
    // The stored integer 0 would mean off if it were taken as a bool; the default for sound is on.
    EXPECT_TRUE(gd->getSound());
    EXPECT_EQ(gd->getLastWinStreakShowTime(), 0);
    // One line is expected for each of the three mismatched keys.
    EXPECT_EQ(log.count("the default is used"), 3);
}

// One row of the writing test. The value is held as text whatever its kind, so that a single
// comparison serves all rows; the kind is checked separately.
struct WrittenKey {
    const char* key;
    SettingKind kind;
    std::string value;  // "0"/"1" for a bool, the decimal integer, or the text
};

std::string storedAs(eng::SettingsStore* store, const WrittenKey& w) {
    // The kind is checked first because a getter answers with its default for a missing key.
    // Without this, a bool that was never written would come back as "0" and pass for a stored
    // false.
    if (store->kindOf(w.key) != w.kind) return "<absent or another kind>";
    switch (w.kind) {
        case SettingKind::Bool: return store->getBoolForKey(w.key, false) ? "1" : "0";
        case SettingKind::Integer: return std::to_string(store->getIntegerForKey(w.key, 0));
        case SettingKind::Text: return store->getStringForKey(w.key, "");
    }
    // Reached only by a value outside the three enumerators; it gives the function a result on
    // every path.
    return "";
}

// Each setter writes its literal key, with its kind, and the value is in the file after a restart.
TEST_F(GameDataStoredKeys, EverySetterWritesItsKeyByNameAndKind) {
    // The fixture pins the clock, so times the game takes from it during the calls below equal
    // this value exactly.
    const Seconds now = GameClock::now();
    const std::string nowText = std::to_string(now);
    // The store is empty here, so the relative changes below start from the game's defaults.
    GameData* gd = data();
    // One win writes three keys: the score 700, the 2 stars and a top level of 2, the level after
    // the one passed.
    gd->onLevelPass(1, 700, 2);
    // Set after the win, so the stored streak is this setter's 2 whatever the win did to it.
    gd->setCurWinStreak(2);
    gd->setFirst();
    // No count is passed, yet the table expects 3 under "booster1": enabling a booster also grants
    // its first supply.
    gd->setBoosterEnabled(BoosterType::RainbowBall);
    // Taking one life leaves 4, as a new player starts with 5.
    gd->plusEnergy(-1);
    gd->plusCoin(250);
    gd->plusJewel(12);
    gd->setLastEnergyTime(now);
    gd->setMusic(false);
    gd->setSound(false);
    gd->setFreeToday(true);
    gd->setWatchAdForFree(true);
    // Even a reset to 0 has to be stored: an absent key fails the kind check in storedAs.
    gd->resetTodayInGameTimes();
    gd->setIsFirstInToday(true);
    gd->setIsFirstGift();
    gd->setIsMovieWatch(3, MovieType::Prop);
    gd->setIsMovieWatch(1, MovieType::Bubble);
    gd->plusWatchCoinRewardCount(2);
    gd->setStartCoinRewardTime(now + 1);
    gd->setLastWinStreakShowTime(now + 2);
    gd->plusSpinnerMovieStep();
    // Called twice so that the coin step ends at 2 while the movie step ends at 1; swapped keys
    // would show.
    gd->plusSpinnerCoinStep();
    gd->plusSpinnerCoinStep();
    // "startspinnertime" gets no setter call of its own here, but the table expects it to hold the
    // pinned time.
    gd->setCurrentSpinnerState(2);
    gd->plusCurrentPiggyCount(9);
    gd->setChallengeLevelType(1);
    gd->setChallengeLevelIndex(3);
    gd->setChallengeNextTime(now + 14440);
    gd->clearFirstLevelShow();
    // Only the quest number and a flag are passed; with false the stored time is two hours ahead,
    // now + 7200.
    gd->setQuestDelayTime(2, false);
    gd->setStarterPack();

    // The sets are written at their full 1080 characters. Level 3 is bit 2, the third character
    // from the right, and level 1 is the last character.
    const std::string prop = std::string(1077, '0') + "100";
    const std::string bubble = std::string(1079, '0') + "1";
    const std::vector<WrittenKey> written = {
        {"toplevel", SettingKind::Integer, "2"},
        {"wincount", SettingKind::Integer, "2"},
        {"score1", SettingKind::Integer, "700"},
        {"star1", SettingKind::Integer, "2"},
        {"first", SettingKind::Bool, "0"},
        {"booster1", SettingKind::Integer, "3"},
        {"energy", SettingKind::Integer, "4"},
        {"coin", SettingKind::Integer, "250"},
        {"jewel", SettingKind::Integer, "12"},
        {"lasttime", SettingKind::Text, nowText},
        {"musicswitch", SettingKind::Bool, "0"},
        {"soundswitch", SettingKind::Bool, "0"},
        {"freetoday", SettingKind::Bool, "1"},
        {"watchadfree", SettingKind::Bool, "1"},
        {"todayingametimes", SettingKind::Integer, "0"},
        {"isfirstintoday", SettingKind::Bool, "1"},
        {"isfirstgift", SettingKind::Bool, "0"},
        {"ismoviewatchprop", SettingKind::Text, prop},
        {"ismoviewatchbubble", SettingKind::Text, bubble},
        {"coinrewardtime", SettingKind::Integer, "2"},
        {"startcoinreward", SettingKind::Text, std::to_string(now + 1)},
        {"streaktime", SettingKind::Text, std::to_string(now + 2)},
        {"spinnermoviestep", SettingKind::Integer, "1"},
        {"spinnercoinstep", SettingKind::Integer, "2"},
        {"startspinnertime", SettingKind::Text, nowText},
        {"currentspinnerstate", SettingKind::Integer, "2"},
        {"currentpiggycount", SettingKind::Integer, "9"},
        {"challengeleveltype", SettingKind::Integer, "1"},
        {"currentchallengelevelindex", SettingKind::Integer, "3"},
        {"challengenexttime", SettingKind::Text, std::to_string(now + 14440)},
        {"ifls", SettingKind::Bool, "0"},
        {"questdelaytime2", SettingKind::Text, std::to_string(now + 7200)},
        {"starterpack", SettingKind::Bool, "1"},
    };
    // The first pass looks at the store the setters wrote to. The restart at its end closes that
    // store, so the second pass sees only what reached the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after a restart");
        // settings() is called anew for each row because a restart destroys the store, and a
        // pointer kept across it would dangle.
        for (const WrittenKey& w : written) EXPECT_EQ(storedAs(settings(), w), w.value) << w.key;
        restart();
    }
}

TEST_F(GameDataStoredKeys, QuestRecordsAreReadAndWrittenUnderQuest1To3) {
    // The five fields are id, target, progress, gift kind and gift count, so "2,10,4,3,300" is
    // quest 2 with gift 3, 300 times. The checks below spread over the three records and touch
    // each field position.
    settings()->setStringForKey("quest1", "7,12,3,0,2");
    settings()->setStringForKey("quest2", "2,10,4,3,300");
    settings()->setStringForKey("quest3", "8,9,1,4,1");
    AchievementManager* quests = AchievementManager::getInstance();
    // Loading comes after the seeding, as the manager must find the records in the store.
    quests->load();
    // Stops the test when a record is missing, since the tasks are dereferenced next.
    ASSERT_EQ(quests->getTaskCount(), 3);
    EXPECT_EQ(quests->getTask(0)->id, 7);
    EXPECT_EQ(quests->getTask(0)->target, 12);
    EXPECT_EQ(quests->getTask(0)->progress, 3);
    EXPECT_EQ(quests->getTask(1)->giftCount, 300);
    EXPECT_EQ(quests->getTask(2)->giftKind, 4);
    // Changing one field shows that saving takes the live task: only the third number differs in
    // the text expected below, 5 instead of 3.
    quests->getTask(0)->progress = 5;
    quests->save();
    // The manager is a singleton that the fixture's TearDown does not name, so it is destroyed
    // here to keep these quests out of later tests.
    AchievementManager::destroyInstance();
    // The store is reopened so that the texts below come from the file and not from memory.
    restart();
    EXPECT_EQ(settings()->getStringForKey("quest1", ""), "7,12,5,0,2");
    // An untouched quest must come back character for character after being parsed and written
    // again.
    EXPECT_EQ(settings()->getStringForKey("quest3", ""), "8,9,1,4,1");
}

}  // namespace
