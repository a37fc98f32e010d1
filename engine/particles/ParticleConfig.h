#pragma once
#include <string>
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace eng {

// How particles are placed once emitted: Free ones stay where they were born in the world,
// Relative ones stay in the emitter's parent's space (they follow the parent, not the
// emitter), Grouped ones move with the emitter itself.
enum class ParticlePositionType { Free, Relative, Grouped };

// One particle effect file (docs/asset-formats.md) with its defaults. Angles are degrees
// counter-clockwise from +x (90 is up); lengths are design units; times are seconds.
struct ParticleConfig {
    std::string texture;
    float duration = -1.0f;  // -1 emits forever
    int maxParticles = 16;
    float emissionRate = 0.0f;  // per second; 0 means maxParticles / life
    float life = 1.0f, lifeVar = 0.0f;
    float speed = 100.0f, speedVar = 0.0f;
    float angle = 90.0f, angleVar = 0.0f;
    Vec2 gravity;
    Vec2 posVar;
    float startSize = 16.0f, startSizeVar = 0.0f;
    float endSize = -1.0f, endSizeVar = 0.0f;  // -1 keeps the start size
    float startSpin = 0.0f, startSpinVar = 0.0f;
    float endSpin = 0.0f, endSpinVar = 0.0f;  // degrees, clockwise like node rotation
    Color4B startColor = Color4B::WHITE;
    Color4B endColor = Color4B::WHITE;
    ParticlePositionType positionType = ParticlePositionType::Free;

    // Fills `out` from JSON text; false with `error` naming the first bad field.
    static bool parse(const std::string& json, ParticleConfig& out, std::string& error);
    // Particles emitted per second once defaults are applied.
    float effectiveEmissionRate() const;
};

}  // namespace eng
