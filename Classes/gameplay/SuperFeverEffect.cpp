/*
 * Keeps one particle system as a child node and swaps it for another on request. Initialising
 * starts FIRST_FILE, and a file that yields no system still leaves a usable, empty node.
 */
#include "gameplay/SuperFeverEffect.h"
#include "cache/Particle.h"

SuperFeverEffect* SuperFeverEffect::create() {
    SuperFeverEffect* node = new SuperFeverEffect();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SuperFeverEffect::init() {
    if (!Node::init()) return false;
    startParticleSystem(FIRST_FILE);
    return true;
}

void SuperFeverEffect::startParticleSystem(const std::string& file) {
    if (_particles) {
        // Removal can free the old system, so the pointer is cleared too.
        _particles->removeFromParent();
        _particles = nullptr;
    }
    // The ring belongs to the cannon for the whole level: it must not remove itself.
    _particles = Particle::create(file);
    if (!_particles) return;
    _particles->setAutoRemoveOnFinish(false);
    _particles->setScale(PARTICLE_SCALE);
    addChild(_particles);
}
