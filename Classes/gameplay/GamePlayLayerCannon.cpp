/*
 * Turns touches into shots and keeps the cannon supplied with bubbles, friend rainbow balls and
 * bonus fruits. A drag shows a hint line, its release sets the state to FLYING and passes the
 * bubble or rocket to the board, and the waiting bubble then travels into the cannon. Items change
 * slots along a half circle, and cannonReady is false during that time; the callback at the end
 * updates the slot pointers and sets it again. A release that comes too early is stored and fired
 * later by firePendingShot. The friend gauge puts a rainbow ball in the cannon when it is full,
 * and the fruit methods repeat the same load cycle with their own two pointers.
 */
#include <algorithm>
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "cache/Particle.h"
#include "cache/SoundManager.h"
#include "core/CircleTo.h"
#include "core/LevelMode.h"
#include "core/Math.h"
#include "data/AchievementManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/events/Touch.h"
#include "engine/layout/Timeline.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "gameplay/HintLine.h"
#include "level/Level.h"

namespace {
constexpr int SOUND_SHOOT = 24;
constexpr int SOUND_RAINBOW_SHOOT = 33;
constexpr int SOUND_SWAP = 25;
constexpr int SOUND_RAINBOW_SET = 32;
constexpr int FRIEND_Z_ORDER = 100;
constexpr int FRUIT_Z_ORDER = 7;
// With more moves than this the parrot loads calmly; from 5 on it is worried.
constexpr int CALM_MOVES = 5;

// Indexed by the numeric bubble colour; shootBubble reads it only for 1 up to BUBBLE_COLOR_COUNT -
// 1.
constexpr const char* TAIL_FILES[BUBBLE_COLOR_COUNT] = {
    "",
    "new/particles/bubble_tail_red.plist",
    "new/particles/bubble_tail_green.plist",
    "new/particles/bubble_tail_yellow.plist",
    "new/particles/bubble_tail_blue.plist",
    "new/particles/bubble_tail_purple.plist",
};

// All slot changes share this duration, so two bubbles that swap arrive together.
eng::FiniteTimeAction* halfCircle(const eng::Vec2& center, float degrees) {
    return CircleTo::create(GamePlayLayer::CANNON_MOVE_SECONDS, center, degrees);
}
}  // namespace

// Half a turn about this point carries an item from either slot exactly to the other. With the
// cannon at (300, 200) and the waiting slot at (200, 160) the centre is (250, 180), and (300, 200)
// lands on (200, 160).
eng::Vec2 GamePlayLayer::cannonMidpoint() const { return (cannonPos + nextBubblePos) * 0.5f; }

void GamePlayLayer::turnCannon(float angle) { cannon.setRotation(angle); }

// --- aiming ---------------------------------------------------------------------------------------

bool GamePlayLayer::showHintLine(eng::Touch* touch) {
    if (!currentBubble && !missileNode) return false;
    // The old line goes first, so each failure below leaves activeHintLine null. onTouchEnded
    // reads that as no valid aim and does not fire.
    hideHintLine();
    eng::Vec2 p = touch->getLocation();
    if (p.y < cannonPos.y + AIM_MIN_HEIGHT) return false;
    float angle = 0.0f;
    eng::Vec2 p1;
    eng::Vec2 p2;
    bool rebound = false;
    // Fills the angle, the end of the first segment, whether the path rebounds, and the second
    // point. The cannon is turned only when a path exists.
    if (!board->calcHintLinePos(p, angle, p1, rebound, p2)) return false;
    turnCannon(angle);
    HintLine* line = nullptr;
    if (missileNode) {
        line = hintLines[0];
        missileNode->setRotation(angle);
    } else {
        int color = static_cast<int>(currentBubble->getColor());
        line = hintLines[isValidBubbleColor(color) ? color : 0];
    }
    line->show(cannonPos, p1, rebound, p2);
    activeHintLine = line;
    return true;
}

void GamePlayLayer::hideHintLine() {
    if (activeHintLine) activeHintLine->hide();
    activeHintLine = nullptr;
}

