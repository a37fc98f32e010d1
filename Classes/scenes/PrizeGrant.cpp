#include "scenes/PrizeGrant.h"
#include <algorithm>
#include "core/BoosterType.h"
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kImages[PrizeGrant::KIND_COUNT] = {
    "new/img/daoju_huojian2.png", "new/img/daoju_caiqiu.png", "new/img/daoju_shuazi1.png",
    "new/images/jinb_1.png",      "new/images/dawuxian.png",
};
}  // namespace

bool PrizeGrant::grant(int kind, int amount) {
    GameData* data = GameData::getInstance();
    if (kind >= 0 && kind < KIND_COINS) {
        grantBoosters(static_cast<BoosterType>(kind), amount);
    } else if (kind == KIND_COINS) {
        data->plusCoin(amount);
    } else if (kind == KIND_UNLIMITED_MINUTES) {
        // An unlimited period whose end has already passed (the map has not caught up yet)
        // counts from now, so the prize is never shortened by the time since it ended.
        const GameClock::Seconds now = GameClock::now();
        const GameClock::Seconds from = data->isUnlimitedEnergy() ? std::max(data->getLastEnergyTime(), now) : now;
        data->setLastEnergyTime(from + static_cast<GameClock::Seconds>(amount) * 60);
        data->plusEnergy(GameData::UNLIMITED_ENERGY);
    } else {
        eng::log("PrizeGrant: unknown prize kind %d (amount %d) ignored", kind, amount);
        return false;
    }
    return true;
}

// A booster still locked would swallow the prize (its stock does not grow while locked): the
// prize unlocks it with exactly the prize as its stock.
void PrizeGrant::grantBoosters(BoosterType type, int amount) {
    GameData* data = GameData::getInstance();
    if (amount <= 0) return;
    if (data->getBoosterEnabled(type)) {
        data->plusBoosterCount(type, amount, true);
        return;
    }
    data->setBoosterEnabled(type);
    while (data->getBoosterCount(type) > amount) data->decBoosterCount(type);
    if (data->getBoosterCount(type) < amount) data->plusBoosterCount(type, amount - data->getBoosterCount(type), true);
}

const char* PrizeGrant::imageOf(int kind) { return kind >= 0 && kind < KIND_COUNT ? kImages[kind] : ""; }
