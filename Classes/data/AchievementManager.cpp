/*
 * Draws the player's quests, counts play toward them and writes them to the settings store.
 * Drawing runs from generateNewTask() to generateNewId() and generateNewGift(), which both look at
 * the quests already in the list to avoid repeats, so what the list holds at that moment matters.
 * Counting runs through advanceKind(), which passes the amount to each quest of the matching kind.
 * load() or resetAllTasks() has to come first, since an empty list counts nothing and stores no
 * quest.
 */
#include "data/AchievementManager.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include "core/Math.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "level/Level.h"
#include "level/LevelManager.h"

AchievementManager* AchievementManager::_instance = nullptr;

namespace {

// Quest kinds counted by the mode of a won level: kind 3 for mode 1 up to kind 6 for mode 4.
constexpr int kFirstModeKind = 3;
// Quest kinds counted by booster use: kind 7 for booster 0 up to kind 9 for booster 2.
constexpr int kFirstBoosterKind = 7;
constexpr int kHigherScoreKind = 1;
constexpr int kStarsKind = 2;

// Slots count from 0 but keys from 1: slot 0 is stored under "quest1".
std::string slotKey(int slot) {
    char key[32];
    std::snprintf(key, sizeof key, "quest%d", slot + 1);
    return key;
}

}  // namespace

AchievementManager* AchievementManager::getInstance() {
    if (!_instance) _instance = new AchievementManager();
    return _instance;
}

// Pointers obtained earlier dangle after this; the next getInstance() builds a new, empty manager.
void AchievementManager::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

void AchievementManager::load() {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    _tasks.clear();
    bool damaged[SLOT_COUNT] = {};
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const std::string text = store->getStringForKey(slotKey(slot), "");
        AchievementTask task;
        damaged[slot] = !task.parse(text);
        if (damaged[slot]) {
            // At most the first 40 characters of a damaged text go to the log.
            eng::log("AchievementManager: stored quest %d %s\"%.40s\"; a new quest replaces it", slot + 1,
                     text.empty() ? "missing " : "unusable ", text.c_str());
        }
        // A stand-in keeps the later quests in their own slots until the new quest is drawn.
        _tasks.add(task);
    }
    // Drawn in a second pass, once all readable quests are in the list. With slot 0 damaged and
    // kind 4 stored in slot 2, drawing during the first pass could pick kind 4 again.
    bool replaced = false;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (!damaged[slot]) continue;
        _tasks[slot] = generateNewTask(slot, FIRST_START_DIFFICULTY);
        replaced = true;
    }
    if (replaced) save();
}

void AchievementManager::save() const {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    for (int slot = 0; slot < _tasks.count; ++slot) store->setStringForKey(slotKey(slot), _tasks[slot].serialize());
    store->flush();
}

// Clearing first means each draw avoids only the quests drawn before it in this call, so an old
// kind may come back.
void AchievementManager::resetAllTasks(float difficulty) {
    _tasks.clear();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) _tasks.add(generateNewTask(slot, difficulty));
    save();
}

void AchievementManager::resetTask(int slot, float difficulty) {
    if (slot < 0 || slot >= _tasks.count) {
        eng::log("AchievementManager: no quest in slot %d to replace", slot);
        return;
    }
    // The old quest is still in the list during the draw, so its kind counts as taken and the new
    // quest has a different one. Its gift may repeat, because generateNewGift() skips the slot
    // itself.
    _tasks[slot] = generateNewTask(slot, difficulty);
    save();
}

int AchievementManager::generateNewId(int) const {
    // A damaged top level below 1 still offers the level-1 kinds.
    const int topLevel = std::max(GameData::getInstance()->getTopLevel(), 1);
    // Collects the ids that are unlocked and not in the list, then picks one with equal chance.
    // Kinds 1 to 4 are open from level 1 and the list holds at most three quests, so one is left
    // over: with 1, 2 and 3 taken at level 1, the result is 4.
    int candidates[ACHIEVEMENT_KIND_COUNT] = {};
    int count = 0;
    for (int id = 1; id <= ACHIEVEMENT_KIND_COUNT; ++id) {
        if (gAchievemntInfos[id].level > topLevel) continue;
        const bool taken = _tasks.find([id](const AchievementTask& task) { return task.id == id; }) >= 0;
        if (!taken) candidates[count++] = id;
    }
    if (count == 0) return 0;
    return candidates[Math::random(count)];
}

