#pragma once
#include <cstdint>
#include <memory>
#include "core/List.h"
#include "level/Level.h"

// Owns the current Level, knows how many level files exist ("levels/index.txt") and picks the
// levels of a challenge cycle. A thin singleton: tests create it through getInstance() and
// destroy it with destroyInstance().
class LevelManager {
public:
    static constexpr int MAX_CHALLENGE_LEVELS = 5;
    // Challenge levels are drawn from 300..998.
    static constexpr int CHALLENGE_FIRST_LEVEL = 300;
    static constexpr int CHALLENGE_LEVEL_END = 999;

    static LevelManager* getInstance();
    static void destroyInstance();

    // Reads "levels/index.txt": a little-endian int32 count, then one int32 per level. A
    // missing file logs and leaves 0 levels; a file shorter than its count logs and keeps the
    // levels whose entries are really there, so every level number in range has its entry.
    void load();

    // A new Level loaded with init(index + 1) for 0 <= index < count, owned by the caller;
    // null out of range or when the file does not load.
    std::unique_ptr<Level> getLevel(int index) const;
    // Same number again: reset() and true. Otherwise the current level is dropped and level n
    // (1..count) is loaded; false with no current level when n is out of range or its file
    // does not load.
    bool setCurrentLevel(int n);
    bool gotoNextLevel();
    int getLevelId() const;
    Level* getCurrentLevel() const { return currentLevel.get(); }

    // Draws the challenge levels for the stored ChallengeLevelType ("challengeleveltype" in
    // the settings store, 0 when it was never stored).
    void resetChallengeLevels();
    // Type 0 draws 3, type 1 draws 5 distinct numbers with Math::random(300, 999); any other
    // type changes nothing.
    void resetChallengeLevels(int challengeType);

    int32_t levelCount = 0;
    List<int> indexList;
    int32_t challengeLevels[MAX_CHALLENGE_LEVELS] = {};

private:
    LevelManager() = default;
    std::unique_ptr<Level> currentLevel;
};
