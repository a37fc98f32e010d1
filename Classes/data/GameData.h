#pragma once
#include <bitset>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include "core/BoosterType.h"
#include "core/BoxType.h"
#include "core/GameClock.h"
#include "core/LevelItem.h"
#include "core/MovieType.h"

// Everything the player owns or has reached. Each value lives in memory and is mirrored into
// eng::SettingsStore at once by its setter (flushed unless a comment says otherwise). The
// constructor loads every key in one pass. Game thread only.
//
// Time stamps are whole seconds of GameClock::now(); they are stored as their decimal text in
// 64 bits (earlier files held the low 32 bits; those read as the same moments). Flag sets are stored as "0"/"1" text, highest bit first.
class GameData {
public:
    using Seconds = GameClock::Seconds;
    using BoosterListener = std::function<void()>;
    using ValueListener = std::function<void(int)>;

    static constexpr int UNLIMITED_ENERGY = INT_MAX;
    // plusEnergy(-UNLIMITED_ENERGY) ends an unlimited period with this many lives.
    static constexpr int ENERGY_AFTER_UNLIMITED = 5;
    static constexpr int FRESH_INSTALL_ENERGY = 5;
    // The highest level the player may play: one past the last level once every level is won.
    static constexpr int MAX_TOP_LEVEL = MOVIE_FLAG_LEVELS + 1;
    static constexpr int MAX_WIN_STREAK = 3;
    static constexpr int MAX_LEVEL_STARS = 3;
    static constexpr int MAX_COIN_REWARD_VIDEOS = 10;
    static constexpr int MAX_PIGGY_COUNT = 55;
    static constexpr int UNLOCKED_BOOSTER_STOCK = 3;
    static constexpr int WIN_STREAK_MIN_TOP_LEVEL = 15;
    static constexpr int FOX_GIFT_MIN_TOP_LEVEL = 15;
    static constexpr int SPINNER_CYCLE_STEPS = 4;  // a step count of 4 before a spin ends the cycle
    static constexpr Seconds QUEST_DELAY = 7200;
    static constexpr int RECEIVE_BOX_BITS = 108;

    using MovieFlags = std::bitset<MOVIE_FLAG_LEVELS>;
    using BoxFlags = std::bitset<RECEIVE_BOX_BITS>;

    // Created (and loaded from the store) on first use.
    static GameData* getInstance();
    // Drops the instance; the next getInstance() loads again. For tests and shutdown.
    static void destroyInstance();

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    ~GameData();

    // Progress.
    int getTopLevel() const { return _topLevel; }
    int getPreTopLevel() const { return _preTopLevel; }
    void onLevelPass(int level, int score, int stars);
    int getLevelStar(int level) const;
    int getLevelMaxScore(int level) const;
    bool isFirst() const { return _first; }
    void setFirst();
    bool isFirstLevelShow() const { return _firstLevelShow; }
    void clearFirstLevelShow();

    // Lives, coins, jewels.
    int getEnergy() const { return _energy; }
    bool isUnlimitedEnergy() const { return _energy == UNLIMITED_ENERGY; }
    void plusEnergy(int delta);
    int getCoin() const { return _coin; }
    void plusCoin(int delta);
    int getJewel() const { return _jewel; }
    void plusJewel(int delta);
    Seconds getLastEnergyTime() const { return _lastEnergyTime; }
    // Only a later time is kept (after repairLastEnergyTime).
    void setLastEnergyTime(Seconds t);
    // "lasttime" further ahead of the clock than the game ever puts it was written by a clock
    // that once ran ahead: with counted lives it becomes now, with unlimited lives the end of
    // the period becomes now + LONGEST_UNLIMITED_GRANT; one log line. True when it was replaced.
    bool repairLastEnergyTime();
    // A moment taken from the clock lies at most this far ahead of it after the clock was set
    // back (the daily reset allows the same day); further ahead, the clock once ran ahead.
    static constexpr Seconds CLOCK_SET_BACK_ALLOWANCE = GameClock::SECONDS_PER_DAY;
    // The longest unlimited-lives period one grant gives (the first-purchase pack's two hours).
    static constexpr Seconds LONGEST_UNLIMITED_GRANT = 7200;

    // Boosters.
    bool getBoosterEnabled(BoosterType type) const;
    int getBoosterCount(BoosterType type) const;
    void setBoosterEnabled(BoosterType type);
    void plusBoosterCount(BoosterType type, int count, bool notify);
    void decBoosterCount(BoosterType type);

    // Listeners: a screen installs them when it opens and installs empty ones when it closes.
    // Each is called after the new value is stored.
    void setBoosterListener(BoosterType type, BoosterListener listener);
    void setEnergyListener(ValueListener listener) { _energyListener = std::move(listener); }
    void setCoinListener(ValueListener listener) { _coinListener = std::move(listener); }
    void setJewelListener(ValueListener listener) { _jewelListener = std::move(listener); }

    // Switches and daily values.
    bool getMusic() const { return _music; }
    void setMusic(bool on);
    bool getSound() const { return _sound; }
    void setSound(bool on);
    bool getFreeToday() const { return _freeToday; }
    void setFreeToday(bool b);
    bool getWatchAdForFree() const { return _watchAdFree; }
    void setWatchAdForFree(bool b);
    bool getIsFirstInToday() const { return _isFirstInToday; }
    void setIsFirstInToday(bool b);
    int getTodayInGameTimes() const { return _todayInGameTimes; }
    void resetTodayInGameTimes();
    int getWatchCoinRewardCount() const { return _coinRewardCount; }
    void plusWatchCoinRewardCount(int delta);
    Seconds getStartCoinRewardTime() const { return _startCoinRewardTime; }
    void setStartCoinRewardTime(Seconds t);
    // Levels 1..1080; any other level is ignored (false) with a log line.
    bool getIsMovieWatch(int level, MovieType type) const;
    void setIsMovieWatch(int level, MovieType type);
    void resetIsMovieWatch();
    bool getIsFirstGift() const { return _isFirstGift; }
    void setIsFirstGift();
    bool getStarterPack() const;
    void setStarterPack();
    // The first-win-of-the-day flag: true at start, false after the daily reset; the level flow
    // sets it back to true when it shows the first-win dialog.
    bool getFirstWinToday() const { return _firstWinToday; }
    void setFirstWinToday(bool b) { _firstWinToday = b; }

