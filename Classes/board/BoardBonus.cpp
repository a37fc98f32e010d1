// Start items, thunder, the missile booster, fruits, bonus time after a win, and the cell swaps
// of the moving special bubbles.
#include <cmath>
#include <cstdlib>
#include "board/Board.h"
#include "board/BoardHost.h"
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "core/Math.h"
#include "core/PhysicsTag.h"
#include "engine/actions/Actions.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "core/GameState.h"
#include "level/Level.h"

namespace {

// Seconds the timer must reach before each bonus-time phase runs.
constexpr float BONUS_INTERVALS[] = {0.3f, 0.02f, 0.8f, 1.0f, 0.02f, 0.5f};
// Must equal the length of BONUS_INTERVALS, because updateBonusTime clamps the phase to this count
// minus one before indexing the array.
constexpr int BONUS_PHASE_COUNT = 6;
// Settle ticks (0.5 s each) after which bonus time ends even with bodies still flying.
constexpr int MAX_END_TICKS = 10;

void playEffect(SoundManager::SoundEffect effect) { SoundManager::getInstance()->playEffectSound(effect); }

// Thunder strikes the lowest 12 lines, never lines 0 and 1.
constexpr int THUNDER_MIN_LINE = 2;
constexpr int THUNDER_SHORT_BOARD = 14;
constexpr int THUNDER_LINES_ABOVE_LAST = 11;
// One bubble in seven of the struck lines bursts.
constexpr int THUNDER_SHARE = 7;
// Thunder leaves the cells this close (|dx| + |dy|) to the chomper alone.
constexpr int CHOMPER_GUARD = 2;

constexpr float MISSILE_REACH_PADDING = 37.0f;  // added to the radius
constexpr float MISSILE_SPEED = 1280.0f;        // units per second
constexpr float FRUIT_IMPULSE = 150000.0f;
constexpr float CHOMPER_HIDE_TIME = 0.3f;

const char* itemAnimation(LevelItem item) {
    switch (item) {
        case LevelItem::LongAim: return "lv";
        case LevelItem::Thunder: return "lan";
        case LevelItem::ExtraMoves: return "qin";
        default: return "";
    }
}

// Turns fractions of the visible area into a point, measured from its origin. With an area of 720
// by 1280 at origin (0, 0), (0.5, 0.4) gives (360, 512).
eng::Vec2 screenPoint(float fx, float fy) {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size size = director->getVisibleSize();
    return director->getVisibleOrigin() + eng::Vec2(size.width * fx, size.height * fy);
}

}  // namespace

// --- start items ------------------------------------------------------------------------------

void Board::applyLevelItem(LevelItem item, int amount) {
    if (item == LevelItem::VideoItem) {
        // No animation would ever end to release the turn, so the item holds nothing.
        return;
    }
    // Set before the effect starts, since playSpineEffect may run the callback at once, and a flag
    // raised afterwards would never be lowered.
    isScrolling = true;
    level->set_startBooster(item);
    playSpineEffect("dandonghua", itemAnimation(item), screenPoint(0.5f, 0.4f), [this, item, amount]() {
        isScrolling = false;
        if (item == LevelItem::ExtraMoves) {
            level->incRemainMove(amount);
        } else if (item == LevelItem::Thunder) {
            // The flag is raised again for the second animation. This has to come before the call,
            // whose own effect lowers it when it ends, or immediately if it cannot play.
            isScrolling = true;
            applyLevelItem_Thunder();
        }
    });
}

