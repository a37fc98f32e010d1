// The board's per-frame turn machine: waiting for animations, resolving, the end test, the
// between-turn moves of the special bubbles, the start items and the per-turn reset.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleChameleon.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/BubbleTornado.h"
#include "bubbles/BubbleWaterwheel.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "core/Math.h"
#include "data/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "core/GameState.h"
#include "level/Level.h"

namespace {

// Extra moves of the win-streak reward by the streak clamped to 0..3.
constexpr int STREAK_REWARD[] = {0, 3, 4, 5};
// Last valid index of STREAK_REWARD, so the table and this limit must change together.
constexpr int MAX_STREAK = 3;
constexpr int START_ITEM_AMOUNT = 3;
constexpr int WARNING_MOVES = 5;
// The colour census looks at the nine lowest lines.
constexpr int CENSUS_LINES = 9;

// A tornado acts on the turn its state counter reaches this; it lands within this many lines
// of itself, never at either end of a line, and never within this many cells of itself or of
// another tornado's cell or target.
constexpr int TORNADO_READY_STATE = 3;
constexpr int TORNADO_REACH = 5;
constexpr int TORNADO_CLEARANCE = 2;

constexpr float SNAIL_MOVE_TIME = 0.5f;
// Weasel levels: 2, 3 or 4 bubbles are thrown per turn, at this speed.
constexpr int FOX_MIN_THROWS = 2;
constexpr int FOX_THROW_LIMIT = 5;
constexpr float FOX_THROW_SPEED = 2560.0f;
constexpr int FOX_THROW_Z_ORDER = 4;

// The snail can be the bubble itself or an overlay on a bubble of another type.
bool isSnail(const BubbleSprite* bubble) {
    return bubble->getType() == BubbleType::BombSnail ||
           (bubble->overlay && bubble->overlay->getType() == BubbleType::Snail);
}

// Columns and lines are compared separately, so the zone is a square block: a cell 2 columns and 2
// lines away is near, one 3 columns away on the same line is not.
bool isNear(const IntVec2& a, const IntVec2& b) {
    return std::abs(a.x - b.x) <= TORNADO_CLEARANCE && std::abs(a.y - b.y) <= TORNADO_CLEARANCE;
}

// One such bubble in the ring keeps the whole wheel still for the turn.
bool staysOutOfWheel(const BubbleSprite* bubble) {
    return bubble->actedThisTurn || bubble->isBoss() || bubble->isBossChild();
}

}  // namespace

// --- per-frame update -------------------------------------------------------------------------

void Board::update(float dt) {
    // A pause stops the stall clock too, so a long pause is not reported as a stalled turn.
    if (GameState::_isPaused) return;
    // The board's clock: a holder that left the scene early gives its hold back here.
    turnHolds.dropOrphans();
    // Runs before the busy test below, so a hold that does not end is still timed.
    watchForStall(dt);
    // Once the level has ended only bonus time advances; the groups and the turn states stand
    // still.
    if (GameState::_isEnded) {
        if (GameState::_isBonusTime) updateBonusTime(dt);
        return;
    }
    // A Busy hold stops the groups as well as the states. Flying targets let the groups go on and
    // are waited for in isSettled.
    if (busyCount > 0) return;
    for (BubbleList* group : groups) group->update(dt);
    if (GameState::_state == GameState::RESOLVING) {
        updateResolving();
    } else if (GameState::_state == GameState::STARTING) {
        updateStarting();
    }
}

// Adds up the time spent continuously in FLYING or RESOLVING; any other state restarts the count.
// The stalled flag is set on the first report and not cleared here, so one long stall gives one
// log line instead of one per frame.
void Board::watchForStall(float dt) {
    const bool inTurn = !GameState::_isEnded &&
                        (GameState::_state == GameState::FLYING || GameState::_state == GameState::RESOLVING);
    if (!inTurn) {
        turnTime = 0.0f;
        return;
    }
    turnTime += dt;
    if (stalled || turnTime < STALL_SECONDS) return;
    stalled = true;
    eng::log("Board: turn stalled for %.0f s: %s", STALL_SECONDS, describeTurn().c_str());
}

