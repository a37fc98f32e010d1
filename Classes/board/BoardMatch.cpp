// Matching, explosions and isolation (falling).
#include <algorithm>
#include <memory>
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleRainbow.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/BubbleStraw.h"
#include "bubbles/SpawnManager.h"
#include "core/FeverMode.h"
#include "engine/base/Log.h"
#include "level/Level.h"

namespace {
constexpr float RING_DELAY = 0.12f;  // seconds per ring of a search
constexpr int MAX_ORDER = 5;         // rings past the fifth share its order and delay
constexpr int MIN_MATCH = 3;
constexpr int MIN_MUD_CLUSTER = 5;
constexpr float BLAST_DELAY = 0.12f;
constexpr float DROP_DELAY = 0.12f;
constexpr float MISSILE_DROP_DELAY = 0.252f;
constexpr int PRAISE_NONE = 2000;  // a turn this good is cleared without a label
constexpr int PRAISE_AMAZING = 1500;
constexpr int PRAISE_GOOD = 1000;
constexpr int FEVER_COMBO = 5;
constexpr int SUPER_FEVER_COMBO = 10;

Board::BubbleFilter matchFilter(BubbleColor color) {
    return [color](BubbleSprite* bubble) {
        return !bubble->exploding && !bubble->isBoss() && bubble->getColor() == color;
    };
}

// What a bomb, a missile or a rainbow ball may take with it: the weasel never.
bool isBlastable(BubbleSprite* bubble) {
    return !bubble->exploding && bubble->isExplodable() && bubble->getType() != BubbleType::Fox;
}

std::unique_ptr<BubbleList> makeGroup(ExplosionReason reason, BubbleSprite* first) {
    auto group = std::make_unique<BubbleList>();
    group->reason = reason;
    group->add(first, 0.0f);
    return group;
}

void clearActivated(const BubbleList& group) {
    for (BubbleSprite* member : group.bubbles) member->activated = false;
}

BubbleColor getRainbowColor(BubbleSprite* bubble) {
    auto* rainbow = dynamic_cast<BubbleRainbow*>(bubble);
    return rainbow ? rainbow->takenColor : bubble->getColor();
}

// A cage next to a burst breaks without activating its bubble.
void breakStraw(BubbleOverlap* overlay) {
    if (auto* straw = dynamic_cast<BubbleStraw*>(overlay)) straw->distoryStraw();
}
}  // namespace

void Board::registerGroup(BubbleList* group) {
    group->calcScore();
    groups.add(group);
    turnTotal += group->score * group->count();
    if (onGroupRegistered) onGroupRegistered(*group);
}

void Board::getNeighborBubblesRecursive(BubbleSprite* start, BubbleList& group, const BubbleFilter& filter,
                                        int depth) {
    // The search asks about every neighbour of every member, and a whole-board component (the
    // isolation check) has a hundred and more: membership is a mark on the bubble, not a lookup.
    const uint64_t mark = newSearchMark();
    for (BubbleSprite* member : group.bubbles) member->searchMark = mark;
    claimRings(start, group, mark, filter, depth);
}

void Board::claimRings(BubbleSprite* start, BubbleList& group, uint64_t mark, const BubbleFilter& filter,
                       int depth) {
    const int ring = std::min(depth, MAX_ORDER);
    // Every direct neighbour is claimed before any of them is searched further.
    BubbleSprite* claimed[DIRECTION_COUNT];
    int claimedCount = 0;
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        int nx = 0;
        int ny = 0;
        getNeighborPos(start->cell.x, start->cell.y, d, nx, ny);
        BubbleSprite* neighbor = getBubble(nx, ny);
        if (!neighbor || neighbor->searchMark == mark || (filter && !filter(neighbor))) continue;
        neighbor->order = ring;
        group.add(neighbor, static_cast<float>(ring) * RING_DELAY);
        neighbor->searchMark = mark;
        claimed[claimedCount++] = neighbor;
    }
    for (int i = 0; i < claimedCount; ++i) claimRings(claimed[i], group, mark, filter, depth + 1);
}