AchievementTask AchievementManager::generateNewTask(int slot, float) const {
    AchievementTask task;
    task.id = generateNewId(slot);
    const AchievementInfo& info = gAchievemntInfos[task.id];
    // The upper bound is exclusive: kind 1, with 2 and 6, gets a target from 2 to 5.
    task.target = Math::random(info.targetMin, info.targetMax);
    generateNewGift(slot, task);
    return task;
}

void AchievementManager::generateNewGift(int slot, AchievementTask& task) const {
    auto takenByOther = [this, slot](int kind) {
        for (int i = 0; i < _tasks.count; ++i) {
            if (i != slot && _tasks[i].isValid() && _tasks[i].giftKind == kind) return true;
        }
        return false;
    };
    // At most two other slots hold a kind, so one of the five is always free.
    int kind = 0;
    do {
        kind = Math::random(0, AchievementTask::GIFT_KIND_COUNT);
    } while (takenByOther(kind));
    task.giftKind = kind;
    // Coins come as 100 to 600 in hundreds, other gifts as 1 or 2. Both stay within the limits of
    // isValidGift(), which parse() applies when the quest is read back.
    task.giftCount = kind == AchievementTask::GIFT_COINS ? Math::random(1, 7) * 100 : Math::random(1, 3);
}

void AchievementManager::advanceKind(int id, int amount) {
    // Stored texts are not checked for repeated kinds, so two quests of one kind would both
    // advance.
    for (AchievementTask& task : _tasks) {
        if (task.id == id) task.advance(amount);
    }
}

void AchievementManager::onLevelSuccess(int level, int score, int stars, LevelMode mode, int targetCount) {
    const int earlierBest = GameData::getInstance()->getLevelMaxScore(level);
    // A first win has no earlier best and does not count; neither does an equal score.
    if (earlierBest > 0 && score > earlierBest) advanceKind(kHigherScoreKind, 1);
    advanceKind(kStarsKind, stars);
    const int modeValue = static_cast<int>(mode);
    if (modeValue >= static_cast<int>(LevelMode::RescueBirds) && modeValue <= static_cast<int>(LevelMode::BeatWeasel)) {
        // Mode 2, for example, gives 3 + 2 - 1 = kind 4.
        advanceKind(kFirstModeKind + modeValue - 1, targetCount);
    }
}

void AchievementManager::onLevelSuccess(const Level& level, int score, int stars) {
    onLevelSuccess(level.levelNumber, score, stars, level.mode, level.targetCount);
}

void AchievementManager::onUseItem(BoosterType booster) {
    const int index = static_cast<int>(booster);
    if (index < 0 || index >= BOOSTER_TYPE_COUNT) return;
    advanceKind(kFirstBoosterKind + index, 1);
    save();
}

void AchievementManager::onCandyDestroy(int) {}

void AchievementManager::setCheckPoint() {
    // The checkpoint is not part of the stored text; parse() sets it to the progress it reads.
    for (AchievementTask& task : _tasks) task.checkpoint = task.progress;
}

int AchievementManager::getCompletedTaskCount() const {
    int done = 0;
    for (const AchievementTask& task : _tasks) done += task.isDone() ? 1 : 0;
    return done;
}

float AchievementManager::getDialogDifficulty() {
    const int levelCount = LevelManager::getInstance()->levelCount;
    const float share = levelCount > 0
                            ? static_cast<float>(GameData::getInstance()->getTopLevel()) / static_cast<float>(levelCount) / 0.55f
                            : 1.0f;  // no level list loaded: count the player as far along
    // The share reaches 1 at 55% of the levels. Top level 22 of 100 gives 0.22 / 0.55 = 0.4, and
    // so 0.4 * 0.4 + 0.6 = 0.76.
    return std::min(share, 1.0f) * 0.4f + 0.6f;
}

AchievementTask* AchievementManager::getTask(int slot) {
    return slot >= 0 && slot < _tasks.count ? &_tasks[slot] : nullptr;
}

const AchievementTask* AchievementManager::getTask(int slot) const {
    return slot >= 0 && slot < _tasks.count ? &_tasks[slot] : nullptr;
}
