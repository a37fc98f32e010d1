/*
 * Shows an animated rainbow ball with a particle glow, and on death adds a burst of particles at
 * its place. The glow is optional, so the bubble still initialises when its particles cannot be
 * created.
 */
#include "bubbles/BubbleBoosterRainbow.h"
#include "bubbles/BubbleEffects.h"
#include "cache/Particle.h"
#include "engine/particles/ParticleSystem.h"

namespace {
constexpr float TRAIL_SCALE = 2.0f;
}  // namespace

BubbleSprite* BubbleBoosterRainbow::createInstance() {
    BubbleBoosterRainbow* bubble = new BubbleBoosterRainbow();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleBoosterRainbow::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder("wucaiqiu", "stand", nullptr);
    addChild(image);
    eng::ParticleSystem* glow = Particle::create("new/particles/balltx.plist");
    if (glow) {
        glow->setScale(TRAIL_SCALE);
        // The negative order draws the glow behind the ball.
        image->addChild(glow, -1);
    }
    return true;
}

bool BubbleBoosterRainbow::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    // The burst is a separate effect placed in world coordinates, so it does not need the ball's
    // own animation.
    addParticleEffect("new/particles/wucaiqiudie.plist", getWorldPosition(), 0.0f);
    return false;
}
