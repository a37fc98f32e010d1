#include "data/GameData.h"
#include "data/FlagSetText.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "platform/VumoBridge.h"

GameData* GameData::_instance = nullptr;

namespace {

constexpr const char* kMovieKeys[] = {"ismoviewatchprop", "ismoviewatchbubble"};

eng::SettingsStore* store() { return eng::SettingsStore::getInstance(); }

std::string indexedKey(const char* prefix, int index) {
    char key[64];
    std::snprintf(key, sizeof key, "%s%d", prefix, index);
    return key;
}

int readInt(const std::string& key, int def) { return store()->getIntegerForKey(key, def); }

// A stored value outside its range (a damaged or edited store) is read as the nearest valid
// value, with one log line; the store keeps what it holds until the value next changes.
int readClamped(const std::string& key, int def, int lo, int hi) {
    const int stored = readInt(key, def);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored) eng::log("GameData: stored \"%s\" %d is outside %d..%d; read as %d", key.c_str(), stored, lo, hi, value);
    return value;
}

bool readBool(const std::string& key, bool def) { return store()->getBoolForKey(key, def); }
std::string readText(const std::string& key, const std::string& def) { return store()->getStringForKey(key, def); }
// Stamps are text; one stored as an integer (an older form of the file) reads as that number.
GameClock::Seconds readTime(const std::string& key) {
    if (store()->kindOf(key) == eng::SettingKind::Integer) return GameData::fromStored32(readInt(key, 0));
    return GameData::parseTime(readText(key, "0"));
}

void writeInt(const std::string& key, int v) { store()->setIntegerForKey(key, v); }
void writeBool(const std::string& key, bool v) { store()->setBoolForKey(key, v); }
void writeText(const std::string& key, const std::string& v) { store()->setStringForKey(key, v); }
void writeTime(const std::string& key, GameClock::Seconds t) { writeText(key, GameData::formatTime(t)); }
void flush() { store()->flush(); }

// A wheel state outside 0..2 or a step outside 0..4 (a damaged store) would index past the
// prize tables or never end its cycle: the spin cycle restarts with video spins.
void restartDamagedSpinCycle(int& state, int& movieStep, int& coinStep) {
    const auto inSteps = [](int step) { return step >= 0 && step <= GameData::SPINNER_CYCLE_STEPS; };
    if (state >= 0 && state <= 2 && inSteps(movieStep) && inSteps(coinStep)) return;
    eng::log("GameData: wheel state %d with steps %d/%d is out of range; the spin cycle restarts", state, movieStep, coinStep);
    if (state < 0 || state > 2) state = 1;
    movieStep = 0;
    coinStep = 0;
    writeInt("currentspinnerstate", state);
    writeInt("spinnermoviestep", 0);
    writeInt("spinnercoinstep", 0);
}


// Sums in 64 bits so a huge delta cannot wrap around into a small or negative count.
int clampedSum(int value, int delta, int lo, int hi) {
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int>(std::clamp<int64_t>(sum, lo, hi));
}

bool isWeekday(int a, int b) {
    const int weekday = GameClock::localWeekday(GameClock::now());
    return weekday == a || weekday == b;
}

}  // namespace

GameData* GameData::getInstance() {
    if (!_instance) _instance = new GameData();
    return _instance;
}

void GameData::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

GameData::GameData() { load(); }

GameData::~GameData() {
    if (_instance == this) _instance = nullptr;
}

// All 64 bits: a stamp past January 2038 keeps its meaning instead of wrapping to a date in 1901.
std::string GameData::formatTime(Seconds t) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(t));
    return text;
}

// A text that is not a decimal number, or one beyond 64 bits, gives 0.
GameData::Seconds GameData::parseTime(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) return 0;
    return value >= INT32_MIN && value < 0 ? fromStored32(value) : value;
}

// Earlier files held only the low 32 bits of each stamp, so a negative one was written after
// January 2038: it is that moment, 2^32 seconds on. No stamp of the game lies before 1970.
GameData::Seconds GameData::fromStored32(Seconds low) { return low < 0 ? low + (Seconds(1) << 32) : low; }

// ---- Loading, in the stored order ----

void GameData::load() {
    loadProgress();
    loadCounters();
    loadSwitches();
    loadFeatures();
}