bool GamePlayLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // A press on a bar or a control belongs to it, never to the cannon. A press while the
    // friend's rainbow ball is on its way is tracked: its release fires the ball once it is in.
    if (touchActive || isOnControl(touch->getLocation())) return false;
    // During the rocket tutorial only the armed rocket may be aimed.
    if (teachBooster != -1 && !(teachBooster == 0 && preparedBooster == 0)) return false;
    // Claims the cannon for one finger: further touches are refused until this one ends, and
    // firePendingShot waits as well.
    touchActive = true;
    // A new drag replaces an aim still waiting for the rainbow ball.
    hasPendingShot = false;
    if (showHintLine(touch)) {
        cannon.playBatteryActionWithType(BatteryType::TouchDown);
        aimShown = true;
    }
    // The touch is kept even when no line could be shown, so a drag that starts too low can still
    // move up into the aiming area.
    return true;
}

// aimShown remembers whether the touch-down action has been played, so the cannon reacts only when
// the aim appears or disappears and not on each movement. Leaving the aiming area puts the cannon
// and the rocket upright again.
void GamePlayLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (showHintLine(touch)) {
        if (!aimShown) cannon.playBatteryActionWithType(BatteryType::TouchDown);
        aimShown = true;
        return;
    }
    if (aimShown) {
        aimShown = false;
        cannon.playBatteryActionWithType(BatteryType::TouchUp);
        turnCannon(0.0f);
        if (missileNode) missileNode->setRotation(0.0f);
    }
    hideHintLine();
}

// The touch flags and the hint line are cleared before the state is checked, so a release during a
// pause or after the end does not leave the cannon claimed. After that the release is stored for
// later, ignored, or fired.
void GamePlayLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchActive = false;
    // Has to be read before hideHintLine clears the pointer, since it decides further down whether
    // the release may fire.
    bool lineWasActive = activeHintLine != nullptr;
    if (aimShown) {
        aimShown = false;
        cannon.playBatteryActionWithType(BatteryType::TouchUp);
    }
    hideHintLine();
    if (GameState::_isPaused || GameState::_isEnded || GameState::_state != GameState::WAITING) return;
    eng::Vec2 target = touch->getLocation();
    // An armed rocket is not stored this way: with a booster prepared and the cannon not ready,
    // the release falls through to the next check and is dropped.
    if (friendThrowing || (!cannonReady && preparedBooster == NO_BOOSTER)) {
        // The ball is still arriving: keep the aim and fire it once the cannon is loaded.
        if (target.y >= cannonPos.y + AIM_MIN_HEIGHT) {
            hasPendingShot = true;
            pendingShotTarget = target;
        }
        return;
    }
    if (!lineWasActive || !cannonReady) return;
    float angle = Math::getRotation(cannonPos, target);
    if (preparedBooster == 1 || preparedBooster == 2) return;
    if (preparedBooster == NO_BOOSTER) {
        // The state changes before the shot is made, and from then on swapping bubbles and using
        // boosters are refused.
        GameState::_state = GameState::FLYING;
        shootBubble(target);
        return;
    }
    // The rocket is reported as used here and not when it is armed, because until this point
    // cancelBooster can still take it back.
    AchievementManager::getInstance()->onUseItem(BoosterType::Missile);
    if (teachBooster == 0) teachBooster = -1;
    GameState::_state = GameState::FLYING;
    shootBoosterMissile(angle);
}

// A cancelled touch takes the full release path, so touchActive is cleared and a valid aim is
// fired.
void GamePlayLayer::onTouchCancelled(eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); }

// May be called repeatedly. A stored aim is dropped when the game is no longer waiting for a shot,
// and kept while the cannon is still loading or a finger is down.
void GamePlayLayer::firePendingShot() {
    if (!hasPendingShot) return;
    if (GameState::_isPaused || GameState::_isEnded || GameState::_state != GameState::WAITING) {
        hasPendingShot = false;
        return;
    }
    if (friendThrowing || !cannonReady || !currentBubble || touchActive) return;
    // Cleared before the path is checked, so a target that cannot be reached, or an armed booster,
    // discards the aim and it is not tried again on the next call.
    hasPendingShot = false;
    float angle = 0.0f;
    eng::Vec2 p1;
    eng::Vec2 p2;
    bool rebound = false;
    if (preparedBooster != NO_BOOSTER || !board->calcHintLinePos(pendingShotTarget, angle, p1, rebound, p2)) return;
    GameState::_state = GameState::FLYING;
    shootBubble(pendingShotTarget);
}

// --- firing ---------------------------------------------------------------------------------------