// The fixed part is cut at the buffer's size if it grows too long. The replay is appended to a
// string afterwards, so its length is not limited by the buffer.
std::string Board::describeTurn() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "state %d, busy %d, flying %d, falling %d, holds %d, groups %d, scrolling %d, new turn done %d, "
                  "moves %d, bubbles %d, seed %u",
                  GameState::_state, static_cast<int>(busyCount), static_cast<int>(flyingTargetCount),
                  static_cast<int>(fallingBodyCount), turnHolds.holdCount(), groups.count, isScrolling ? 1 : 0,
                  newTurnDone ? 1 : 0, level ? level->remainMove : -1, getBubbleCount(), runSeed);
    // A missing level shows as -1 moves above, so the report can be built without one.
    if (replayLog.empty()) return text;
    return std::string(text) + ", replay " + replayLog;
}

TurnHolds::Token Board::holdTurn(TurnHolds::Kind kind, eng::Node* holder) { return turnHolds.take(kind, holder); }

void Board::releaseTurn(TurnHolds::Token token) { turnHolds.release(token); }

// Calling this advances the board, so it belongs once in a frame's step and cannot serve as a
// plain query.
bool Board::isSettled() {
    // explodeBubbles runs first for its side effects: it is the step that empties the groups.
    const bool finished = explodeBubbles();
    return !finished && groups.empty() && flyingTargetCount <= 0 && !isScrolling;
}

// Scrolling is started only on a settled board, and the groups are tested again after it. The end
// test comes last, so a win or a defeat is judged on the final grid of the shot.
bool Board::settleAndCheckEnd() {
    if (!isSettled()) return false;
    doScrolling();
    if (!groups.empty()) return false;
    return !checkGameEnd();
}

// A turn ends in two passes. The first starts the between-turn moves and returns; their Busy holds
// keep update from coming back here until they finish. The second pass settles whatever the moves
// caused, then resets the turn and hands control back to the player.
void Board::updateResolving() {
    if (!settleAndCheckEnd()) return;
    if (!newTurnDone) {
        onBeforeNewTurn();
        newTurnDone = true;
        return;
    }
    // Must come before resetForNewTurn, which clears boosterShot; a booster shot leaves the move
    // count alone as far as this warning goes, so it does not repeat it.
    if (!boosterShot && level->remainMove == WARNING_MOVES) warnFewMovesLeft();
    resetForNewTurn();
    if (gameLayer) gameLayer->checkFriendBubble();
    GameState::_state = GameState::WAITING;
}

void Board::warnFewMovesLeft() {
    SoundManager::getInstance()->playEffectSound(SoundManager::FiveBubblesLeft);
    if (!gameLayer) return;
    gameLayer->showLabelEffect("bubblesleft");
    gameLayer->doWorriedSpine();
    // The flag is cleared on use, so a later warning does not bring the hero again.
    if (heroAvailable) {
        heroAvailable = false;
        gameLayer->showHeroPig();
    }
}

// Runs the same settling step as a normal turn, so whatever a start item sets off is resolved
// before the next item is applied.
void Board::updateStarting() {
    if (!settleAndCheckEnd()) return;
    // One item per frame, in LevelItem order; each holds isScrolling until its animation ends.
    while (startItemIndex < LEVEL_ITEM_COUNT) {
        // The index moves on before the item is applied, so a later frame continues after it.
        const int index = startItemIndex++;
        if (level->startItems[index]) {
            level->startItems[index] = false;
            applyLevelItem(static_cast<LevelItem>(index), START_ITEM_AMOUNT);
            return;
        }
    }
    // Reached only on a pass that finds no item left, and the state change makes it the last such
    // pass.
    applyWinStreakReward();
    GameState::_state = GameState::WAITING;
}

