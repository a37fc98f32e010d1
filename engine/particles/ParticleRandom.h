#pragma once
#include <cstdint>

namespace eng {

// The particle systems' own generator (PCG32), so that effects never draw from rand() and
// the game's random sequence does not depend on which effects happened to play.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 0x853C49E6748FEA9BULL) { reseed(seed); }

    void reseed(uint64_t seed) {
        _state = 0;
        next();
        _state += seed;
        next();
    }
    uint32_t next() {
        uint64_t old = _state;
        _state = old * 6364136223846793005ULL + kIncrement;
        uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rotation = uint32_t(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }
    // Uniform in [0, 1).
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float symmetric() { return unit() * 2.0f - 1.0f; }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
    uint64_t _state = 0;
};

}  // namespace eng