void GamePlayLayer::shootBubble(const eng::Vec2& target) {
    if (!currentBubble || !cannonReady) return;
    // The move is taken off first because the reload below looks at what is left. With 2 moves and
    // both slots full, 1 remains after this line; the waiting bubble moves in and no new one is
    // made, since the second slot needs at least 2.
    level->decRemainMove(1);
    bool rainbow = currentBubble->isRainbowBall();
    SoundManager::getInstance()->playSound(rainbow ? SOUND_RAINBOW_SHOOT : SOUND_SHOOT);
    turnCannon(Math::getRotation(cannonPos, target));
    cannon.playShoot();
    int color = static_cast<int>(currentBubble->getColor());
    if (!rainbow && color >= 1 && color < BUBBLE_COLOR_COUNT) {
        if (eng::ParticleSystem* tail = Particle::create(TAIL_FILES[color])) currentBubble->addTail(tail);
    }
    BubbleSprite* shot = currentBubble;
    // The slot must be empty before loadCannonWithBubble is called, which returns at once if a
    // bubble is loaded.
    currentBubble = nullptr;
    board->shootBubble(shot, target);
    loadCannonWithBubble();
    if (isWeaselLevel()) fox.updateStep();
}

// --- the cannon's two bubbles ---------------------------------------------------------------------

BubbleSprite* GamePlayLayer::makeCannonBubble(bool inCannon) {
    BubbleSprite* bubble = spawnManager->spawnBubbleSprite(level->getCannonBubble(), board);
    // A sprite still shown somewhere cannot be taken; the slot stays empty.
    if (!bubble || bubble->getParent()) return nullptr;
    bubble->setScale(inCannon ? board->bubbleScale * CANNON_BUBBLE_SCALE : NEXT_BUBBLE_SCALE);
    // Runs after setScale in each place here, as it adjusts the scale just given to the node; a
    // later setScale would overwrite its result.
    adjustNodeScale(bubble, Fit);
    bubble->setPosition(inCannon ? cannonPos : nextBubblePos);
    if (eng::PhysicsBody* body = bubble->getPhysicsBody()) body->setVelocity(eng::Vec2::ZERO);
    addChild(bubble, CANNON_BUBBLE_Z_ORDER);
    return bubble;
}

// Fills only empty slots and never offers more bubbles than there are moves: one move allows the
// cannon's bubble, two also the waiting one. It can therefore be called again at no cost.
void GamePlayLayer::createCannonBubbles() {
    if (GameState::_isEnded) return;
    if (!currentBubble && level->remainMove >= 1) {
        currentBubble = makeCannonBubble(true);
        if (currentBubble) cannon.setBubbleColor(currentBubble->getColor());
    }
    if (!nextBubble && level->remainMove >= 2) nextBubble = makeCannonBubble(false);
}

// Moves the waiting bubble into an empty cannon. If none is waiting, as after the last move, it
// returns without touching cannonReady.
void GamePlayLayer::loadCannonWithBubble() {
    if (currentBubble || !nextBubble) return;
    cannonReady = false;
    if (level->remainMove > CALM_MOVES) {
        tiko.doLoad();
    } else {
        tiko.doWorriedSwitch();
    }
    BubbleSprite* moving = nextBubble;
    // nextBubble keeps pointing at the moving bubble until it arrives. It is then cleared before
    // createCannonBubbles, which would otherwise find the slot taken, and cannonReady comes last
    // so that no shot meets a half-updated pair.
    moving->runAction(eng::Sequence::create(halfCircle(cannonMidpoint(), 180.0f), eng::CallFunc::create([this, moving] {
        currentBubble = moving;
        nextBubble = nullptr;
        moving->setScale(board->bubbleScale * CANNON_BUBBLE_SCALE);
        adjustNodeScale(moving, Fit);
        cannon.setBubbleColor(moving->getColor());
        createCannonBubbles();
        cannonReady = true;
    })));
}

// Exchanges the two bubbles without using a move. The pointers are swapped only on arrival, so
// until then cannonReady is what keeps a shot from taking the wrong bubble.
void GamePlayLayer::switchCannonBubbles() {
    if (!currentBubble || !nextBubble || !cannonReady || GameState::_state == GameState::FLYING) return;
    cannonReady = false;
    SoundManager::getInstance()->playSound(SOUND_SWAP);
    if (level->remainMove > CALM_MOVES) {
        tiko.doLoad();
    } else {
        tiko.doWorriedSwitch();
    }
    BubbleSprite* front = currentBubble;
    BubbleSprite* back = nextBubble;
    // Both scales are read before the movement, and each bubble later takes the other's, so it
    // gets the size of the slot it reaches. The axes are stored separately because they may
    // differ.
    eng::Vec2 frontScale(front->getScaleX(), front->getScaleY());
    eng::Vec2 backScale(back->getScaleX(), back->getScaleY());
    front->runAction(halfCircle(cannonMidpoint(), 180.0f));
    // Only this bubble carries a callback. It finishes the swap for both, which works because the
    // two arcs take equally long.
    back->runAction(eng::Sequence::create(halfCircle(cannonMidpoint(), 180.0f), eng::CallFunc::create([=, this] {
        front->setScale(backScale.x, backScale.y);
        back->setScale(frontScale.x, frontScale.y);
        currentBubble = back;
        nextBubble = front;
        cannon.setBubbleColor(back->getColor());
        cannonReady = true;
    })));
}

