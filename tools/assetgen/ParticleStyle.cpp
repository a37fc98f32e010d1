/*
 * Looks up the numbers of a particle style by exact name, leaving out untouched when the name is
 * unknown.
 */
#include "ParticleStyle.h"

namespace assetgen {

bool ParticleStyle::byName(const std::string& name, ParticleStyle& out) {
    ParticleStyle s;
    if (name == "burst") {
        // Values follow the field order of the struct, so moving a field there shifts every row
        // here. This one starts with duration 0.1, maxParticles 24, life 0.5.
        s = {0.1f, 24, 0.5f, 0.15f, 260, 80, 90, 180, 0, -400, 26, 4, 0};
    } else if (name == "trail") {
        s = {-1, 30, 0.35f, 0.1f, 20, 10, 270, 20, 0, 0, 22, 2, 0};
    } else if (name == "aura") {
        s = {-1, 30, 0.8f, 0.2f, 40, 15, 90, 180, 0, 0, 30, 8, 0};
    } else if (name == "shower") {
        s = {-1, 40, 2.5f, 0.5f, 120, 40, 270, 15, 0, -60, 28, 10, 0};
    } else if (name == "flame") {
        s = {-1, 40, 0.3f, 0.08f, 160, 30, 270, 12, 0, 0, 26, 6, 0};
    } else if (name == "sparkle") {
        s = {-1, 12, 1.0f, 0.3f, 15, 10, 90, 180, 0, 10, 20, 6, 0};
    } else {
        return false;
    }
    out = s;
    return true;
}

}  // namespace assetgen
