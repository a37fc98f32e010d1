/*
 * Captures the conditions a level attempt starts from into a log header and later puts the same
 * conditions back. capture() reads singletons and static run state. apply() writes them back in an
 * order that matters: file check, clock and zone, player store, level, run flags, random numbers.
 * Both directions share levelHash(), so a log is only applied to a level file with the recorded
 * contents. The captured player values are limited to the keys that playerKeys() lists.
 */
#include "sim/ReplayStart.h"
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "board/Board.h"
#include "core/BoosterType.h"
#include "core/BoxType.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "data/GameData.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "level/Level.h"
#include "level/LevelManager.h"

namespace {

// The player data a level reads while it is played, or whose reading changes what the level
// shows (a dialog more or less changes when the next touch lands). The keys are the player
// data's own; a key missing from the store is not listed and reads as its default both times.
const char* const PLAYER_KEYS[] = {
    "toplevel",       "pretoplevel",        "first",          "energy",
    "coin",           "jewel",              "lasttime",       "unlimitedtime",
    "startunlimited", "musicswitch",        "soundswitch",    "rewardstars",
    "freetoday",      "watchadfree",        "todayingametimes", "isfirstintoday",
    "isfirstgift",    "ismoviewatchprop",   "ismoviewatchbubble", "startcoinreward",
    "coinrewardtime", "isfirstloginfb",     "streaktime",     "currentspinnerstate",
    "spinnermoviestep", "spinnercoinstep",  "startspinnertime", "currentpiggycount",
    "challengeleveltype", "currentchallengelevelindex", "challengenexttime", "ifls",
    "wincount",       "starterpack",
};

// A family of numbered keys: the prefix followed by 0 up to count - 1, so a count of 3 under
// "booster" gives "booster0", "booster1" and "booster2".
struct IndexedKeys {
    const char* prefix;
    int count;
};
const IndexedKeys INDEXED_KEYS[] = {
    {"booster", BOOSTER_TYPE_COUNT}, {"receivebox", BOX_TYPE_COUNT}, {"uselevelitem", LEVEL_ITEM_COUNT}};

std::string indexed(const char* prefix, int index) { return prefix + std::to_string(index); }

// Joins the fixed keys, the numbered families and the two records of the given level; level 12
// adds "star12" and "score12". Records of other levels are left out of the log.
std::vector<std::string> playerKeys(int level) {
    std::vector<std::string> keys(std::begin(PLAYER_KEYS), std::end(PLAYER_KEYS));
    for (const IndexedKeys& family : INDEXED_KEYS) {
        for (int i = 0; i < family.count; ++i) keys.push_back(indexed(family.prefix, i));
    }
    keys.push_back(indexed("star", level));
    keys.push_back(indexed("score", level));
    return keys;
}

// Asks for the stored kind first, so an absent key adds nothing to the list instead of being
// logged with a made-up default.
void captureValue(eng::SettingsStore* store, const std::string& key, std::vector<ReplayLog::StoredValue>& out) {
    const std::optional<eng::SettingKind> kind = store->kindOf(key);
    if (!kind) return;
    ReplayLog::StoredValue value;
    value.key = key;
    switch (*kind) {
    case eng::SettingKind::Bool:
        value.kind = ReplayLog::StoredValue::Kind::Bool;
        value.number = store->getBoolForKey(key, false) ? 1 : 0;
        break;
    case eng::SettingKind::Integer:
        value.kind = ReplayLog::StoredValue::Kind::Integer;
        value.number = store->getIntegerForKey(key, 0);
        break;
    // Kinds other than Bool and Integer are logged as text, and writePlayer() later stores them
    // through the string setter.
    default:
        value.kind = ReplayLog::StoredValue::Kind::Text;
        value.text = store->getStringForKey(key, "");
        break;
    }
    out.push_back(value);
}

// Writes only the keys the log holds and removes none, so a key already in the store but absent
// from the log keeps its value. This is why the store has to be a scratch one.
void writePlayer(const std::vector<ReplayLog::StoredValue>& values) {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    // Lives until the function returns, so it spans every write of the loop.
    eng::SettingsStore::Transaction transaction(store);
    for (const ReplayLog::StoredValue& value : values) {
        switch (value.kind) {
        case ReplayLog::StoredValue::Kind::Bool: store->setBoolForKey(value.key, value.number != 0); break;
        case ReplayLog::StoredValue::Kind::Integer: store->setIntegerForKey(value.key, value.number); break;
        case ReplayLog::StoredValue::Kind::Text: store->setStringForKey(value.key, value.text); break;
        }
    }
}

// A POSIX rule for a fixed offset east of UTC: "<RPL>-09:00" is nine hours ahead.
std::string zoneRule(int utcOffset) {
    // Zero gets the plain name, which leaves only the two signed cases below.
    if (utcOffset == 0) return "UTC";
    // The sign is dropped here and put back inverted, since POSIX counts offsets west of UTC as
    // positive. 19800 gives 5 hours, 330 % 60 = 30 minutes and 0 seconds: "<RPL>-05:30:00". -12600
    // gives "<RPL>+03:30:00".
    const int east = std::abs(utcOffset);
    char rule[32];
    std::snprintf(rule, sizeof rule, "<RPL>%c%02d:%02d:%02d", utcOffset > 0 ? '-' : '+', east / 3600, east / 60 % 60,
                  east % 60);
    return rule;
}

}  // namespace