void Board::applyLevelItem_Thunder() {
    playSpineEffect("shandian2", "shandianA", screenPoint(0.5f, 0.6f), [this]() { isScrolling = false; });
    playEffect(SoundManager::ThunderBubble);
    const int lowLine = lastCol < THUNDER_SHORT_BOARD ? THUNDER_MIN_LINE : lastCol - THUNDER_LINES_ABOVE_LAST;
    List<BubbleSprite*> candidates;
    // Candidates are explodable non-enemies in the struck lines. In swing mode a bubble at offset
    // (1, 1) from the chomper has distance 2 and is spared, while (2, 1) gives 3 and may be hit.
    getBubbles(candidates, [this, lowLine](BubbleSprite* bubble) {
        if (!bubble->isExplodable() || bubble->isEnemy() || bubble->cell.y < lowLine) return false;
        if (!isSwingMode) return true;
        return std::abs(bubble->cell.x - chomperCell.x) + std::abs(bubble->cell.y - chomperCell.y) > CHOMPER_GUARD;
    });
    int struck = 0;
    List<BubbleSprite*> line;
    // The total is taken without the candidate filter, so the share is not worked out from the
    // candidates alone. A total of 40 keeps at most 40 / 7 = 5 random candidates; a total below 7
    // rounds down to 0 and strikes nothing.
    for (int y = lowLine; y <= lastCol; ++y) struck += getBubblesAtCol(y, line);
    while (candidates.count > struck / THUNDER_SHARE) candidates.removeAt(Math::random(candidates.count));
    // An empty group must not be registered: explodeGroupsPass would count it as finished.
    if (candidates.empty()) return;
    auto* group = new BubbleList(candidates.count);
    // With the Drop reason, struck bombs, missiles and rainbows do not set off their own effects.
    // The zero delay makes the members ready at the next explosion pass.
    group->reason = ExplosionReason::Drop;
    group->add(candidates, 0.0f);
    // The board's group list owns the group from here on, and explodeGroupsPass deletes it once it
    // has no members left.
    registerGroup(group);
}

// --- missile and fruits -----------------------------------------------------------------------

void Board::shootBoosterMissile(eng::Node* missile, float angle) {
    // While this is set, showPraise and countCombo return early, so a booster shot earns neither a
    // label nor a combo step.
    boosterShot = true;
    const eng::Vec2 direction = Math::getVector(angle);
    const Line path(cannonPos, cannonPos + direction);
    List<BubbleSprite*> bubbles;
    List<eng::Vec2> positions;
    getAllBubbles(bubbles);
    // Fills a list parallel to bubbles: positions[i] belongs to bubbles[i], so neither list may be
    // reordered or filtered before the loop.
    getBubbleWorldPositions(bubbles, positions);
    auto* group = new BubbleList();
    group->reason = ExplosionReason::Missile;
    for (int i = 0; i < bubbles.count; ++i) {
        BubbleSprite* bubble = bubbles[i];
        // Enemies are passed over, with Feather as the one exception; even that must be
        // explodable.
        if (!bubble->isExplodable() || (bubble->isEnemy() && bubble->getType() != BubbleType::Feather)) continue;
        float entry = 0.0f;
        float exit = 0.0f;
        if (!path.intersectWithCircle(positions[i], radius + MISSILE_REACH_PADDING, &entry, &exit)) continue;
        // The direction is a unit vector, so the parameter is the distance from the cannon.
        group->add(bubble, std::fabs(entry) / MISSILE_SPEED);
    }
    // Registering hands the group over to the board. An empty one would count as a finished
    // explosion, so it is deleted here instead.
    if (group->count() > 0) {
        registerGroup(group);
    } else {
        delete group;
    }
    if (missile) {
        // The diagonal of a 720 by 1280 area, about 1469 units, takes about 1.15 s at missile
        // speed. Bubbles burst on the same speed: one entered 640 units from the cannon has a
        // delay of 0.5 s.
        const float reach = eng::Vec2(720.0f, 1280.0f).length();
        // The turn stays held while the missile flies. The sequence releases the token before the
        // node removes itself, so an action that never finishes would keep the turn held.
        const TurnHolds::Token hold = holdTurn(TurnHolds::Kind::FlyingTarget, missile);
        missile->runAction(eng::Sequence::create(eng::MoveBy::create(reach / MISSILE_SPEED, direction * reach),
                                                 eng::CallFunc::create([this, hold]() { releaseTurn(hold); }),
                                                 eng::RemoveSelf::create()));
    }
    newTurnDone = false;
    GameState::_state = GameState::RESOLVING;
    // Cleared after registerGroup has added the missile group's score, so that score does not stay
    // in the turn total.
    turnTotal = 0;
}

