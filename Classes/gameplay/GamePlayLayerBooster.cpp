#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "cache/Particle.h"
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "engine/animation/SkeletonAnimation.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/Level.h"

namespace {
constexpr int SOUND_ROCKET_SET = 35;
constexpr int SOUND_ROCKET_SHOOT = 36;
constexpr int SOUND_RAINBOW_SET = 32;
constexpr int MISSILE_Z_ORDER = 3;
constexpr int ROCKET_FIRE_Z_ORDER = 111;
}  // namespace

bool GamePlayLayer::canUseBooster(BoosterType) const {
    return !GameState::_isPaused && !GameState::_isEnded && GameState::_state == GameState::WAITING && cannonReady &&
           preparedBooster == NO_BOOSTER && currentBubble;
}

void GamePlayLayer::prepareBooster(BoosterType type) {
    switch (type) {
        case BoosterType::Missile:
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
                placeSpecialInCannon(spawnManager->createBubbleSpriteAlways(
                    BubbleKind(BubbleType::BoosterRainbow, BubbleColor::None), board));
                cannon.setRotation(0.0f);
                level->set_Booster(BoosterType::RainbowBall);
            });
            break;
        case BoosterType::PickColor:
            // The brush's colour dialog is not built yet: the brush cannot be used.
            break;
    }
}

void GamePlayLayer::cancelBooster(BoosterType type) {
    if (type != BoosterType::Missile) return;
    if (missileNode) missileNode->removeFromParent();
    missileNode = nullptr;
    loadCannonWithBubble();
    preparedBooster = NO_BOOSTER;
}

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

void GamePlayLayer::refreshBoosterButtonAddBooster(BoosterType type) {
    GameData::getInstance()->plusBoosterCount(type, 1, true);
}