    // Win streak (0..3). The setters write "wincount" without a flush.
    int getCurWinStreak();
    void setCurWinStreak(int n);
    void decCurWinStreak();
    void clearCurWinStreak();
    bool isWinStreakPeriodNow() const;
    Seconds getWinStreakRemainTime() const;
    Seconds getLastWinStreakShowTime() const { return _lastWinStreakShowTime; }
    // Only a later time is kept, unless the kept one lies more than CLOCK_SET_BACK_ALLOWANCE
    // ahead of the clock (a clock that once ran ahead): then `t` replaces it, with a log line.
    void setLastWinStreakShowTime(Seconds t);

    // Spin wheel (state values are SPINNERSTATE).
    int getCurrentSpinnerState() const { return _spinnerState; }
    void setCurrentSpinnerState(int state);
    int getSpinnerMovieStep() const { return _spinnerMovieStep; }
    int getSpinnerCoinStep() const { return _spinnerCoinStep; }
    Seconds getSpinnerStartTime() const { return _spinnerStartTime; }
    void setSpinnerStartTime(Seconds t);
    bool isSpinnerDelayTime() const;
    void plusSpinnerCoinStep();
    void plusSpinnerMovieStep();
    bool isSpinFirstToday() const { return _spinFirstToday; }
    void setSpinFirstToday();

    // Piggy bank.
    int getCurrentPiggyCount() const { return _piggyCount; }
    void plusCurrentPiggyCount(int delta);

    // Challenge mode (type values are ChallengeLevelType).
    int getChallengeLevelType() const { return _challengeType; }
    void setChallengeLevelType(int type);
    int getChallengeLevelIndex() const { return _challengeIndex; }
    void setChallengeLevelIndex(int i);
    Seconds getChallengeNextTime() const { return _challengeNextTime; }
    void setChallengeNextTime(Seconds t);
    void onChallengeLevelPass(int i);
    void resetChallenge();
    void initializeChallenge();
    bool isChallengeDuration() const { return true; }

    // Quest slots 0..2: the moment from which the slot may refill.
    void setQuestDelayTime(int slot, bool free);
    Seconds getQuestDelayTime(int slot) const;

    // Fox gift box.
    bool isFoxLevelGiftBoxDuration() const;
    Seconds getFoxLevelGiftBoxTime() const;

    // Reserved values: loaded and kept, read by no feature. A value outside its enumeration
    // reads as an empty set / false.
    BoxFlags getReceiveBox(BoxType type) const;
    bool getUseLevelItem(LevelItem item) const;

    // Text forms of the stored values, shared with the tests.
    static std::string formatTime(Seconds t);
    static Seconds parseTime(const std::string& text);
    // A stamp as earlier files held it, its low 32 bits, back to the moment it meant.
    static Seconds fromStored32(Seconds low);

private:
    GameData();
    void load();
    void loadProgress();
    void loadCounters();
    void loadSwitches();
    void loadFeatures();
    void recordLevelPass(int level, int score, int stars);

    static bool validBooster(BoosterType type);
    static bool validMovieLevel(int level);
    void notifyBooster(BoosterType type);
    bool lastEnergyTimeRanAhead(Seconds now) const;
    static void notifyValue(const ValueListener& listener, int value);

    static GameData* _instance;

    int _topLevel = 1;
    int _preTopLevel = 1;
    bool _first = true;
    int _boosters[BOOSTER_TYPE_COUNT] = {-1, -1, -1};
    BoxFlags _receiveBox[BOX_TYPE_COUNT];
    int _energy = 0;
    int _coin = 0;
    int _jewel = 0;
    Seconds _lastEnergyTime = 0;
    std::string _unlimitedTime = "0";
    int _startUnlimited = 0;
    bool _music = true;
    bool _sound = true;
    int _rewardStars = 0;
    bool _freeToday = false;
    bool _watchAdFree = false;
    int _todayInGameTimes = 0;
    bool _isFirstInToday = false;
    bool _isFirstGift = true;
    bool _useLevelItem[LEVEL_ITEM_COUNT] = {false, false, false, false};
    MovieFlags _movieWatchProp;
    MovieFlags _movieWatchBubble;
    Seconds _startCoinRewardTime = 0;
    int _coinRewardCount = 0;
    bool _isFirstLoginFb = true;
    Seconds _lastWinStreakShowTime = 0;
    int _spinnerState = 0;
    int _spinnerMovieStep = 0;
    int _spinnerCoinStep = 0;
    Seconds _spinnerStartTime = 0;
    int _piggyCount = 0;
    int _challengeType = 0;
    int _challengeIndex = 0;
    Seconds _challengeNextTime = 0;
    bool _firstLevelShow = true;

    bool _firstWinToday = true;
    bool _spinFirstToday = false;
    int _winStreak = 0;

    BoosterListener _boosterListeners[BOOSTER_TYPE_COUNT];
    ValueListener _energyListener;
    ValueListener _coinListener;
    ValueListener _jewelListener;
};