void GameData::loadProgress() {
    _topLevel = readClamped("toplevel", 1, 1, MAX_TOP_LEVEL);
    // The host asks for the highest level reached from its own thread, so it reads a copy.
    VumoBridge::setTopLevel(_topLevel);
    _preTopLevel = readInt("pretoplevel", 1);
    _first = readBool("first", true);
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) _boosters[i] = std::max(-1, readInt(indexedKey("booster", i), -1));
    for (int i = 0; i < BOX_TYPE_COUNT; ++i) {
        const std::string key = indexedKey("receivebox", i);
        _receiveBox[i] = parseFlags<RECEIVE_BOX_BITS>(key, readText(key, "0"));
    }
}

void GameData::loadCounters() {
    _energy = readClamped("energy", 0, 0, UNLIMITED_ENERGY);
    _coin = readClamped("coin", 0, 0, INT_MAX);
    _jewel = readClamped("jewel", 0, 0, INT_MAX);
    _lastEnergyTime = readTime("lasttime");
    // A fresh install has never counted a life: it starts full. Kept in memory only until
    // the lives next change.
    if (_lastEnergyTime == 0) _energy = FRESH_INSTALL_ENERGY;
    _unlimitedTime = readText("unlimitedtime", "0");
    _startUnlimited = readInt("startunlimited", 0);
}

void GameData::loadSwitches() {
    _music = readBool("musicswitch", true);
    _sound = readBool("soundswitch", true);
    _rewardStars = readInt("rewardstars", 0);
    _freeToday = readBool("freetoday", false);
    _watchAdFree = readBool("watchadfree", false);
    _todayInGameTimes = readInt("todayingametimes", 0);
    _isFirstInToday = readBool("isfirstintoday", false);
    _isFirstGift = readBool("isfirstgift", true);
    for (int i = 0; i < LEVEL_ITEM_COUNT; ++i) _useLevelItem[i] = readBool(indexedKey("uselevelitem", i), false);
    _movieWatchProp = parseFlags<MOVIE_FLAG_LEVELS>(kMovieKeys[0], readText(kMovieKeys[0], "0"));
    _movieWatchBubble = parseFlags<MOVIE_FLAG_LEVELS>(kMovieKeys[1], readText(kMovieKeys[1], "0"));
}

void GameData::loadFeatures() {
    _startCoinRewardTime = readTime("startcoinreward");
    _coinRewardCount = readClamped("coinrewardtime", 0, 0, MAX_COIN_REWARD_VIDEOS);
    _isFirstLoginFb = readBool("isfirstloginfb", true);
    _lastWinStreakShowTime = readTime("streaktime");
    _spinnerState = readInt("currentspinnerstate", 0);
    _spinnerMovieStep = readInt("spinnermoviestep", 0);
    _spinnerCoinStep = readInt("spinnercoinstep", 0);
    _spinnerStartTime = readTime("startspinnertime");
    restartDamagedSpinCycle(_spinnerState, _spinnerMovieStep, _spinnerCoinStep);
    _piggyCount = readClamped("currentpiggycount", 0, 0, MAX_PIGGY_COUNT);
    _challengeType = readInt("challengeleveltype", 0);
    _challengeIndex = readInt("currentchallengelevelindex", 0);
    _challengeNextTime = readTime("challengenexttime");
    _firstLevelShow = readBool("ifls", true);
}

GameData::BoxFlags GameData::getReceiveBox(BoxType type) const {
    const int index = static_cast<int>(type);
    return index >= 0 && index < BOX_TYPE_COUNT ? _receiveBox[index] : BoxFlags();
}

bool GameData::getUseLevelItem(LevelItem item) const {
    const int index = static_cast<int>(item);
    return index >= 0 && index < LEVEL_ITEM_COUNT && _useLevelItem[index];
}

// ---- Progress ----

// One commit for the whole win: a kill in the middle never keeps the new top level without
// the level's stars and score.
void GameData::onLevelPass(int level, int score, int stars) {
    recordLevelPass(level, score, stars);
    flush();
}

void GameData::recordLevelPass(int level, int score, int stars) {
    const eng::SettingsStore::Transaction win(store());
    if (level == _topLevel) {
        _topLevel = level + 1;
        writeInt("toplevel", _topLevel);
        VumoBridge::setTopLevel(_topLevel);
        _winStreak = isWinStreakPeriodNow() ? std::min(_winStreak + 1, MAX_WIN_STREAK) : 0;
        writeInt("wincount", _winStreak);
    }
    if (getLevelMaxScore(level) < score) writeInt(indexedKey("score", level), score);
    if (getLevelStar(level) < stars) writeInt(indexedKey("star", level), std::clamp(stars, 0, MAX_LEVEL_STARS));
}

