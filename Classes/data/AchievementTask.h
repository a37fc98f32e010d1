#pragma once
#include <string>
#include "data/AchievementInfo.h"

// One quest: its kind (id 1..9, 0 for none), the count to reach and the count reached, and the
// gift it pays. Stored as the text "id,target,progress,gift kind,gift count".
class AchievementTask {
public:
    // Gift kinds 0..2 are the in-level boosters (BoosterType values).
    static constexpr int GIFT_COINS = 3;
    static constexpr int GIFT_LIVES = 4;
    static constexpr int GIFT_KIND_COUNT = 5;
    static constexpr int MAX_GIFT_COUNT = 3;        // boosters and lives
    static constexpr int MAX_GIFT_COINS = 700;
    static constexpr int TEXT_BUFFER_SIZE = 255;    // a stored text and a shown quest text

    int id = 0;
    int target = 0;
    int checkpoint = 0;
    int progress = 0;
    bool doneAtLoad = false;
    int giftKind = 0;
    int giftCount = 0;

    // Reads a stored text. On success (exactly five numbers, each in its range) the task takes
    // them and returns true; otherwise it is left unchanged and false is returned. Text after
    // the fifth number is ignored.
    bool parse(const std::string& text);
    std::string serialize() const;

    // The kind's text used as a format with the target as its argument.
    std::string getString() const;
    const char* getIconPath() const;
    bool isImmediateQuest() const;
    float getDifficulty() const;
    bool isValid() const { return id != 0 && target > 0; }
    bool isDone() const { return isValid() && progress >= target; }

    // Progress grows by `amount`, never beyond the target; a finished or empty task is left alone.
    void advance(int amount);

    static bool isValidGift(int kind, int count);
    // The gift image by kind; "" for a kind outside 0..4.
    static const char* getGiftImagePath(int kind);

private:
    const AchievementInfo& info() const;
};