void Board::startSearchGroup(ExplosionReason reason, BubbleSprite* first) {
    _searchGroup.bubbles.clear();
    _searchGroup.delays.clear();
    _searchGroup.reason = reason;
    _searchGroup.color = BubbleColor::None;
    _searchGroup.score = 0;
    _searchGroup.add(first, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Finding groups
// ---------------------------------------------------------------------------------------------

void Board::getExplosionPossibilities() {
    findMatchGroups();
    findMudClusters();
    if (groups.count == 0) checkIsolation();
    showPraise();
}

void Board::findMatchGroups() {
    List<BubbleSprite*>& starts = _searchBubbles;
    starts.clear();
    // Walked on every frame of a resolving turn: the filter is inlined, not a std::function.
    visitBubbles([&starts](BubbleSprite* bubble) {
        if (!bubble->exploding && bubble->activated) starts.add(bubble);
    });
    for (BubbleSprite* start : starts) {
        if (!start->activated || start->exploding) continue;
        if (start->isSelfExplodable()) {
            // Alone, scored as a single match; its own effect comes when it explodes.
            start->activated = false;
            registerGroup(makeGroup(ExplosionReason::Match, start).release());
            continue;
        }
        if (!start->hasColor()) {
            start->activated = false;
            continue;
        }
        // Searched in the kept group; only a match is copied out and registered.
        startSearchGroup(ExplosionReason::Match, start);
        getNeighborBubblesRecursive(start, _searchGroup, matchFilter(start->getColor()), 1);
        if (_searchGroup.count() < MIN_MATCH) {
            start->activated = false;
            continue;
        }
        _searchGroup.color = start->getColor();
        clearActivated(_searchGroup);
        registerGroup(_searchGroup.clone());
    }
}

void Board::findMudClusters() {
    List<BubbleSprite*>& muds = _searchBubbles;
    muds.clear();
    visitBubbles([&muds](BubbleSprite* bubble) {
        if (bubble->getType() == BubbleType::Mud && !bubble->exploding) muds.add(bubble);
    });
    for (BubbleSprite* mud : muds) mud->activated = false;
    // Each cluster's search marks its members with a mark newer than this one: those are the
    // muds already claimed.
    const uint64_t before = lastSearchMark;
    for (BubbleSprite* mud : muds) {
        if (mud->searchMark > before) continue;
        startSearchGroup(ExplosionReason::Match, mud);
        getNeighborBubblesRecursive(mud, _searchGroup, [](BubbleSprite* bubble) {
            return bubble->getType() == BubbleType::Mud && !bubble->exploding;
        }, 0);
        if (_searchGroup.count() < MIN_MUD_CLUSTER) continue;
        // A cluster bursts all at once.
        _searchGroup.setOrders(0);
        _searchGroup.setDelays(0.0f);
        registerGroup(_searchGroup.clone());
    }
}

void Board::showPraise() {
    if (boosterShot) return;
    if (turnTotal >= PRAISE_NONE) {
        turnTotal = 0;
    } else if (turnTotal >= PRAISE_AMAZING) {
        if (gameLayer) gameLayer->showLabelEffect("amazing");
        turnTotal = 0;
    } else if (turnTotal >= PRAISE_GOOD) {
        if (gameLayer) gameLayer->showLabelEffect("good");
        turnTotal = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Falling
// ---------------------------------------------------------------------------------------------

bool Board::isAnchor(BubbleSprite* bubble) const {
    switch (level->mode) {
    case LevelMode::RescueBirds:
    case LevelMode::RescueTopBirds:
        return bubble->cell.y == 0;
    case LevelMode::DefeatChomper:
        return bubble->getType() == BubbleType::SpiderWhite;
    case LevelMode::BeatWeasel:
        return bubble->getType() == BubbleType::Fox;
    default:
        return false;
    }
}

void Board::checkIsolation() {
    // Levels without a goal hang nothing from anything: no component ever falls. A mode
    // outside the known ones is treated the same, rather than dropping the whole field.
    if (!level) return;
    const LevelMode mode = level->mode;
    if (mode != LevelMode::RescueBirds && mode != LevelMode::RescueTopBirds && mode != LevelMode::DefeatChomper &&
        mode != LevelMode::BeatWeasel) {
        return;
    }
    // A resolving turn asks on every frame while its drops fly, mostly of a field that has not
    // changed. The answer then is the same nothing, and the ring numbers the search writes
    // (they pick a blasted bubble's pop sound) are still the ones it wrote last time: no cell
    // changed, and no other search has run since (any search takes a new mark).
    if (_quietIsolationLevel == level && _quietIsolationMode == mode && _quietIsolationRevision == _gridRevision &&
        _quietIsolationMark == lastSearchMark) {
        return;
    }
    const int groupsBefore = groups.count;
    List<BubbleSprite*>& all = _searchBubbles;
    getAllBubbles(all);
    // Each component's search marks its members with a mark newer than this one: those are the
    // bubbles already seen.
    const uint64_t before = lastSearchMark;
    for (BubbleSprite* first : all) {
        if (first->searchMark > before) continue;
        startSearchGroup(ExplosionReason::Drop, first);
        getNeighborBubblesRecursive(first, _searchGroup, {}, 1);
        bool anchored = false;
        for (BubbleSprite* member : _searchGroup.bubbles) {
            if (isAnchor(member)) {
                anchored = true;
                break;
            }
        }
        if (anchored) continue;
        BubbleList* component = _searchGroup.clone();
        clearActivated(*component);
        // Boss cells leave with their boss.
        component->remove([](BubbleSprite* bubble) { return bubble->isBossChild(); });
        if (component->count() == 0) {
            // Only cells of a boss that is not among them: nothing of its own can fall, and an
            // empty group would read as finished on every frame, so the turn would never end.
            delete component;
            continue;
        }
        component->setDelays(DROP_DELAY);
        registerGroup(component);
    }
    _quietIsolationLevel = groups.count == groupsBefore ? level : nullptr;
    _quietIsolationMode = mode;
    _quietIsolationRevision = _gridRevision;
    _quietIsolationMark = lastSearchMark;
}

// ---------------------------------------------------------------------------------------------
// Counting down and exploding
// ---------------------------------------------------------------------------------------------

bool Board::explodeBubbles() {
    if (explodeGroupsPass()) return true;
    getExplosionPossibilities();
    return explodeGroupsPass();
}

bool Board::explodeGroupsPass() {
    bool finished = false;
    // Exploding members may register new groups; they are appended and counted in this pass.
    for (int i = 0; i < groups.count;) {
        BubbleList* group = groups[i];
        explodeBubbleList(*group);
        if (group->count() > 0) {
            ++i;
            continue;
        }
        groups.removeAt(i);
        delete group;
        finished = true;
    }
    return finished;
}

void Board::explodeBubbleList(BubbleList& group) {
    bool colorLeft = false;
    for (int i = 0; i < group.count();) {
        BubbleSprite* member = group.bubbles[i];
        if (member->exploding) {
            group.removeAt(i);
            continue;
        }
        if (group.delays[i] > 0.0f) {
            ++i;
            continue;
        }
        colorLeft = colorLeft || member->hasColor();
        explodeBubbleByFunction(member, group.reason, group.score, group.color);
        // Removing the bubble from the board already took it out of every group.
        if (i < group.count() && group.bubbles[i] == member) group.removeAt(i);
    }
    if (colorLeft) updateBubbleColors();
    countCombo();
}

void Board::countCombo() {
    if (boosterShot || comboCounted) return;
    comboCounted = true;
    const int before = comboCount++;
    if (before < 1 || !gameLayer) return;
    gameLayer->showCombo(comboCount);
    if (comboCount == FEVER_COMBO) {
        gameLayer->setFever(FeverMode::Fever);
    } else if (comboCount == SUPER_FEVER_COMBO) {
        gameLayer->setFever(FeverMode::SuperFever);
    }
}

void Board::explodeBubbleByFunction(BubbleSprite* bubble, ExplosionReason reason, int score, BubbleColor color) {
    if (!bubble || bubble->exploding || bubble->isBossChild()) return;
    // Falling bubbles never set off their effects.
    if (reason != ExplosionReason::Drop) {
        switch (bubble->getType()) {
        case BubbleType::Simple:
        case BubbleType::Chameleon:
            if (reason == ExplosionReason::Match) notifyNeighbors(bubble);
            break;
        case BubbleType::Rainbow:
            if (reason != ExplosionReason::Match) break;
            // The rainbow does not explode: it turns into a plain bubble of its colour.
            replaceBubble(bubble, getRainbowColor(bubble), true);
            return;
        case BubbleType::MysteryBox:
            if (reason != ExplosionReason::Match) break;
            replaceBubble(bubble, BubbleColor::None, false);
            return;
        case BubbleType::Bomb:
        case BubbleType::BombSnail:
            registerNeighborBlast(bubble);
            break;
        case BubbleType::Missile:
            registerMissileBlast(bubble);
            break;
        case BubbleType::BoosterRainbow:
        case BubbleType::FriendRainbow:
            registerRainbowGroups(bubble);
            break;
        default:
            break;
        }
    }
    if (bubble->exploding) return;
    if (reason == ExplosionReason::Match && gameLayer) gameLayer->plusFriendBubble(bubble->getColor());
    const int type = static_cast<int>(bubble->getType());
    if (type < 1 || type > BUBBLE_TYPE_MAX) return;
    // A bubble's death returns it to its pool; a boss goes now, with its children.
    if (bubble->explode(reason, score, color)) removeBubble(bubble, !bubble->isBoss());
}

void Board::notifyNeighbors(BubbleSprite* bubble) {
    // Taken before any is told: a neighbour's reaction may change the grid. On the stack,
    // as every bubble of a match comes here.
    BubbleSprite* around[DIRECTION_COUNT];
    const int count = collectNeighbors(bubble->cell.x, bubble->cell.y, around);
    for (int i = 0; i < count; ++i) {
        BubbleSprite* neighbor = around[i];
        if (neighbor->exploding) continue;
        if (neighbor->isExplodableByNeighbor()) neighbor->onNeighborExploded(bubble->getColor());
        if (neighbor->overlay && neighbor->overlay->getType() == BubbleType::Straw) breakStraw(neighbor->overlay);
    }
}

void Board::replaceBubble(BubbleSprite* bubble, BubbleColor color, bool activate) {
    SpawnManager* spawner = spawnManager ? spawnManager : SpawnManager::getInstance();
    const IntVec2 cell = bubble->cell;
    BubbleSprite* fresh = spawner->spawnBubbleSprite(BubbleType::Simple, color, this);
    removeBubble(bubble, false);
    if (!fresh) return;
    addBubble(fresh, cell.x, cell.y);
    fresh->activated = activate;
}

void Board::registerBlast(List<BubbleSprite*>& members, ExplosionReason reason, float delay) {
    // An effect with nothing around it makes no group: an empty group would read as finished.
    if (members.count == 0) return;
    auto group = std::make_unique<BubbleList>();
    group->reason = reason;
    group->add(members, delay);
    registerGroup(group.release());
}

void Board::registerNeighborBlast(BubbleSprite* bomb) {
    List<BubbleSprite*> around;
    getNeighborBubbles(bomb, around, isBlastable);
    registerBlast(around, ExplosionReason::Blast, BLAST_DELAY);
}

void Board::registerMissileBlast(BubbleSprite* missile) {
    const int line = missile->cell.y;
    List<BubbleSprite*> cut;
    getBubblesAtCol(line, cut, isBlastable);
    registerBlast(cut, ExplosionReason::Blast, BLAST_DELAY);

    recalcLastCol();
    int firstEmpty = line + 1;
    if (line < lastCol) {
        firstEmpty = lastCol + 1;
        List<BubbleSprite*> probe;
        for (int y = line + 1; y <= lastCol; ++y) {
            probe.clear();
            if (getBubblesAtCol(y, probe) == 0) {
                firstEmpty = y;
                break;
            }
        }
    }
    // Everything between the cut line and the first empty line hangs from the cut line.
    List<BubbleSprite*> below;
    getBubbles(below, [line, firstEmpty](BubbleSprite* bubble) {
        return bubble->cell.y > line && bubble->cell.y < firstEmpty && isBlastable(bubble);
    });
    registerBlast(below, ExplosionReason::Drop, MISSILE_DROP_DELAY);
}

void Board::registerRainbowGroups(BubbleSprite* ball) {
    List<BubbleSprite*> around;
    getNeighborBubbles(ball, around, [](BubbleSprite* bubble) { return isBlastable(bubble) && !bubble->isBoss(); });
    for (BubbleSprite* neighbor : around) neighbor->activated = true;
    for (BubbleSprite* neighbor : around) {
        if (!neighbor->activated) continue;
        std::unique_ptr<BubbleList> group = makeGroup(ExplosionReason::Rainbow, neighbor);
        if (neighbor->hasColor()) {
            group->color = neighbor->getColor();
            getNeighborBubblesRecursive(neighbor, *group, matchFilter(neighbor->getColor()), 1);
        }
        clearActivated(*group);
        registerGroup(group.release());
    }
}

BubbleSprite* Board::convertBubble(BubbleSprite* bubble, BubbleKind kind) {
    SpawnManager* spawner = spawnManager ? spawnManager : SpawnManager::getInstance();
    BubbleSprite* fresh = spawner->spawnBubbleSprite(kind, this);
    if (!fresh) {
        eng::log("Board::convertBubble: no bubble of type %d", static_cast<int>(kind.type()));
        return nullptr;
    }
    const IntVec2 cell = bubble->cell;
    removeBubble(bubble, false);
    addBubble(fresh, cell.x, cell.y);
    return fresh;
}
