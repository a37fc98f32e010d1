/*
 * Reads the level index, then uses its count as the upper limit for loading single levels and for
 * stepping from one level to the next. Until load() has run the count is 0, so new levels are
 * refused. Level numbers start at 1 while index positions start at 0. The challenge draw is
 * separate: it fills its own array and checks nothing against the index.
 */
#include "level/LevelManager.h"
#include <algorithm>
#include <vector>
#include "core/ChallengeLevelType.h"
#include "core/Math.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace {

LevelManager* gInstance = nullptr;

const char* const INDEX_FILE = "levels/index.txt";

// The caller must make sure that offset + 3 is inside the vector. Bytes are widened to unsigned
// before the shift, so a high byte of 0x80 or more cannot overflow a signed int. Bytes 38 04 00 00
// give 0x438 = 1080.
int32_t readInt32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    uint32_t value = static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                     static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<int32_t>(value);
}

}  // namespace

LevelManager* LevelManager::getInstance() {
    if (!gInstance) gInstance = new LevelManager();
    return gInstance;
}

void LevelManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void LevelManager::load() {
    levelCount = 0;
    indexList.clear();
    std::vector<unsigned char> bytes;
    // This text is logged when the read succeeds but yields fewer than the 4 bytes of the count.
    std::string fault = "shorter than its count";
    // 1 MiB lists a quarter of a million levels; the game ships 1080 (4.3 KB).
    if (!eng::FileUtils::getInstance()->getBytes(INDEX_FILE, bytes, std::size_t(1) << 20, &fault) || bytes.size() < 4) {
        eng::log("%s: %s, no levels", INDEX_FILE, fault.c_str());
        return;
    }
    int32_t declared = std::max(0, readInt32(bytes, 0));
    // Integer division drops a partial last entry: 14 bytes hold (14 - 4) / 4 = 2 entries, so a
    // declared count of 3 becomes 2.
    int32_t present = static_cast<int32_t>((bytes.size() - 4) / 4);
    if (present < declared) {
        eng::log("%s: count %d but only %d entries, keeping %d levels", INDEX_FILE, declared, present, present);
    }
    levelCount = std::min(declared, present);
    indexList.setSize(levelCount);
    for (int32_t i = 0; i < levelCount; ++i) indexList.add(readInt32(bytes, 4 + 4 * static_cast<std::size_t>(i)));
}

std::unique_ptr<Level> LevelManager::getLevel(int index) const {
    if (index < 0 || index >= levelCount) return nullptr;
    auto level = std::make_unique<Level>();
    if (!level->init(index + 1)) return nullptr;
    return level;
}

bool LevelManager::setCurrentLevel(int n) {
    // Replaying the same number keeps the Level object, so pointers from getCurrentLevel() stay
    // valid; any other number destroys it, even if loading then fails.
    if (currentLevel && currentLevel->levelNumber == n) {
        currentLevel->reset();
        return true;
    }
    currentLevel.reset();
    if (n < 1 || n > levelCount) return false;
    auto level = std::make_unique<Level>();
    if (!level->init(n)) return false;
    currentLevel = std::move(level);
    return true;
}

bool LevelManager::gotoNextLevel() {
    if (!currentLevel || currentLevel->levelNumber >= levelCount) return false;
    return setCurrentLevel(currentLevel->levelNumber + 1);
}

int LevelManager::getLevelId() const { return currentLevel ? currentLevel->levelNumber : 0; }

void LevelManager::resetChallengeLevels() {
    // Read straight from the store until the player data exists to hold the type.
    resetChallengeLevels(eng::SettingsStore::getInstance()->getIntegerForKey("challengeleveltype", 0));
}

void LevelManager::resetChallengeLevels(int challengeType) {
    int wanted = challengeLevelCount(challengeType);
    for (int i = 0; i < wanted; ++i) {
        int drawn = 0;
        do {
            // Only the i slots filled in this run are searched, so numbers from an earlier draw
            // may return. Draws 412, 412, 700 store 412, then 700 in slot 1.
            drawn = Math::random(CHALLENGE_FIRST_LEVEL, CHALLENGE_LEVEL_END);
        } while (std::find(challengeLevels, challengeLevels + i, drawn) != challengeLevels + i);
        challengeLevels[i] = drawn;
    }
}