// The clamped streak is stored even when no reward is due. A streak of 5 is stored as 3 and gives
// 5 moves; a streak of 0 or less is stored as 0 and gives none.
void Board::applyWinStreakReward() {
    GameData* data = GameData::getInstance();
    const int streak = data->getCurWinStreak();
    const int clamped = std::clamp(streak, 0, MAX_STREAK);
    data->setCurWinStreak(clamped);
    if (!level->isChallenge && streak > 0 && data->isWinStreakPeriodNow()) {
        applyLevelItem(LevelItem::ExtraMoves, STREAK_REWARD[clamped]);
    }
}

// --- end of level -----------------------------------------------------------------------------

bool Board::checkGameEnd() {
    // The chomper alone remains: it counts as defeated.
    if (isSwingMode && getBubbleCount() == 1) level->addTarget();
    // The win is tested before the moves, so clearing the level with the last move counts as won.
    const bool won = level->isSuccess();
    if (!won && level->remainMove > 0) return false;
    if (won) {
        GameState::_state = GameState::WON;
        GameState::_isEnded = true;
        // Guards the one-time setup: a second win report must not restart the bonus phase or call
        // Level_Up again.
        if (!GameState::_isBonusTime) {
            GameState::_isBonusTime = true;
            bonusPhase = 0;
            bonusTimer = 0.0f;
            level->Level_Up();
        }
        if (gameLayer) gameLayer->tikoDoVictory();
        return true;
    }
    // Defeat also returns true, which keeps settleAndCheckEnd from letting the caller open another
    // turn.
    if (gameLayer) gameLayer->onGameFailed();
    return true;
}

// --- new turn ---------------------------------------------------------------------------------

void Board::resetForNewTurn() {
    updateBubbleColors();
    // Only flags change: the grid can be walked as it stands.
    visitBubbles([](BubbleSprite* bubble) { bubble->actedThisTurn = false; });
    // A shot that counted towards the combo keeps it and only clears its mark; one that did not
    // resets the combo and ends the fever. A booster shot changes neither.
    if (!boosterShot) {
        if (comboCounted) {
            comboCounted = false;
        } else {
            comboCount = 0;
            if (gameLayer) gameLayer->setFever(FeverMode::None);
        }
    }
    boosterShot = false;
}

void Board::updateBubbleColors() {
    int counts[BUBBLE_COLOR_COUNT] = {};
    const int top = std::max(0, lastCol - (CENSUS_LINES - 1));
    for (int y = lastCol; y >= top; --y) {
        for (int x = 0; x < getCellCount(y); ++x) {
            const BubbleSprite* bubble = getBubble(x, y);
            if (!bubble) continue;
            const int color = static_cast<int>(bubble->getColor());
            // Bubbles without a regular colour are skipped, since their value would index outside
            // counts.
            if (isValidBubbleColor(color)) ++counts[color];
        }
    }
    level->updateColors(counts, 0);
}

// --- between-turn moves -----------------------------------------------------------------------

void Board::onBeforeNewTurn() {
    // The order of the steps below sets priority: tornados, waterwheels and snails mark what they
    // move in actedThisTurn, and later movers leave marked bubbles alone. The marks last until
    // resetForNewTurn.
    visitBubbles([](BubbleSprite* bubble) { bubble->activated = false; });
    changeChameleons();
    moveTornados();
    rotateWaterwheels();
    moveSnails();
    if (level->mode == LevelMode::BeatWeasel && gameLayer && gameLayer->foxIsAngry()) throwFoxBubbles();
}

void Board::changeChameleons() {
    // _movers is a scratch list refilled by each of these steps, so one step must finish with it
    // before the next begins.
    List<BubbleSprite*>& chameleons = _movers;
    chameleons.clear();
    getBubbles2(chameleons, [](BubbleType type) { return type == BubbleType::Chameleon; });
    for (BubbleSprite* bubble : chameleons) {
        if (auto* chameleon = dynamic_cast<BubbleChameleon*>(bubble)) chameleon->changeColor();
    }
}

