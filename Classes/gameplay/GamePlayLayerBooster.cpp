/*
 * Arms, cancels and fires the boosters a player can use at the cannon, and adds to their stored
 * count. Arming the rocket or the rainbow ball first sends the loaded bubble back to the waiting
 * slot, and the new item is put in place only when that movement has ended. The rocket is then
 * held in missileNode and the rainbow ball in currentBubble, while the brush leaves the bubble
 * where it is and recolours it once a colour has been picked. preparedBooster marks an armed
 * rocket or an open brush and must return to NO_BOOSTER before another booster is allowed.
 */
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "cache/Particle.h"
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "gameplay/BoosterPickColorDialog.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/Level.h"

namespace {
constexpr int SOUND_ROCKET_SET = 35;
constexpr int SOUND_ROCKET_SHOOT = 36;
constexpr int SOUND_RAINBOW_SET = 32;
constexpr int MISSILE_Z_ORDER = 3;
constexpr int ROCKET_FIRE_Z_ORDER = 111;
constexpr int SOUND_POPUP = 39;
constexpr int SOUND_PAINT = 37;
constexpr int BRUSH_Z_ORDER = 8;
constexpr float BRUSH_FLIGHT_SECONDS = 0.3f;
// Indexed by the numeric bubble colour, so the order must follow BubbleColor. Slot 0 is never
// played, because onSelectColorFunc paints at once when its index is 0.
constexpr const char* BRUSH_STAND[BUBBLE_COLOR_COUNT] = {
    "", "shua_red_stand", "shua_green_stand", "shua_yellow_stand", "shua_blue_stand", "shua_purple_stand",
};
constexpr const char* BRUSH_SHOW[BUBBLE_COLOR_COUNT] = {
    "", "shua_red_show", "shua_green_show", "shua_yellow_show", "shua_blue_show", "shua_purple_show",
};
}  // namespace

// The cannonReady test also covers the time in which a booster is still being armed:
// preparedBooster is set only at the end of the push-back, but cannonReady is false from its
// start. currentBubble is required because pushBackCannonBubbles does nothing without one.
bool GamePlayLayer::canUseBooster(BoosterType) const {
    return !GameState::_isPaused && !GameState::_isEnded && GameState::_state == GameState::WAITING && cannonReady &&
           preparedBooster == NO_BOOSTER && currentBubble;
}

void GamePlayLayer::prepareBooster(BoosterType type) {
    switch (type) {
        case BoosterType::Missile:
            // Runs after the push-back, when currentBubble is already null and the old bubble
            // waits in the next slot. From here missileNode is what makes aiming possible in
            // showHintLine.
            pushBackCannonBubbles([this] {
                SoundManager::getInstance()->playSound(SOUND_ROCKET_SET);
                missileNode = eng::Node::create();
                missileNode->setPosition(cannonPos);
                if (eng::SkeletonAnimation* rocket = Spine::create("huojian")) {
                    rocket->setAnimation(0, "stand", true);
                    missileNode->addChild(rocket);
                }
                if (eng::ParticleSystem* fire = Particle::create("new/particles/rocketfire.plist")) {
                    missileNode->addChild(fire, ROCKET_FIRE_Z_ORDER);
                }
                addChild(missileNode, MISSILE_Z_ORDER);
                cannon.setRotation(0.0f);
                preparedBooster = static_cast<int>(BoosterType::Missile);
                level->set_Booster(BoosterType::Missile);
            });
            break;
        case BoosterType::RainbowBall:
            AchievementManager::getInstance()->onUseItem(BoosterType::RainbowBall);
            pushBackCannonBubbles([this] {
                SoundManager::getInstance()->playSound(SOUND_RAINBOW_SET);
                // preparedBooster is left alone here: the ball becomes currentBubble, so it is
                // aimed and fired by shootBubble like an ordinary bubble and costs a move.
                placeSpecialInCannon(spawnManager->createBubbleSpriteAlways(
                    BubbleKind(BubbleType::BoosterRainbow, BubbleColor::None), board));
                cannon.setRotation(0.0f);
                level->set_Booster(BoosterType::RainbowBall);
            });
            break;
        case BoosterType::PickColor: {
            BoosterPickColorDialog* pick = BoosterPickColorDialog::create();
            // The dialog is given the loaded bubble's colour and may refuse to open. The use is
            // reported only after this check, so a refusal costs nothing here.
            if (!pick || !pick->initWithLevel(level, currentBubble ? currentBubble->getColor() : BubbleColor::None)) {
                // No colour can be chosen: the brush is not used (preparedBooster stays 3).
                break;
            }
            AchievementManager::getInstance()->onUseItem(BoosterType::PickColor);
            level->set_Booster(BoosterType::PickColor);
            pick->show(this, POPUP_Z_ORDER);
            SoundManager::getInstance()->playEffectSound(SOUND_POPUP);
            preparedBooster = static_cast<int>(BoosterType::PickColor);
            break;
        }
    }
}