int GameData::getLevelStar(int level) const { return readClamped(indexedKey("star", level), 0, 0, MAX_LEVEL_STARS); }

int GameData::getLevelMaxScore(int level) const { return readInt(indexedKey("score", level), 0); }

// Written without a flush: the first start-up writes more keys right after.
void GameData::setFirst() {
    _first = false;
    writeBool("first", false);
}

void GameData::clearFirstLevelShow() {
    _firstLevelShow = false;
    writeBool("ifls", false);
    flush();
}

// ---- Lives, coins, jewels ----

void GameData::plusEnergy(int delta) {
    if (delta == UNLIMITED_ENERGY) {
        _energy = UNLIMITED_ENERGY;
    } else if (delta == -UNLIMITED_ENERGY) {
        _energy = ENERGY_AFTER_UNLIMITED;
    } else if (_energy != UNLIMITED_ENERGY) {
        // Capped one below the unlimited marker so a count of lives never turns into unlimited lives.
        _energy = clampedSum(_energy, delta, 0, UNLIMITED_ENERGY - 1);
    }
    writeInt("energy", _energy);
    flush();
    notifyValue(_energyListener, _energy);
}

void GameData::plusCoin(int delta) {
    _coin = clampedSum(_coin, delta, 0, INT_MAX);
    writeInt("coin", _coin);
    flush();
    notifyValue(_coinListener, _coin);
}

void GameData::plusJewel(int delta) {
    _jewel = clampedSum(_jewel, delta, 0, INT_MAX);
    writeInt("jewel", _jewel);
    flush();
    notifyValue(_jewelListener, _jewel);
}

void GameData::setLastEnergyTime(Seconds t) {
    repairLastEnergyTime();
    if (t <= _lastEnergyTime) return;
    _lastEnergyTime = t;
    writeTime("lasttime", t);
    flush();
}

// With counted lives "lasttime" is a moment taken from the clock; with unlimited lives it is
// the end of the period, up to the longest grant ahead. Grants stack on a running period, so
// the end may also lie a few grants ahead: the day's allowance covers that too.
bool GameData::lastEnergyTimeRanAhead(Seconds now) const {
    const Seconds ahead = _lastEnergyTime - now;
    return ahead > CLOCK_SET_BACK_ALLOWANCE + (isUnlimitedEnergy() ? LONGEST_UNLIMITED_GRANT : 0);
}

bool GameData::repairLastEnergyTime() {
    const Seconds now = GameClock::now();
    if (!lastEnergyTimeRanAhead(now)) return false;
    // Kept, a stamp years ahead would hold back every refill (or keep lives unlimited) until
    // that date. An unlimited period keeps at most what one grant gives from now.
    const Seconds replacement = isUnlimitedEnergy() ? now + LONGEST_UNLIMITED_GRANT : now;
    eng::log("GameData: stored \"lasttime\" %lld lies %lld s after now %lld (the clock ran ahead); replaced by %lld",
             static_cast<long long>(_lastEnergyTime), static_cast<long long>(_lastEnergyTime - now),
             static_cast<long long>(now), static_cast<long long>(replacement));
    _lastEnergyTime = replacement;
    writeTime("lasttime", replacement);
    flush();
    return true;
}

// A listener may replace itself while it runs: call a copy.
void GameData::notifyValue(const ValueListener& listener, int value) {
    if (!listener) return;
    const ValueListener call = listener;
    call(value);
}

// ---- Boosters ----

bool GameData::validBooster(BoosterType type) {
    const int index = static_cast<int>(type);
    if (index >= 0 && index < BOOSTER_TYPE_COUNT) return true;
    eng::log("GameData: booster type %d out of range", index);
    return false;
}

bool GameData::getBoosterEnabled(BoosterType type) const {
    return validBooster(type) && _boosters[static_cast<int>(type)] != -1;
}

int GameData::getBoosterCount(BoosterType type) const {
    return validBooster(type) ? std::max(0, _boosters[static_cast<int>(type)]) : 0;
}

void GameData::setBoosterEnabled(BoosterType type) {
    if (!validBooster(type) || _boosters[static_cast<int>(type)] != -1) return;
    const int index = static_cast<int>(type);
    _boosters[index] = UNLOCKED_BOOSTER_STOCK;
    writeInt(indexedKey("booster", index), _boosters[index]);
    flush();
    notifyBooster(type);
}

