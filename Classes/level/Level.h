#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "core/BoosterType.h"
#include "core/BubbleColor.h"
#include "core/BubbleDesc.h"
#include "core/BubbleKind.h"
#include "core/BubblePro.h"
#include "core/GameClock.h"
#include "core/LevelItem.h"
#include "core/LevelMode.h"
#include "core/List.h"
#include "level/LevelStats.h"
#include "level/RewardItem.h"

// One level: its definition, loaded once from "levels/level%d.txt", and the live score sheet
// of a play-through (moves, targets, score, board colours, cannon quotas, items, statistics).
// reset() starts a new play of the same definition. Game thread only.
//
// The fields are public: the board, the bubbles and the gameplay layer read them directly;
// changes that notify the gameplay layer go through the member functions.
class Level {
public:
    static constexpr int STAR_COUNT = 3;
    static constexpr int MAX_FOX_GIFTS = 5;
    // Bound on the colour-draw retry loops; the level files are expected to never need it.
    static constexpr int MAX_COLOR_DRAWS = 1000;

    // --- definition (level file) -------------------------------------------------------------
    int32_t levelNumber = 0;
    LevelMode mode = LevelMode::None;
    int32_t moveCount = 0;    // move budget
    int32_t targetCount = 0;  // targets the goal needs
    List<BubbleDesc> bubbles;         // "map"
    List<BubbleDesc> overlapBubbles;  // "overlap"
    List<BubblePro> cannonBubbles;    // "cannon_bubbles", weights normalised to 100
    List<BubblePro> randomBubbles;    // "random_bubbles", weights normalised to 100
    int32_t starScores[STAR_COUNT] = {};
    int32_t starRewards[STAR_COUNT] = {};
    int32_t maxRow = 0;  // deepest row of both maps

    // --- running state -----------------------------------------------------------------------
    int32_t cannonQuota[BUBBLE_COLOR_COUNT] = {};
    int32_t remainMove = 0;
    int32_t doneTarget = 0;
    int32_t score = 0;
    int32_t colorCounts[BUBBLE_COLOR_COUNT] = {};

    std::function<void(int)> onMoveChanged;
    std::function<void(int)> onTargetChanged;
    std::function<void(int)> onScoreChanged;
    std::function<void()> onColorsChanged;

    bool startItems[LEVEL_ITEM_COUNT] = {};  // pre-level items chosen for this play
    int32_t friendTarget = 0;
    RewardItem foxGifts[MAX_FOX_GIFTS];
    int32_t foxGiftCount = 0;
    bool hasFoxGift = false;
    bool isChallenge = false;
    int32_t outOfMovesOffers = 0;
    LevelStats stats;
    int32_t playSeconds = 0;
    GameClock::Seconds clockStart = 0;

    // --- loading -----------------------------------------------------------------------------
    // Loads "levels/level<levelNumber>.txt", clears the callbacks, the challenge and fox-gift
    // flags, applies the mode-2 conversion and reset(). A missing, unreadable or oversized
    // file, text that is not a JSON object or nests too deep, a member of the wrong type (12.0
    // counts as the whole number 12) or out of range (a move budget above 999, a reward above
    // 10000), star arrays missing or shorter than three, or a list of thousands of cells fail
    // the load with one log line naming the file and the fault; a missing string reads as ""
    // and a missing number as 0. Bad cells are skipped (a few lines, then their count); of two
    // cells at one position the later one is kept.
    bool init(int level);
    // The same from the file's text (the name in log lines is still the level's file name).
    bool initWithText(int level, const std::string& text);
    // Empties `out`, appends one descriptor per map cell and raises maxRow.
    void parseMap(const char* text, List<BubbleDesc>& out);
    // Empties `out`, appends the weighted colours and normalises the weights to 100.
    void parseBubblesPro(const char* text, List<BubblePro>& out);
    // Mode 2 only: plain bubbles of row 0 become feathers.
    void initConstruct();

    // --- queries -----------------------------------------------------------------------------
    bool isSuccess() const { return doneTarget >= targetCount; }
    bool isNearlySuccess() const { return doneTarget >= targetCount - 1; }
    int get_remainTargets() const { return targetCount > doneTarget ? targetCount - doneTarget : 0; }
    int getStar() const;
    int getReward(int stars) const;
    bool isCurrentColor(BubbleColor color) const;
    int getCurrentCannonColorCount() const;

    // --- changes -----------------------------------------------------------------------------
    int decRemainMove(int n);
    void incRemainMove(int n);
    void addScore(int n);
    void addTarget();
    void updateColors(const int counts[BUBBLE_COLOR_COUNT], int);
    void set_startBooster(LevelItem item);
    void set_Booster(BoosterType booster);
    void set_time(GameClock::Seconds t, bool accumulate);
    void initBubbleCollection();
    void initFoxGift();
    void reset();

    // --- colour draws ------------------------------------------------------------------------
    BubbleKind getCannonBubble();
    BubbleColor getCannonBubbleColor();
    BubbleColor getRandomColor();
    BubbleColor getRandomColor(BubbleColor except);

    // --- reporting ---------------------------------------------------------------------------
    void Level_Up();
    void Level_end();

    // The draw state shared by every level for the whole run (rotation offset, last two cannon
    // colours); tests clear it to start from a known state.
    static void resetDrawState();

private:
    void clearCallbacks();
    void resetCannonQuota();
    bool cannonColorQualifies(BubbleColor color, int present);
    BubbleColor cannonFallbackColor() const;
    int presentColorCount() const;
    void addPlaySeconds();
    int countColor(BubbleColor color) const;
};
