#pragma once
#include "core/BoosterType.h"
#include "core/LevelMode.h"
#include "core/List.h"
#include "data/AchievementTask.h"

class Level;

// The player's three quests, in slots 0..2, stored under "quest1".."quest3". A thin singleton:
// getInstance() creates it (empty; load() or resetAllTasks() fills it), tests destroy it.
// Counting calls (onLevelSuccess, onUseItem) come from the level flow and the boosters.
class AchievementManager {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr float FIRST_START_DIFFICULTY = 0.6f;

    static AchievementManager* getInstance();
    static void destroyInstance();

    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // Reads the three stored quests. A missing or damaged text is replaced by a new quest for
    // its slot (with a log line) and the list is saved, so the slots always hold three.
    void load();
    void save() const;
    void resetAllTasks(float difficulty);
    // Replaces the quest of `slot` (0..count-1) with a new one and saves; other slots: nothing.
    void resetTask(int slot, float difficulty);

    int generateNewId(int slot) const;
    AchievementTask generateNewTask(int slot, float difficulty) const;
    void generateNewGift(int slot, AchievementTask& task) const;

    // A won level, reported before the player data records it (the best score read for kind 1
    // is the one from before this win). Does not save.
    void onLevelSuccess(int level, int score, int stars, LevelMode mode, int targetCount);
    void onLevelSuccess(const Level& level, int score, int stars);
    // A booster used in a level; saves.
    void onUseItem(BoosterType booster);
    void onCandyDestroy(int kind);
    void setCheckPoint();
    int getCompletedTaskCount() const;

    // The quest dialog's difficulty: min(top level / level count / 0.55, 1) * 0.4 + 0.6.
    static float getDialogDifficulty();

    int getTaskCount() const { return _tasks.count; }
    // Null for a slot outside the list.
    AchievementTask* getTask(int slot);
    const AchievementTask* getTask(int slot) const;

private:
    AchievementManager() = default;
    void advanceKind(int id, int amount);

    static AchievementManager* _instance;
    List<AchievementTask> _tasks;
};