void GameData::plusBoosterCount(BoosterType type, int count, bool notify) {
    if (count <= 0 || !getBoosterEnabled(type)) return;
    const int index = static_cast<int>(type);
    _boosters[index] = clampedSum(_boosters[index], count, 0, INT_MAX);
    writeInt(indexedKey("booster", index), _boosters[index]);
    flush();
    if (notify) notifyBooster(type);
}

void GameData::decBoosterCount(BoosterType type) {
    if (getBoosterCount(type) < 1) return;
    const int index = static_cast<int>(type);
    --_boosters[index];
    writeInt(indexedKey("booster", index), _boosters[index]);
    flush();
    notifyBooster(type);
}

void GameData::setBoosterListener(BoosterType type, BoosterListener listener) {
    if (validBooster(type)) _boosterListeners[static_cast<int>(type)] = std::move(listener);
}

void GameData::notifyBooster(BoosterType type) {
    const BoosterListener call = _boosterListeners[static_cast<int>(type)];
    if (call) call();
}

// ---- Switches and daily values ----

void GameData::setMusic(bool on) {
    _music = on;
    writeBool("musicswitch", on);
    flush();
}

void GameData::setSound(bool on) {
    _sound = on;
    writeBool("soundswitch", on);
    flush();
}

void GameData::setFreeToday(bool b) {
    _freeToday = b;
    writeBool("freetoday", b);
    flush();
}

void GameData::setWatchAdForFree(bool b) {
    _watchAdFree = b;
    writeBool("watchadfree", b);
    flush();
}

void GameData::setIsFirstInToday(bool b) {
    _isFirstInToday = b;
    writeBool("isfirstintoday", b);
    flush();
}

void GameData::resetTodayInGameTimes() {
    _todayInGameTimes = 0;
    writeInt("todayingametimes", 0);
    flush();
}

void GameData::plusWatchCoinRewardCount(int delta) {
    _coinRewardCount = clampedSum(_coinRewardCount, delta, 0, MAX_COIN_REWARD_VIDEOS);
    writeInt("coinrewardtime", _coinRewardCount);
    flush();
}

void GameData::setStartCoinRewardTime(Seconds t) {
    _startCoinRewardTime = t;
    writeTime("startcoinreward", t);
    flush();
}

bool GameData::validMovieLevel(int level) {
    if (level >= 1 && level <= MOVIE_FLAG_LEVELS) return true;
    eng::log("GameData: video flag of level %d ignored (levels 1..%d)", level, MOVIE_FLAG_LEVELS);
    return false;
}

bool GameData::getIsMovieWatch(int level, MovieType type) const {
    if (!validMovieLevel(level)) return false;
    const MovieFlags& flags = type == MovieType::Prop ? _movieWatchProp : _movieWatchBubble;
    return flags.test(level - 1);
}

void GameData::setIsMovieWatch(int level, MovieType type) {
    if (!validMovieLevel(level)) return;
    const int index = type == MovieType::Prop ? 0 : 1;
    MovieFlags& flags = index == 0 ? _movieWatchProp : _movieWatchBubble;
    flags.set(level - 1);
    writeText(kMovieKeys[index], flags.to_string());
    flush();
}

void GameData::resetIsMovieWatch() {
    _movieWatchProp.reset();
    _movieWatchBubble.reset();
    writeText(kMovieKeys[0], _movieWatchProp.to_string());
    writeText(kMovieKeys[1], _movieWatchBubble.to_string());
    flush();
}

void GameData::setIsFirstGift() {
    _isFirstGift = false;
    writeBool("isfirstgift", false);
    flush();
}

bool GameData::getStarterPack() const { return readBool("starterpack", false); }

void GameData::setStarterPack() {
    writeBool("starterpack", true);
    flush();
}

// ---- Win streak ----

int GameData::getCurWinStreak() {
    _winStreak = readClamped("wincount", 0, 0, MAX_WIN_STREAK);
    return _winStreak;
}

void GameData::setCurWinStreak(int n) {
    _winStreak = n;
    writeInt("wincount", n);
}

void GameData::decCurWinStreak() { setCurWinStreak(std::max(_winStreak - 1, 0)); }

void GameData::clearCurWinStreak() { setCurWinStreak(0); }

bool GameData::isWinStreakPeriodNow() const { return _topLevel >= WIN_STREAK_MIN_TOP_LEVEL && isWeekday(1, 2); }

GameData::Seconds GameData::getWinStreakRemainTime() const {
    const Seconds now = GameClock::now();
    const bool monday = GameClock::localWeekday(now) == 1;
    return GameClock::secondsToNextLocalMidnight(now) + (monday ? GameClock::SECONDS_PER_DAY : 0);
}

