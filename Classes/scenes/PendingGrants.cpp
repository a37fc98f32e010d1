#include "scenes/PendingGrants.h"
#include <map>
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

struct Grant {
    PendingGrants::Kind kind;
    int amount;
};

const char* storeKey(PendingGrants::Kind kind) {
    return kind == PendingGrants::JEWELS ? "pendingjewels" : "pendinglives";
}

// More than any run can owe (every pack bought many times over): a stored value beyond this
// is damage, not a debt.
int believableLimit(PendingGrants::Kind kind) { return kind == PendingGrants::JEWELS ? 100000 : 1000; }

std::map<int, Grant>& grants() {
    static std::map<int, Grant> open;
    return open;
}

int& nextId() {
    static int id = 1;
    return id;
}

void store(PendingGrants::Kind kind, int amount) {
    eng::SettingsStore::getInstance()->setIntegerForKey(storeKey(kind), amount > 0 ? amount : 0);
}

void pay(PendingGrants::Kind kind, int amount) {
    GameData* data = GameData::getInstance();
    if (kind == PendingGrants::JEWELS) {
        data->plusJewel(amount);
        return;
    }
    data->plusEnergy(amount);
    data->setLastEnergyTime(GameClock::now());
}

// The record and the goods land in one transaction: a run killed in between neither loses a
// paid grant nor pays it twice at the next start.
void handOver(PendingGrants::Kind kind, int amount) {
    const eng::SettingsStore::Transaction both(eng::SettingsStore::getInstance());
    store(kind, PendingGrants::storedAmount(kind) - amount);
    pay(kind, amount);
}

// What this run's open grants account for of the stored total.
int openAmount(PendingGrants::Kind kind) {
    int sum = 0;
    for (const auto& [id, grant] : grants()) {
        if (grant.kind == kind) sum += grant.amount;
    }
    return sum;
}

}  // namespace

int PendingGrants::add(Kind kind, int amount) {
    if (amount <= 0) return 0;
    const int id = nextId()++;
    grants()[id] = Grant{kind, amount};
    store(kind, storedAmount(kind) + amount);
    return id;
}

bool PendingGrants::settle(int id) {
    auto found = grants().find(id);
    if (found == grants().end()) return false;
    const Grant grant = found->second;
    grants().erase(found);
    handOver(grant.kind, grant.amount);
    return true;
}

void PendingGrants::settleStored() {
    for (Kind kind : {JEWELS, LIVES}) {
        const int stored = storedAmount(kind);
        if (stored < 0 || stored > believableLimit(kind)) {
            eng::log("PendingGrants: stored %s %d is not believable, dropped", storeKey(kind), stored);
            store(kind, openAmount(kind));
            continue;
        }
        const int orphaned = storedAmount(kind) - openAmount(kind);
        if (orphaned <= 0) continue;
        eng::log("PendingGrants: %d %s left by an earlier run handed over", orphaned, storeKey(kind));
        handOver(kind, orphaned);
    }
}

bool PendingGrants::isPending(int id) { return grants().count(id) != 0; }

int PendingGrants::storedAmount(Kind kind) {
    return eng::SettingsStore::getInstance()->getIntegerForKey(storeKey(kind), 0);
}

void PendingGrants::reset() {
    grants().clear();
    nextId() = 1;
}
