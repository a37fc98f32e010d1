// Level: the running state of a play, its queries and changes, and the level events.
#include "level/Level.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include "core/Math.h"
#include "platform/FirebaseAnalyticsHelper.h"

namespace {

// Four values of at most 11 characters, three commas and the terminator need 48 bytes, so the text
// is not cut.
std::string formatItems(const int32_t (&uses)[LEVEL_ITEM_COUNT]) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", uses[0], uses[1], uses[2], uses[3]);
    return text;
}

std::string formatBoosters(const int32_t (&uses)[BOOSTER_TYPE_COUNT]) {
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d,%d", uses[0], uses[1], uses[2]);
    return text;
}

std::string formatGenerated(const int32_t (&counts)[LevelStats::GENERATED_COUNT]) {
    char text[80];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", counts[0], counts[1], counts[2], counts[3], counts[4]);
    return text;
}

}  // namespace

// Thresholds are inclusive and tested from the highest down: with 100, 200 and 300, a score of 200
// earns two stars.
int Level::getStar() const {
    if (score >= starScores[2]) return 3;
    if (score >= starScores[1]) return 2;
    if (score >= starScores[0]) return 1;
    return 0;
}

// Rewards add up over the stars earned: with 5, 10 and 20, two stars pay 15. Counts above
// STAR_COUNT pay for three, zero or less pays nothing.
int Level::getReward(int stars) const {
    int reward = 0;
    for (int i = 0; i < std::min(stars, STAR_COUNT); ++i) reward += starRewards[i];
    return reward;
}

// A colour outside the valid range counts as 0 instead of indexing past the array.
int Level::countColor(BubbleColor color) const {
    int index = static_cast<int>(color);
    return isValidBubbleColor(index) ? colorCounts[index] : 0;
}

bool Level::isCurrentColor(BubbleColor color) const { return countColor(color) > 0; }

// Counts list entries, not distinct colours, so a colour listed twice counts twice.
int Level::getCurrentCannonColorCount() const {
    int found = 0;
    for (const BubblePro& entry : cannonBubbles) {
        if (isCurrentColor(entry.color)) ++found;
    }
    return found;
}

// Takes no more than is left and returns what was taken: 5 requested with 3 remaining gives 3. The
// callback runs even when that is 0.
int Level::decRemainMove(int n) {
    // A negative request would hand moves back and count negative moves used.
    int taken = std::max(0, std::min(remainMove, n));
    remainMove -= taken;
    stats.useMove += taken;
    if (onMoveChanged) onMoveChanged(remainMove);
    return taken;
}

void Level::incRemainMove(int n) {
    if (n <= 0) return;
    remainMove += n;
    stats.addMove += n;
    if (onMoveChanged) onMoveChanged(remainMove);
}

void Level::addScore(int n) {
    score += n;
    if (onScoreChanged) onScoreChanged(score);
}

// Once the goal is reached, further targets change neither count and send no notification.
void Level::addTarget() {
    if (doneTarget >= targetCount) return;
    doneTarget += 1;
    stats.countedTargets += 1;
    if (onTargetChanged) onTargetChanged(doneTarget);
}

void Level::updateColors(const int counts[BUBBLE_COLOR_COUNT], int) {
    std::copy(counts, counts + BUBBLE_COLOR_COUNT, colorCounts);
    if (onColorsChanged) onColorsChanged();
}

void Level::set_startBooster(LevelItem item) {
    int index = static_cast<int>(item);
    if (index >= 0 && index < LEVEL_ITEM_COUNT) stats.itemUses[index] += 1;
}

void Level::set_Booster(BoosterType booster) {
    int index = static_cast<int>(booster);
    if (index >= 0 && index < BOOSTER_TYPE_COUNT) stats.boosterUses[index] += 1;
}

// Restarts the running span at t; without accumulate the elapsed span is dropped. From clockStart
// 100, t = 130 with accumulate adds 30 seconds, then t = 150 without it adds none.
void Level::set_time(GameClock::Seconds t, bool accumulate) {
    if (accumulate) playSeconds += static_cast<int32_t>(t - clockStart);
    clockStart = t;
}

