// Level: the colour draws for the cannon and for map bubbles written without a colour.
#include <numeric>
#include "core/Math.h"
#include "engine/base/Log.h"
#include "level/Level.h"

namespace {

// Shared by every level for the whole run of the program.
int gRotationOffset = 0;
BubbleColor gOlderCannonColor = BubbleColor::None;
BubbleColor gNewestCannonColor = BubbleColor::None;

constexpr int FIRST_COLOR = static_cast<int>(BubbleColor::Red);
constexpr int LAST_COLOR = static_cast<int>(BubbleColor::Purple);

}  // namespace

void Level::resetDrawState() {
    gRotationOffset = 0;
    gOlderCannonColor = BubbleColor::None;
    gNewestCannonColor = BubbleColor::None;
}

int Level::presentColorCount() const {
    int present = 0;
    for (int color = FIRST_COLOR; color <= LAST_COLOR; ++color) {
        if (colorCounts[color] > 0) ++present;
    }
    return present;
}

BubbleColor Level::getCannonBubbleColor() {
    int r = Math::random(0, 100);
    int length = cannonBubbles.count;
    if (length == 0) return BubbleColor::None;
    // The offset is shared with levels whose lists were longer, so it may start past the end.
    int first = gRotationOffset % length;
    BubbleColor color = cannonBubbles[0].color;
    for (int i = 0; i < length; ++i) {
        const BubblePro& entry = cannonBubbles[(first + i) % length];
        r -= entry.weight;
        if (r < 0) {
            color = entry.color;
            break;
        }
    }
    gRotationOffset = gRotationOffset + 1 >= length ? 0 : gRotationOffset + 1;
    return color;
}

bool Level::cannonColorQualifies(BubbleColor color, int present) {
    if (present > 0 && countColor(color) < 1) return false;
    // Never three of one colour in a row while two colours remain.
    if (present >= 2 && gOlderCannonColor == gNewestCannonColor && color == gNewestCannonColor) return false;
    if (std::accumulate(cannonQuota, cannonQuota + BUBBLE_COLOR_COUNT, 0) < 1) return true;
    int open = 0;
    for (int i = 0; i < BUBBLE_COLOR_COUNT; ++i) {
        if (cannonQuota[i] >= 1 && colorCounts[i] > 0) ++open;
    }
    if (open <= 1) return true;
    int index = static_cast<int>(color);
    if (!isValidBubbleColor(index) || cannonQuota[index] < 1) return false;
    cannonQuota[index] -= 1;
    return true;
}

// When no draw qualifies (a cannon list without any colour left on the board, or an empty
// list), the game stays playable with a colour the board still holds.
BubbleColor Level::cannonFallbackColor() const {
    for (int color = FIRST_COLOR; color <= LAST_COLOR; ++color) {
        if (colorCounts[color] > 0) return static_cast<BubbleColor>(color);
    }
    return cannonBubbles.count > 0 ? cannonBubbles[0].color : BubbleColor::Red;
}

BubbleKind Level::getCannonBubble() {
    int present = presentColorCount();
    BubbleColor color = BubbleColor::None;
    bool accepted = false;
    for (int draw = 0; draw < MAX_COLOR_DRAWS && !accepted; ++draw) {
        color = getCannonBubbleColor();
        accepted = cannonColorQualifies(color, present);
    }
    if (!accepted) {
        color = cannonFallbackColor();
        eng::log("level %d: no cannon colour qualified in %d draws, dealing colour %d", levelNumber,
                 MAX_COLOR_DRAWS, static_cast<int>(color));
    }
    gOlderCannonColor = gNewestCannonColor;
    gNewestCannonColor = color;
    return BubbleKind(BubbleType::Simple, color);
}

BubbleColor Level::getRandomColor() {
    int r = Math::random(0, 100);
    // A level without random colours still needs a colour for its open bubbles.
    if (randomBubbles.count == 0) return static_cast<BubbleColor>(Math::random(FIRST_COLOR, LAST_COLOR + 1));
    for (const BubblePro& entry : randomBubbles) {
        r -= entry.weight;
        if (r < 0) return entry.color;
    }
    return randomBubbles[0].color;
}

BubbleColor Level::getRandomColor(BubbleColor except) {
    for (int draw = 0; draw < MAX_COLOR_DRAWS; ++draw) {
        BubbleColor color = getRandomColor();
        if (color != except) return color;
    }
    // A random list made only of `except`: take the first other colour.
    BubbleColor fallback = except == BubbleColor::Red ? BubbleColor::Green : BubbleColor::Red;
    eng::log("level %d: no random colour other than %d in %d draws, using %d", levelNumber,
             static_cast<int>(except), MAX_COLOR_DRAWS, static_cast<int>(fallback));
    return fallback;
}