void Board::shootFruit(BubbleFruit* fruit, float angle) {
    if (!fruit || !gameLayer) return;
    eng::Node* parent = fruit->getParent();
    // The world position has to be read before removeFromParent, because the conversion needs the
    // parent. A fruit without a parent has its own position used as it is.
    const eng::Vec2 position = parent ? parent->convertToWorldSpace(fruit->getPosition()) : fruit->getPosition();
    fruit->removeFromParent();
    gameLayer->addBubbleOrFruit(fruit, position, 1.0f, PhysicsTag::ShotFruit);
    // The impulse comes after addBubbleOrFruit, which is what turns the fruit into a physics body.
    if (eng::PhysicsBody* body = fruit->getPhysicsBody()) body->applyImpulse(Math::getVector(angle) * FRUIT_IMPULSE);
}

// --- bonus time -------------------------------------------------------------------------------

void Board::updateBonusTime(float dt) {
    bonusTimer += dt;
    const int phase = bonusPhase < BONUS_PHASE_COUNT ? bonusPhase : BONUS_PHASE_COUNT - 1;
    if (bonusTimer < BONUS_INTERVALS[phase]) return;
    // The timer restarts from zero and drops any excess, so a phase runs at most once per call. At
    // 60 frames per second a 0.02 s phase runs on every second frame, as one frame is only about
    // 0.017 s.
    bonusTimer = 0.0f;
    if (!level->isSuccess()) return;
    switch (phase) {
        case 0: clearBonusTop(); break;
        case 1: dropAllForBonus(); break;
        case 2:
            if (level->remainMove > 0) {
                playEffect(SoundManager::HavestTime);
                if (gameLayer) gameLayer->showLabelEffect("bonestime");
                bonusPhase = 3;
            } else {
                // The phase stays at 2 here, so with no moves left settling is polled every 0.8 s
                // instead of every 0.5 s.
                settleBonusTime();
            }
            break;
        case 3:
            bonusPhase = 4;
            if (gameLayer) gameLayer->startBonusTime();
            break;
        case 4:
            if (level->remainMove > 0) {
                // The phase repeats until the moves run out; the layer spends one move per call
                // and fires through Board::shootFruit.
                if (gameLayer) gameLayer->shootFruit();
            } else {
                bonusPhase = 5;
            }
            break;
        default: settleBonusTime(); break;
    }
}

void Board::clearBonusTop() {
    if (gameLayer) gameLayer->removeCannonBalls();
    // The phase advances at once, but dropAllForBonus does nothing until topCleared is set by one
    // of the branches below.
    bonusPhase = 1;
    List<BubbleSprite*> bubbles;
    getAllBubbles(bubbles);
    if (isSwingMode) {
        if (bubbles.empty()) {
            topCleared = true;
            return;
        }
        // Relies on getAllBubbles listing the chomper first in swing mode.
        BubbleSprite* chomper = bubbles[0];
        playEffect(SoundManager::HideSpider);
        // The move ends at y = 2 * radius in the parent's space: with radius 40 and y at -300 the
        // rise is 380, ending at 80.
        const float rise = 2.0f * radius - chomper->getPositionY();
        chomper->runAction(eng::Sequence::create(eng::MoveBy::create(CHOMPER_HIDE_TIME, eng::Vec2(0.0f, rise)),
                                                 eng::CallFunc::create([this, chomper]() {
                                                     topCleared = true;
                                                     removeBubble(chomper, false);
                                                 })));
        return;
    }
    if (bubbles.empty()) {
        topCleared = true;
        return;
    }
    // Lowered before the effect starts, because a failed effect calls back immediately; lowering
    // it afterwards would leave phase 1 waiting for good.
    topCleared = false;
    const eng::Vec2 lineZero = convertToWorldSpace(rootNode->getPosition()) - eng::Vec2(0.0f, radius);
    playSpineEffect("shan", "dian", lineZero, [this]() { topCleared = true; });
    playEffect(SoundManager::ThunderBubble);
}