void Level::initBubbleCollection() { friendTarget = Math::random(20, 30); }

void Level::initFoxGift() {
    hasFoxGift = true;
    int n = Math::random(1, 5);
    // Even draws become 3, so the number of gifts is odd.
    if (n == 2 || n == 4) n = 3;
    for (int i = 0; i < n; ++i) {
        int kind = 0;
        bool repeated = true;
        while (repeated) {
            kind = Math::random(0, 4);
            // Compares only with the slots filled in this call, so gifts from an earlier call
            // don't block a kind. The loop ends only if an unused kind remains.
            repeated = std::any_of(foxGifts, foxGifts + i, [kind](const RewardItem& gift) { return gift.kind == kind; });
        }
        // Booster kinds get a small count, the others a multiple of 100: a draw of 7 gives 700.
        int amount = kind < BOOSTER_TYPE_COUNT ? Math::random(1, 4) : Math::random(5, 25) * 100;
        foxGifts[i] = RewardItem{kind, 0, amount};
    }
    foxGiftCount = n;
}

void Level::clearCallbacks() {
    onMoveChanged = nullptr;
    onTargetChanged = nullptr;
    onScoreChanged = nullptr;
    onColorsChanged = nullptr;
}

// Gives each listed colour its percentage of the move budget, with the random term varying the
// rounding. Weight 25 of 30 moves is 7.5, stored as 7, or as 8 when the draw is 1. Unlisted
// colours stay at 0.
void Level::resetCannonQuota() {
    std::fill(cannonQuota, cannonQuota + BUBBLE_COLOR_COUNT, 0);
    for (const BubblePro& entry : cannonBubbles) {
        int index = static_cast<int>(entry.color);
        if (!isValidBubbleColor(index)) continue;
        float share = static_cast<float>(entry.weight) * 0.01f * static_cast<float>(moveCount) +
                      static_cast<float>(Math::random(2));
        cannonQuota[index] = static_cast<int32_t>(share);
    }
}

// Needs the definition loaded first, since moves and quotas derive from it. Fox gifts,
// friendTarget and isChallenge survive a reset.
void Level::reset() {
    doneTarget = 0;
    score = 0;
    remainMove = moveCount;
    // Every colour counts as present until updateColors brings the real board counts, so cannon
    // draws made before that aren't rejected as missing.
    std::fill(colorCounts, colorCounts + BUBBLE_COLOR_COUNT, 1);
    resetCannonQuota();
    // Handlers must be attached after reset, or they are lost here.
    clearCallbacks();
    std::fill(startItems, startItems + LEVEL_ITEM_COUNT, false);
    outOfMovesOffers = 0;
    stats = LevelStats();
    // Play time belongs to one play, like the statistics it is reported with.
    playSeconds = 0;
    clockStart = GameClock::now();
}

// Leaves clockStart unmoved, so a second call without set_time or reset between counts the same
// span again.
void Level::addPlaySeconds() { playSeconds += static_cast<int32_t>(GameClock::now() - clockStart); }

// Play time is added before the challenge check, so playSeconds is updated for challenges too,
// though they log no event.
void Level::Level_Up() {
    addPlaySeconds();
    if (isChallenge) return;
    FirebaseAnalyticsHelper::logLevelUp(levelNumber, playSeconds, score, stats.addMove, remainMove, stats.useMove,
                                        formatItems(stats.itemUses), formatBoosters(stats.boosterUses),
                                        formatGenerated(stats.generated));
}

void Level::Level_end() {
    addPlaySeconds();
    if (isChallenge) return;
    char targets[16];
    std::snprintf(targets, sizeof targets, "%d", stats.countedTargets);
    FirebaseAnalyticsHelper::logLevelQuit(levelNumber, playSeconds, score, stats.addMove, targets,
                                          formatItems(stats.itemUses), formatBoosters(stats.boosterUses),
                                          formatGenerated(stats.generated));
}
