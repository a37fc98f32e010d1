#include "cache/Particle.h"

eng::ParticleSystem* Particle::create(const std::string& file) {
    return file.empty() ? nullptr : eng::ParticleSystem::create(file);
}
