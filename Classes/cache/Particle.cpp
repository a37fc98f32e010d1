/*
 * Returns null for an empty name without asking the engine to load.
 */
#include "cache/Particle.h"

eng::ParticleSystem* Particle::create(std::string_view file) {
    return file.empty() ? nullptr : eng::ParticleSystem::create(file);
}
