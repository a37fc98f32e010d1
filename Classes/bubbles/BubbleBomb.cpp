/*
 * Builds a bubble that swells and bangs when it dies, and shares that death with other bubbles
 * through the static playBlast. The death hook only starts the action; the sound, the smoke and
 * the final onDestroy follow in its callback once the swelling ends.
 */
#include "bubbles/BubbleBomb.h"
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleEffects.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "cache/Particle.h"
#include "engine/particles/ParticleSystem.h"

BubbleSprite* BubbleBomb::createInstance() {
    BubbleBomb* bubble = new BubbleBomb();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

void BubbleBomb::playBlast(BubbleSprite& bomb, float bubbleScale) {
    BubbleSprite* target = &bomb;
    bomb.runAction(eng::Sequence::create(
        eng::ScaleTo::create(SWELL_TIME, SWELL_SCALE * bubbleScale), eng::CallFunc::create([target] {
            // The host and position are looked up now rather than at the start, so the smoke
            // appears where the bomb is at the bang.
            BubbleEffects::playSound("sounds/bomb.ogg");
            BoardHost* host = BubbleEffects::hostOf(target->board);
            eng::ParticleSystem* smoke = Particle::create("new/particles/bombdie.plist");
            eng::Node* parent = target->getParent();
            const eng::Vec2 at = parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
            if (host && smoke) host->addEffect(smoke, at, nullptr, 0.0f, true);
            // Comes last, because the steps above still need the bomb's board and parent.
            target->onDestroy();
        })));
}

bool BubbleBomb::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, "zhadan", &animation);
    addChild(image);
    return true;
}

bool BubbleBomb::onHit(BubbleSprite* shot, bool) { return BubbleEffects::activatingHit(*this, shot); }

bool BubbleBomb::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    // Without a board the default scale is used.
    playBlast(*this, board ? board->bubbleScale : Board::BUBBLE_SCALE);
    return true;
}