// Only the rocket can be taken back. Its push-back left the former bubble in the waiting slot and
// the cannon empty, which is exactly what loadCannonWithBubble needs to bring that bubble in
// again.
void GamePlayLayer::cancelBooster(BoosterType type) {
    if (type != BoosterType::Missile) return;
    if (missileNode) missileNode->removeFromParent();
    missileNode = nullptr;
    loadCannonWithBubble();
    preparedBooster = NO_BOOSTER;
}

// Hands the rocket node to the board and then forgets it, so that a later aim or cancel cannot
// touch a rocket in flight. Unlike shootBubble, this method takes no move off the level.
void GamePlayLayer::shootBoosterMissile(float angle) {
    if (preparedBooster != static_cast<int>(BoosterType::Missile) || !missileNode) return;
    cannon.setRotation(angle);
    missileNode->setRotation(angle);
    board->shootBoosterMissile(missileNode, angle);
    SoundManager::getInstance()->playSound(SOUND_ROCKET_SHOOT);
    missileNode = nullptr;
    preparedBooster = NO_BOOSTER;
    loadCannonWithBubble();
}

void GamePlayLayer::onSelectColorFunc(BubbleColor colour, eng::Node* brush) {
    // The brush's world position is used directly as a position in this layer, so the flight
    // starts in the right place only while layer and world coordinates agree.
    eng::Vec2 from = brush ? brush->convertToWorldSpaceAR(eng::Vec2::ZERO) : cannonPos;
    int index = isValidBubbleColor(static_cast<int>(colour)) ? static_cast<int>(colour) : 0;
    GamePlayLayer* self = this;
    // The one place where the brush takes effect, shared by the immediate and the animated path.
    // preparedBooster is released here and not earlier, so no other booster can be armed while the
    // brush is still flying or painting.
    auto paint = [self, colour](eng::SkeletonAnimation* animation) {
        if (self->currentBubble) self->currentBubble->changeColor(colour);
        self->cannon.setBubbleColor(colour);
        if (animation) animation->removeFromParent();
        self->preparedBooster = NO_BOOSTER;
    };
    eng::SkeletonAnimation* flying = Spine::create("shuazi");
    if (!flying || index == 0) {
        paint(flying);
        return;
    }
    flying->setAnimation(0, BRUSH_STAND[index], true);
    flying->setScale(board->bubbleScale);
    flying->setPosition(from);
    flying->setRotation(0.0f);
    addChild(flying, BRUSH_Z_ORDER);
    // Movement and scaling run side by side for 0.3 seconds, and only then does the painting
    // animation start at the cannon.
    flying->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(BRUSH_FLIGHT_SECONDS, cannonPos),
                           eng::ScaleTo::create(BRUSH_FLIGHT_SECONDS, 1.0f)),
        eng::CallFunc::create([self, flying, index, paint] {
            SoundManager::getInstance()->playSound(SOUND_PAINT);
            flying->setToSetupPose();
            flying->setAnimation(0, BRUSH_SHOW[index], false);
            flying->setCompleteListener([self, flying, paint](int, const std::string&) {
                flying->setCompleteListener(nullptr);
                eng::RefPtr<eng::SkeletonAnimation> held(flying);
                // Painting removes the skeleton from its parent, which is put off until its own
                // completion callback has returned. The RefPtr keeps the skeleton alive until the
                // queued function runs.
                eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([self, held, paint] {
                    // The level scene may have gone meanwhile.
                    if (GamePlayLayer::_instance != self) return;
                    paint(held.get());
                });
            });
        })));
}

// Adds one to the stored count of this booster; no button is touched here directly.
void GamePlayLayer::refreshBoosterButtonAddBooster(BoosterType type) {
    GameData::getInstance()->plusBoosterCount(type, 1, true);
}