void Board::moveTornados() {
    List<BubbleSprite*>& tornados = _movers;
    tornados.clear();
    getBubbles2(tornados, [](BubbleType type) { return type == BubbleType::Tornado; });
    // Marked before any of them moves, so that no tornado picks up another as cargo.
    for (BubbleSprite* tornado : tornados) tornado->actedThisTurn = true;
    List<IntVec2>& keepAway = _keptAway;
    keepAway.clear();
    const int topLine = getTopVisibleLine();
    for (BubbleSprite* bubble : tornados) {
        auto* tornado = dynamic_cast<BubbleTornado*>(bubble);
        // A tornado above the visible lines does not charge, but its cell still keeps the others'
        // targets away.
        if (!tornado || tornado->cell.y < topLine) {
            keepAway.add(bubble->cell);
            continue;
        }
        tornado->updateState();
        if (tornado->stateCounter != TORNADO_READY_STATE) {
            keepAway.add(tornado->cell);
            continue;
        }
        List<BubbleSprite*>& carried = _moved;
        carried.clear();
        getNeighborBubbles(tornado, carried, [](BubbleSprite* neighbour) {
            return !neighbour->actedThisTurn && !neighbour->isBoss() && !neighbour->isBossChild();
        });
        if (carried.empty()) {
            // Nothing to carry: it stays charged and acts on the first turn it has neighbours
            // (counting on past ready would never bring it back to ready).
            tornado->stateCounter = TORNADO_READY_STATE - 1;
            continue;
        }
        // Claimed at once, so a second tornado next to the same bubbles cannot carry them too.
        for (BubbleSprite* neighbour : carried) neighbour->actedThisTurn = true;
        List<IntVec2>& targets = _freeCells;
        targets.clear();
        getTornadoTargets(tornado, keepAway, targets);
        // With no free cell in reach the tornado's target is its own cell.
        const IntVec2 target = targets.empty() ? tornado->cell : targets[Math::random(targets.count)];
        // Tornados handled later in this loop must not land near this target.
        keepAway.add(target);
        // Held by the tornado: culled by the swing mid-move, its hold ends with it.
        auto hold = std::make_shared<TurnHolds::Token>(0);
        // The token lives in a shared pointer because the first callback writes it and the second
        // reads it, both possibly after this loop is over. If no hold was taken it is still 0, and
        // releasing that does nothing.
        tornado->runAndGo(
            carried, target, [this, tornado, hold]() { *hold = holdTurn(TurnHolds::Kind::Busy, tornado); },
            [this, hold]() { releaseTurn(*hold); });
    }
}

void Board::getTornadoTargets(const BubbleSprite* tornado, const List<IntVec2>& keepAway,
                              List<IntVec2>& out) const {
    const IntVec2 home = tornado->cell;
    const int last = std::min(home.y + TORNADO_REACH, lastCol);
    for (int y = std::max(0, home.y - TORNADO_REACH); y <= last; ++y) {
        for (int x = 1; x < getCellCount(y) - 1; ++x) {
            // A target needs a neighbouring bubble, so the tornado does not come down detached
            // from the others.
            if (!hasBubble(x, y) && hasNeighborBubble(x, y)) out.add(IntVec2(x, y));
        }
    }
    // First the cells near the tornado, then those near each kept-away cell.
    auto removeNear = [&out](const IntVec2& centre) {
        // Walks backwards so that removing an entry does not shift one still to be tested.
        for (int i = out.count - 1; i >= 0; --i) {
            if (isNear(out[i], centre)) out.removeAt(i);
        }
    };
    removeNear(home);
    for (const IntVec2& cell : keepAway) removeNear(cell);
}

