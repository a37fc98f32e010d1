#pragma once
#include <string>

namespace assetgen {

// The numbers of one particle system stand-in, named by the look it gives (the colour comes
// from the manifest entry). Field meanings are those of docs/asset-formats.md.
struct ParticleStyle {
    float duration = 0.3f;  // -1 emits forever
    int maxParticles = 24;
    float life = 0.5f, lifeVar = 0.1f;
    float speed = 220, speedVar = 60;
    float angle = 90, angleVar = 180;
    float gravityX = 0, gravityY = -300;
    float startSize = 24, endSize = 4;
    int endAlpha = 0;

    // burst (one-shot explosion), trail (behind a moving node), aura (steady glow around a
    // point), shower (falling stars across the screen), flame (rocket exhaust), sparkle
    // (slow twinkle). False for an unknown name.
    static bool byName(const std::string& name, ParticleStyle& out);
};

}  // namespace assetgen