void Board::dropAllForBonus() {
    if (!topCleared) return;
    List<BubbleSprite*> bubbles;
    getAllBubbles(bubbles);
    // Phase 2 begins only when a tick finds the grid empty. Bubbles that survive one drop are
    // grouped and dropped again on the next tick.
    if (bubbles.empty()) {
        doScrolling();
        bonusPhase = 2;
        return;
    }
    auto* group = new BubbleList(bubbles.count);
    group->reason = ExplosionReason::Drop;
    group->add(bubbles, 0.0f);
    registerGroup(group);
    // Run directly so that the zero-delay group is processed within this tick.
    explodeBubbles();
}

void Board::settleBonusTime() {
    // The first ten calls may wait for flying or busy bodies; the eleventh sees a count of 10 and
    // ends bonus time regardless.
    const bool waiting = bonusEndTicks++ < MAX_END_TICKS;
    if (waiting && (busyCount > 0 || flyingTargetCount > 0 || fallingBodyCount > 0)) return;
    if (GameState::_isEnded && GameState::_isBonusTime) GameState::_isBonusTime = false;
}

// --- swaps ------------------------------------------------------------------------------------

void Board::swapBubbles(BubbleSprite* a, BubbleSprite* b, bool move) {
    if (a == b) return;
    // A mover may still name a bubble the swing culled during its move: putting that one back
    // would leave a pooled bubble in the grid, burst again every frame, and the turn held.
    if (!isInItsCell(a) || !isInItsCell(b)) return;
    // Both cells are copied before the grid changes, since setBubble is what gives a bubble its
    // new cell, which placeAtCell reads later.
    const IntVec2 cellA = a->cell;
    const IntVec2 cellB = b->cell;
    setBubble(cellA.x, cellA.y, nullptr);
    setBubble(cellB.x, cellB.y, nullptr);
    setBubble(cellA.x, cellA.y, b);
    setBubble(cellB.x, cellB.y, a);
    // Without move only the grid changes, and the caller has to bring the positions in line, as
    // swapBubblesRandomly does.
    if (move) {
        placeAtCell(a);
        placeAtCell(b);
    }
}

void Board::swapBubble(BubbleSprite* bubble, int x, int y, bool move) {
    if (!isInItsCell(bubble)) return;
    // If the target is the bubble's own cell, other is the bubble itself and swapBubbles returns
    // without a change.
    if (BubbleSprite* other = getBubble(x, y)) {
        swapBubbles(bubble, other, move);
        return;
    }
    if (y == lastCol + 1) extendColumns(y);
    const IntVec2 from = bubble->cell;
    setBubble(from.x, from.y, nullptr);
    // A cell the grid cannot hold keeps the bubble where it was instead of losing it.
    if (!setBubble(x, y, bubble)) {
        setBubble(from.x, from.y, bubble);
        return;
    }
    if (move) placeAtCell(bubble);
}

void Board::swapBubblesRandomly(List<BubbleSprite*>& bubbles) {
    const int n = bubbles.count;
    // Makes n - 1 random exchanges, so a list of zero or one bubble is left alone. Picking the
    // same index twice changes nothing.
    for (int k = 0; k + 1 < n; ++k) {
        const int i = Math::random(n);
        const int j = Math::random(n);
        BubbleSprite* a = bubbles[i];
        BubbleSprite* b = bubbles[j];
        swapBubbles(a, b, false);
        const eng::Vec2 position = a->getPosition();
        a->setPosition(b->getPosition());
        b->setPosition(position);
    }
}

// The position depends on the bubble's type as well as its cell, so call this only after setBubble
// has updated the cell.
void Board::placeAtCell(BubbleSprite* bubble) {
    bubble->setPosition(getBubblePosUnderRoot(bubble->cell.x, bubble->cell.y, bubble->getType()));
}

// Runs done either when the animation completes or before this function returns, if it cannot
// start. Callers must therefore set any state that done undoes before calling.
void Board::playSpineEffect(const char* skeleton, const char* animation, const eng::Vec2& position,
                            std::function<void()> done) {
    eng::SkeletonAnimation* spine = Spine::create(skeleton);
    if (!spine || !gameLayer || !spine->setAnimation(0, animation, false)) {
        // A missing animation must not hold the turn: what waits for its end happens now.
        done();
        return;
    }
    gameLayer->addSpineEffect(position, spine, std::move(done), 0.0f, 0.0f, false);
}
