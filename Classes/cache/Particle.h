#pragma once
#include <string_view>
#include "engine/particles/ParticleSystem.h"

// The game's particle factory.
class Particle {
public:
    // Null for an empty name or a file that cannot be loaded; otherwise a new autoreleased
    // system that removes itself when it is done.
    static eng::ParticleSystem* create(std::string_view file);
};