// The throwaway level exists only for the rand() calls its loading makes; it is destroyed at the
// end of the inner block, while the advanced random sequence stays. srand() must come first, or
// those draws would come from the old sequence.
void ReplayStart::seed(uint32_t seed, int levelNumber) {
    std::srand(seed);
    {
        Level fresh;
        // Collection draws follow only a successful load. If the load fails, the remaining steps
        // still run and no error is reported.
        if (fresh.init(levelNumber)) fresh.initBubbleCollection();
    }
    Level::resetDrawState();
    Board::runSeed = seed;
}

// Empty arguments become "unknown", so the header never carries an empty build field from here.
void ReplayStart::setBuild(const std::string& commit, const std::string& buildType) {
    _commit = commit.empty() ? "unknown" : commit;
    _buildType = buildType.empty() ? "unknown" : buildType;
}

// Hashes the file's text as read, so even a whitespace edit changes the result. On failure `out`
// is untouched and the reader's fault text is dropped; callers word their own error.
bool ReplayStart::levelHash(int levelNumber, std::string& out) {
    char name[48];
    std::snprintf(name, sizeof name, "levels/level%d.txt", levelNumber);
    std::string text, fault;
    if (!eng::FileUtils::getInstance()->getContents(name, text, eng::FileUtils::DEFAULT_MAX_BYTES, &fault)) return false;
    out = ReplayLog::hashText(ReplayLog::fnv1a64(text));
    return true;
}

// On failure `out` may already be partly filled: the level number is set before its file is read.
// Callers should use the header only after true.
bool ReplayStart::capture(uint32_t seed, ReplayLog::Header& out, std::string& error) {
    const Level* level = LevelManager::getInstance()->getCurrentLevel();
    if (!level) {
        error = "no current level";
        return false;
    }
    out.level = level->levelNumber;
    if (!levelHash(out.level, out.levelHash)) {
        error = "the file of level " + std::to_string(out.level) + " cannot be read";
        return false;
    }
    out.commit = _commit;
    out.buildType = _buildType;
    out.seed = seed;
    // Kept apart from `seed` because the board's value need not equal the argument; apply()
    // restores the two separately.
    out.runSeed = Board::runSeed;
    out.clock = GameClock::now();
    // Taken from the clock value just captured, so the offset is the one in force at that moment,
    // daylight saving included.
    out.utcOffset = static_cast<int>(GameClock::localTime(out.clock).tm_gmtoff);
    std::copy(std::begin(level->cannonQuota), std::end(level->cannonQuota), out.cannonQuota);
    out.friendTarget = level->friendTarget;
    std::copy(std::begin(level->startItems), std::end(level->startItems), out.startItems);
    out.challenge = level->isChallenge;
    // The slot order is a contract with apply(): state, ended, paused, bonus time. Changing it on
    // one side would restore the wrong flags.
    out.gameState[0] = GameState::_state;
    out.gameState[1] = GameState::_isEnded ? 1 : 0;
    out.gameState[2] = GameState::_isPaused ? 1 : 0;
    out.gameState[3] = GameState::_isBonusTime ? 1 : 0;
    // captureValue() appends, so a reused header must be emptied first.
    out.player.clear();
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    for (const std::string& key : playerKeys(out.level)) captureValue(store, key, out.player);
    out.firstWinToday = GameData::getInstance()->getFirstWinToday();
    return true;
}

bool ReplayStart::checkLevel(const ReplayLog::Header& header, std::string& error) {
    std::string hash;
    if (!levelHash(header.level, hash)) {
        error = "level " + std::to_string(header.level) + " is not in this game's data";
        return false;
    }
    if (hash != header.levelHash) {
        error = "level " + std::to_string(header.level) + " has changed since the log was made (its file hashes to " +
                hash + ", the log says " + header.levelHash + ")";
        return false;
    }
    return true;
}

bool ReplayStart::apply(const ReplayLog::Header& header, std::string& error) {
    // Comes before any change, so a log for a missing or altered level leaves the game as it was.
    if (!checkLevel(header, error)) return false;
    GameClock::setTimeZone(zoneRule(header.utcOffset));
    GameClock::setFake(header.clock);
    // The old instance is dropped before the store is rewritten; the getInstance() below then
    // creates a new one with the recorded values already in place.
    GameData::destroyInstance();
    writePlayer(header.player);
    GameData::getInstance()->setFirstWinToday(header.firstWinToday);
    LevelManager* levels = LevelManager::getInstance();
    if (levels->levelCount == 0) levels->load();
    // A failure here returns with the clock, zone and player store already set to the header's
    // values; nothing is rolled back.
    if (!levels->setCurrentLevel(header.level)) {
        error = "level " + std::to_string(header.level) + " cannot be made current";
        return false;
    }
    Level* level = levels->getCurrentLevel();
    // Replaces what the level got while being made current with the recorded quotas; the friend
    // target, start items and challenge flag follow likewise.
    std::copy(std::begin(header.cannonQuota), std::end(header.cannonQuota), level->cannonQuota);
    level->friendTarget = header.friendTarget;
    std::copy(std::begin(header.startItems), std::end(header.startItems), level->startItems);
    level->isChallenge = header.challenge;
    GameState::_state = header.gameState[0];
    GameState::_isEnded = header.gameState[1] != 0;
    GameState::_isPaused = header.gameState[2] != 0;
    GameState::_isBonusTime = header.gameState[3] != 0;
    // Runs after the level is loaded, so random draws made by the steps above cannot shift the
    // sequence the scene will see.
    seed(header.seed, header.level);
    // Must follow seed(), which has just set this field to header.seed.
    Board::runSeed = header.runSeed;
    return true;
}