void Board::rotateWaterwheels() {
    List<BubbleSprite*>& wheels = _movers;
    wheels.clear();
    getBubbles2(wheels, [](BubbleType type) { return type == BubbleType::Waterwheel; });
    // Marking every wheel first also means that two adjacent wheels block each other, since a
    // marked bubble in the ring stops the rotation.
    for (BubbleSprite* wheel : wheels) wheel->actedThisTurn = true;
    for (BubbleSprite* wheel : wheels) {
        List<BubbleSprite*>& ring = _moved;
        ring.clear();
        bool occupied = false;
        bool blocked = false;
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            int x = 0;
            int y = 0;
            getNeighborPos(wheel, d, x, y);
            BubbleSprite* bubble = getBubble(x, y);
            // Empty cells are added as null, so the position in the ring stays equal to the
            // direction.
            ring.add(bubble);
            if (!bubble) continue;
            occupied = true;
            blocked = blocked || staysOutOfWheel(bubble);
        }
        auto* waterwheel = dynamic_cast<BubbleWaterwheel*>(wheel);
        if (!occupied || blocked || !waterwheel) continue;
        for (BubbleSprite* bubble : ring) {
            // A second wheel sharing one of these bubbles now finds its ring blocked, and the
            // snails leave them alone.
            if (bubble) bubble->actedThisTurn = true;
        }
        auto hold = std::make_shared<TurnHolds::Token>(0);
        waterwheel->rotate(
            ring, [this, waterwheel, hold]() { *hold = holdTurn(TurnHolds::Kind::Busy, waterwheel); },
            [this, hold]() { releaseTurn(*hold); });
    }
}

void Board::moveSnails() {
    List<BubbleSprite*>& snails = _movers;
    snails.clear();
    // A snail already carried by a tornado or turned by a wheel sits out this turn.
    getBubbles(snails, [](BubbleSprite* bubble) {
        return !bubble->exploding && !bubble->actedThisTurn && isSnail(bubble);
    });
    // All snails are marked before the first picks a partner, so two snails do not swap with each
    // other.
    for (BubbleSprite* snail : snails) snail->actedThisTurn = true;
    for (BubbleSprite* snail : snails) {
        List<BubbleSprite*>& neighbours = _moved;
        neighbours.clear();
        getNeighborBubbles(snail, neighbours, [](BubbleSprite* bubble) {
            return !bubble->exploding && !bubble->actedThisTurn && bubble->isMovable() && !bubble->isBoss();
        });
        if (neighbours.empty()) continue;
        BubbleSprite* picked = neighbours[Math::random(neighbours.count)];
        // Keeps the next snail from choosing the same partner while this swap is running.
        picked->actedThisTurn = true;
        swapSnail(snail, picked);
    }
}

void Board::swapSnail(BubbleSprite* snail, BubbleSprite* picked) {
    // In chomper levels either bubble may be culled during the move, which stops its actions:
    // the survivor goes back to its own cell (swapping would put the culled one back on the
    // grid).
    auto moveHome = [this](BubbleSprite* bubble, BubbleSprite* partner) {
        return eng::CallFunc::create([this, bubble, partner]() {
            if (!isInItsCell(partner)) placeAtCell(bubble);
        });
    };
    // Taken before either action starts, so each bubble heads for the place where the other stood.
    const eng::Vec2 snailPosition = snail->getPosition();
    picked->runAction(
        eng::Sequence::create(eng::MoveTo::create(SNAIL_MOVE_TIME, snailPosition), moveHome(picked, snail)));
    snail->runAction(eng::Sequence::create(eng::MoveTo::create(SNAIL_MOVE_TIME, picked->getPosition()),
                                           eng::CallFunc::create([this, snail, picked]() {
                                               // Only the snail's sequence swaps, so the exchange
                                               // is made once, and only if the partner is still on
                                               // the grid.
                                               if (isInItsCell(picked)) swapBubbles(snail, picked, true);
                                           }),
                                           moveHome(snail, picked)));
    // This hold has no holder and is timed by the board, so it ends on time even if one of the two
    // bubbles is culled.
    releaseTurnAfter(holdTurn(), eng::DelayTime::create(SNAIL_MOVE_TIME));
}