void GameData::setLastWinStreakShowTime(Seconds t) {
    const Seconds now = GameClock::now();
    if (_lastWinStreakShowTime - now > CLOCK_SET_BACK_ALLOWANCE) {
        // A showing dated years ahead would count as "shown today" on no day until then.
        eng::log("GameData: stored \"streaktime\" %lld lies after now %lld (the clock ran ahead); replaced by %lld",
                 static_cast<long long>(_lastWinStreakShowTime), static_cast<long long>(now), static_cast<long long>(t));
    } else if (t <= _lastWinStreakShowTime) {
        return;
    }
    _lastWinStreakShowTime = t;
    writeTime("streaktime", t);
    flush();
}

// ---- Spin wheel ----

void GameData::setCurrentSpinnerState(int state) {
    _spinnerState = state;
    writeInt("currentspinnerstate", state);
    flush();
}

void GameData::setSpinnerStartTime(Seconds t) {
    _spinnerStartTime = t;
    writeTime("startspinnertime", t);
    flush();
}

bool GameData::isSpinnerDelayTime() const { return GameClock::now() - _spinnerStartTime > 0; }

// The state change that ends a cycle is stored as well: otherwise a restart would put the
// wheel back into the cycle just finished.
void GameData::plusSpinnerCoinStep() {
    const int before = _spinnerCoinStep++;
    if (before < SPINNER_CYCLE_STEPS) {
        setSpinnerStartTime(GameClock::now());
    } else {
        _spinnerCoinStep = 0;
        setCurrentSpinnerState(1);
    }
    writeInt("spinnercoinstep", _spinnerCoinStep);
    flush();
}

void GameData::plusSpinnerMovieStep() {
    const int before = _spinnerMovieStep++;
    if (before < SPINNER_CYCLE_STEPS) {
        setSpinnerStartTime(GameClock::now());
    } else {
        _spinnerMovieStep = 0;
        setCurrentSpinnerState(2);
    }
    writeInt("spinnermoviestep", _spinnerMovieStep);
    flush();
}

void GameData::setSpinFirstToday() {
    _spinFirstToday = true;
    _spinnerCoinStep = 0;
    _spinnerState = 0;
    _spinnerMovieStep = 0;
    writeInt("spinnermoviestep", 0);
    writeInt("spinnercoinstep", 0);
    writeInt("currentspinnerstate", 0);
    flush();
}

// ---- Piggy bank ----

void GameData::plusCurrentPiggyCount(int delta) {
    _piggyCount = delta < 0 ? 0 : clampedSum(_piggyCount, delta, 0, MAX_PIGGY_COUNT);
    writeInt("currentpiggycount", _piggyCount);
    flush();
}

// ---- Challenge ----

void GameData::setChallengeLevelType(int type) {
    _challengeType = type;
    writeInt("challengeleveltype", type);
    flush();
}

void GameData::setChallengeLevelIndex(int i) {
    _challengeIndex = i;
    writeInt("currentchallengelevelindex", i);
    flush();
}

void GameData::setChallengeNextTime(Seconds t) {
    _challengeNextTime = t;
    writeTime("challengenexttime", t);
    flush();
}

void GameData::onChallengeLevelPass(int i) {
    if (i == _challengeIndex) setChallengeLevelIndex(i + 1);
}

void GameData::resetChallenge() {
    setChallengeLevelIndex(0);
    setChallengeNextTime(GameClock::now());
}

void GameData::initializeChallenge() {
    setChallengeLevelType(0);
    resetChallenge();
}

// ---- Quests ----

void GameData::setQuestDelayTime(int slot, bool free) {
    const Seconds now = GameClock::now();
    writeTime(indexedKey("questdelaytime", slot), free ? now : now + QUEST_DELAY);
    flush();
}

GameData::Seconds GameData::getQuestDelayTime(int slot) const { return readTime(indexedKey("questdelaytime", slot)); }

// ---- Fox gift box ----

bool GameData::isFoxLevelGiftBoxDuration() const { return _topLevel >= FOX_GIFT_MIN_TOP_LEVEL && isWeekday(3, 4); }

GameData::Seconds GameData::getFoxLevelGiftBoxTime() const {
    const Seconds now = GameClock::now();
    const bool wednesday = GameClock::localWeekday(now) == 3;
    return GameClock::secondsToNextLocalMidnight(now) + (wednesday ? GameClock::SECONDS_PER_DAY : 0);
}
