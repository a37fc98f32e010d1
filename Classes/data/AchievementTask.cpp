/*
 * Converts a quest to and from its stored text, tracks its progress and looks up what its kind
 * shows. parse() reads the numbers through readFields(), checks them all and only then assigns, so
 * a rejected text changes nothing. serialize() must write the fields in the order parse() reads
 * them. The display getters go through info(), which falls back to the empty row 0 for an id
 * outside the table.
 */
#include "data/AchievementTask.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFieldCount = 5;

constexpr const char* kGiftImages[AchievementTask::GIFT_KIND_COUNT] = {
    "new/img/daoju_huojian2.png", "new/img/daoju_caiqiu.png", "new/img/daoju_shuazi1.png",
    "new/images/jinb_1.png", "new/images/dawuxian.png",
};

// Reads "%d,%d,%d,%d,%d" as sscanf would, but a number outside int (which sscanf leaves
// undefined) ends the read instead. Returns how many numbers were read.
int readFields(const std::string& text, int (&fields)[kFieldCount]) {
    const char* cursor = text.c_str();
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0) {
            // Each number must be followed directly by its comma: "3,20;5" stops here with 2 read.
            if (*cursor != ',') return i;
            ++cursor;
        }
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number.
        errno = 0;
        const long value = std::strtol(cursor, &end, 10);
        // `end` equals `cursor` when no digits were found. The int limits matter where long is
        // wider than int.
        if (end == cursor || errno == ERANGE || value < INT_MIN || value > INT_MAX) return i;
        fields[i] = static_cast<int>(value);
        cursor = end;
    }
    return kFieldCount;
}

}  // namespace

bool AchievementTask::isValidGift(int kind, int count) {
    if (kind < 0 || kind >= GIFT_KIND_COUNT || count <= 0) return false;
    return kind == GIFT_COINS ? count <= MAX_GIFT_COINS : count <= MAX_GIFT_COUNT;
}

const char* AchievementTask::getGiftImagePath(int kind) {
    return kind >= 0 && kind < GIFT_KIND_COUNT ? kGiftImages[kind] : "";
}

bool AchievementTask::parse(const std::string& text) {
    // A stored text never outgrows its 255-character buffer; a longer one is damage.
    if (text.size() >= static_cast<std::size_t>(TEXT_BUFFER_SIZE)) return false;
    int fields[kFieldCount] = {};
    if (readFields(text, fields) != kFieldCount) return false;
    // The names bind by position, so their order is the storage format.
    const auto [newId, newTarget, newProgress, newGiftKind, newGiftCount] = fields;
    if (newProgress < 0 || newTarget <= 0 || newId < 1 || newId > ACHIEVEMENT_KIND_COUNT) return false;
    if (!isValidGift(newGiftKind, newGiftCount)) return false;
    id = newId;
    target = newTarget;
    // Progress never exceeds the target; a stored text that says otherwise is read as finished.
    progress = std::min(newProgress, newTarget);
    checkpoint = progress;
    // Tells a quest already finished when read from one finished later: "3,20,25,0,1" loads as
    // progress 20 of 20 with this flag true.
    doneAtLoad = progress >= target;
    giftKind = newGiftKind;
    giftCount = newGiftCount;
    return true;
}

std::string AchievementTask::serialize() const {
    char buffer[TEXT_BUFFER_SIZE];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d,%d", id, target, progress, giftKind, giftCount);
    return buffer;
}

const AchievementInfo& AchievementTask::info() const {
    return gAchievemntInfos[id >= 0 && id <= ACHIEVEMENT_KIND_COUNT ? id : 0];
}

std::string AchievementTask::getString() const {
    char buffer[TEXT_BUFFER_SIZE];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // the format is a compiled-in table entry
    // The text acts as the format, so a literal percent sign in the table has to be doubled.
    std::snprintf(buffer, sizeof buffer, info().text, target);
#pragma GCC diagnostic pop
    return buffer;
}

const char* AchievementTask::getIconPath() const { return info().icon; }

bool AchievementTask::isImmediateQuest() const { return info().immediate; }

float AchievementTask::getDifficulty() const { return info().difficulty * static_cast<float>(target); }

void AchievementTask::advance(int amount) {
    if (!isValid() || isDone() || amount <= 0) return;
    // Added as long long, so a large amount cannot overflow int before the cap: 5 of 6 plus 3
    // gives min(8, 6) = 6.
    progress = static_cast<int>(std::min<long long>(static_cast<long long>(progress) + amount, target));
}