// Clears the cannon for a booster or a friend ball. The callback runs with currentBubble already
// null and cannonReady still false, so it can fill the cannon before a shot is possible. Without a
// loaded bubble the method returns and the callback is never called.
void GamePlayLayer::pushBackCannonBubbles(std::function<void()> then) {
    if (!currentBubble) return;
    cannonReady = false;
    BubbleSprite* moving = currentBubble;
    moving->runAction(eng::Sequence::create(halfCircle(cannonMidpoint(), 180.0f), eng::CallFunc::create([=, this] {
        // The slot holds one bubble, so the one that was waiting is given up when the pushed-back
        // bubble arrives.
        if (nextBubble) nextBubble->onDestroy();
        nextBubble = moving;
        // It waits beside the cannon now: drawn at the waiting slot's size, not the cannon's.
        moving->setScale(NEXT_BUBBLE_SCALE);
        adjustNodeScale(moving, Fit);
        currentBubble = nullptr;
        if (then) then();
        cannonReady = true;
    })));
}

void GamePlayLayer::checkCannonBubbles() {
    // With no colours left to choose from, the bubbles keep the ones they have.
    if (level->getCurrentCannonColorCount() == 0) return;
    if (currentBubble && !level->isCurrentColor(currentBubble->getColor())) {
        // Only the colour of the drawn bubble is used; the sprite and its type stay. This spares
        // the player a bubble whose colour the level no longer lists.
        currentBubble->changeColor(level->getCannonBubble().color());
        cannon.setBubbleColor(currentBubble->getColor());
    }
    if (nextBubble && !level->isCurrentColor(nextBubble->getColor())) {
        nextBubble->changeColor(level->getCannonBubble().color());
    }
}

void GamePlayLayer::removeCannonBalls() {
    if (currentBubble) currentBubble->onDestroy();
    if (nextBubble) nextBubble->onDestroy();
    currentBubble = nullptr;
    nextBubble = nullptr;
    // A swap or load still under way (the swap button is live in the won state) ends with its
    // bubbles, its completion never runs: the empty cannon is ready, or no fruit would be fired.
    cannonReady = true;
}

// --- friend gauge ---------------------------------------------------------------------------------

void GamePlayLayer::plusFriendBubble(BubbleColor) {
    // The count may go past the target and is not capped here, which is why the bar and label cap
    // it for display.
    ++friendPoints;
    refreshFriendBubble();
}

void GamePlayLayer::refreshFriendBubble() {
    int target = level->friendTarget;
    // With a target of 10, 7 points give 70 and 13 points give 100. A target of 0 or less shows a
    // full bar and avoids a division by zero.
    float percent = target > 0 ? std::min(static_cast<float>(friendPoints) / static_cast<float>(target) * 100.0f, 100.0f)
                               : 100.0f;
    if (friendBar) friendBar->setPercent(percent);
    // Points won in the turn that fills the gauge run past the target until the throw.
    if (friendLabel) friendLabel->setString(std::to_string(std::min(friendPoints, target)) + "/" + std::to_string(target));
}

void GamePlayLayer::checkFriendBubble() {
    // A level without a friend target never throws (a target of 0 would throw every turn).
    if (level->friendTarget <= 0 || friendPoints < level->friendTarget || friendThrowing) return;
    if (friendNode) friendNode->setLocalZOrder(FRIEND_Z_ORDER);
    // Stays set until finish has run. It prevents a second throw for the same points and makes
    // onTouchEnded store a release instead of firing the ordinary bubble.
    friendThrowing = true;
    auto finish = [this] {
        if (friendCharacter) friendCharacter->setVisible(false);
        // Points beyond the target are not carried over: 13 of 10 starts again at 0.
        friendPoints = 0;
        refreshFriendBubble();
        prepareFriendBubble();
        friendThrowing = false;
        ++level->stats.generated[LevelStats::GENERATED_FRIEND_RAINBOW];
    };
    // Without a character or a throw animation the ball is delivered at once, so the reward does
    // not depend on the artwork.
    if (!friendCharacter || !friendTimeline || !friendTimeline->hasAnimation("throw")) {
        finish();
        return;
    }
    friendCharacter->setVisible(true);
    friendTimeline->setAnimationEndCallFunc("throw", [this, finish] {
        friendTimeline->setAnimationEndCallFunc("throw", nullptr);
        finish();
    });
    friendTimeline->play("throw", false);
}