void Board::releaseTurnAfter(TurnHolds::Token token, eng::FiniteTimeAction* wait) {
    runAction(eng::Sequence::create(wait, eng::CallFunc::create([this, token]() { releaseTurn(token); })));
}

// The cell is compared with the pointer itself, because a culled bubble may still carry the
// coordinates of a cell that is now empty or taken by another.
bool Board::isInItsCell(const BubbleSprite* bubble) const {
    return !bubble->returned && getBubble(bubble->cell.x, bubble->cell.y) == bubble;
}

void Board::throwFoxBubbles() {
    // Refreshed first, because the search below starts from the lowest line.
    recalcLastCol();
    int from = 0;
    for (int y = lastCol - 1; y > 0; --y) {
        if (!lineHasBubble(y)) {
            from = y;
            break;
        }
    }
    List<IntVec2>& cells = _freeCells;
    cells.clear();
    for (int y = from; y <= lastCol; ++y) {
        for (int x = 0; x < getCellCount(y); ++x) {
            if (!hasBubble(x, y) && hasNeighborBubble(x, y)) cells.add(IntVec2(x, y));
        }
    }
    // The upper limit is exclusive. Random cells are then dropped until that many remain; if fewer
    // were found, each gets a throw.
    const int throws = Math::random(FOX_MIN_THROWS, FOX_THROW_LIMIT);
    while (cells.count > throws) cells.removeAt(Math::random(cells.count));
    for (const IntVec2& cell : cells) throwFoxBubble(cell);
    if (gameLayer) gameLayer->foxDoLaugh();
}

void Board::throwFoxBubble(const IntVec2& cell) {
    // Captures the cell by value, since it normally runs after this method has returned.
    auto land = [this, cell]() {
        // A tornado may land in the cell during the flight; storing over it would drop it from
        // the grid while its sprite stays on screen, so the throw is lost instead.
        if (hasBubble(cell.x, cell.y)) return;
        // The bubble is chosen on landing, so a lost throw does not ask for one.
        BubbleSprite* bubble = spawnManager ? spawnManager->spawnBubbleSprite(level->getCannonBubble(), this) : nullptr;
        if (bubble) addBubble(bubble, cell.x, cell.y);
    };
    eng::Sprite* ball = eng::Sprite::createWithSpriteFrameName("bubbles/foxbubble.png");
    // The width test also protects the division in the scale below.
    if (!ball || ball->getContentSize().width <= 0.0f) {
        // Without its picture the throw still lands, at once.
        land();
        return;
    }
    // Fits the picture to a bubble's diameter: with radius 40 and a picture 100 wide the scale is
    // 0.8.
    ball->setScale(2.0f * radius / ball->getContentSize().width);
    // Needs a game layer; onBeforeNewTurn checks for one before any throw.
    const eng::Vec2 start = convertToNodeSpace(gameLayer->getFoxThrowPoint());
    const eng::Vec2 target = getBubblePos(cell.x, cell.y, BubbleType::Simple);
    ball->setPosition(start);
    addChild(ball, FOX_THROW_Z_ORDER);
    // Taken after addChild, because a holder without a parent counts as gone and would lose its
    // hold on the next frame.
    const TurnHolds::Token hold = holdTurn(TurnHolds::Kind::Busy, ball);
    // The flight time follows the distance: 1280 units take 0.5 s. The ball lands before the hold
    // is released, so the turn does not resume with the cell still empty.
    ball->runAction(eng::Sequence::create(eng::MoveTo::create(start.distance(target) / FOX_THROW_SPEED, target),
                                          eng::CallFunc::create([this, land, hold]() {
                                              land();
                                              releaseTurn(hold);
                                          }),
                                          eng::RemoveSelf::create()));
}
