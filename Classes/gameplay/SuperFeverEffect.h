#pragma once
#include <string>
#include "engine/scene/Node.h"

namespace eng {
class ParticleSystem;
}

// The particle ring around the cannon in super fever, in the cannon bubble's colour.
class SuperFeverEffect : public eng::Node {
public:
    static constexpr float PARTICLE_SCALE = 1.33f;
    static constexpr const char* FIRST_FILE = "new/particles/CannonSuperFever_red.plist";

    static SuperFeverEffect* create();
    bool init() override;

    // Replaces the particle system by one made from `file`.
    void startParticleSystem(const std::string& file);
    eng::ParticleSystem* getParticleSystem() const { return _particles; }

protected:
    SuperFeverEffect() = default;

private:
    eng::ParticleSystem* _particles = nullptr;
};