// Makes an already created bubble the loaded one. The slot must be empty, because the previous
// pointer is simply overwritten; callers destroy or push back the old bubble first. A null bubble
// leaves the slot as it is.
void GamePlayLayer::placeSpecialInCannon(BubbleSprite* bubble) {
    if (!bubble) return;
    bubble->setPosition(cannonPos);
    bubble->setScale(board->bubbleScale * CANNON_BUBBLE_SCALE);
    adjustNodeScale(bubble, Fit);
    addChild(bubble, SPECIAL_BUBBLE_Z_ORDER);
    currentBubble = bubble;
}

void GamePlayLayer::placeFriendRainbow() {
    SoundManager::getInstance()->playSound(SOUND_RAINBOW_SET);
    placeSpecialInCannon(spawnManager->createBubbleSpriteAlways(BubbleKind(BubbleType::FriendRainbow, BubbleColor::None), board));
}

void GamePlayLayer::prepareFriendBubble() {
    // A push-back would destroy the rainbow ball already waiting. The ordinary bubble in the
    // cannon is given up instead, and the player keeps both rainbow balls.
    if (nextBubble && nextBubble->isRainbowBall() && currentBubble && !currentBubble->isRainbowBall()) {
        currentBubble->onDestroy();
        currentBubble = nullptr;
        placeFriendRainbow();
        return;
    }
    if (!currentBubble) {
        // Nothing to push back (the cannon is empty): the rainbow goes straight in.
        placeFriendRainbow();
        return;
    }
    pushBackCannonBubbles([this] { placeFriendRainbow(); });
}

// --- bonus-time fruit cannon ----------------------------------------------------------------------

void GamePlayLayer::startBonusTime() {
    // Chosen once and used for each fruit of this run, so the cannon does not turn between shots.
    bonusAngle = Math::random(-45.0f, 45.0f);
    turnCannon(bonusAngle);
    prepareFruits();
}

// Follows the rule of createCannonBubbles: one move left allows a loaded fruit, two also a waiting
// one, and filled slots are left alone.
void GamePlayLayer::prepareFruits() {
    auto makeFruit = [this](const eng::Vec2& at) {
        BubbleFruit* fruit = spawnManager->spawnFruit(level->getCannonBubbleColor(), board);
        if (!fruit) return fruit;
        fruit->setPosition(at);
        adjustNodeScale(fruit, Fit);
        if (bubbleEffectHolder) {
            bubbleEffectHolder->addChild(fruit, FRUIT_Z_ORDER);
        } else {
            addChild(fruit, FRUIT_Z_ORDER);
        }
        return fruit;
    };
    if (!currentFruit && level->remainMove >= 1) currentFruit = makeFruit(cannonPos);
    if (!nextFruit && level->remainMove >= 2) nextFruit = makeFruit(nextBubblePos);
}

// Fires one fruit and uses one move. Starting with 3 moves, the first shot leaves 2, so the
// waiting fruit moves in and a new one is made; the second leaves 1 and adds none; the third
// leaves 0 and finds nothing to load.
void GamePlayLayer::shootFruit() {
    if (!currentFruit || !cannonReady) return;
    level->decRemainMove(1);
    cannon.playShoot();
    BubbleFruit* shot = currentFruit;
    currentFruit = nullptr;
    board->shootFruit(shot, bonusAngle);
    // After the last fruit cannonReady stays true, but currentFruit is null, so further calls do
    // nothing.
    if (!nextFruit) return;
    cannonReady = false;
    BubbleFruit* moving = nextFruit;
    // The negative angle sends the fruit round the other side from the bubbles; after half a turn
    // it still ends exactly at the cannon.
    moving->runAction(eng::Sequence::create(halfCircle(cannonMidpoint(), -180.0f), eng::CallFunc::create([this, moving] {
        currentFruit = moving;
        nextFruit = nullptr;
        prepareFruits();
        cannonReady = true;
    })));
}
