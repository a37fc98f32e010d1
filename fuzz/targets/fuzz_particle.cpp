// Particle effect files.
#include <cmath>
#include <cstdlib>
#include "engine/particles/ParticleConfig.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ParticleConfig config;
    std::string error;
    if (eng::ParticleConfig::parse(fuzzText(data, size), config, error)) {
        // The emitter divides by the rate and reserves maxParticles slots up front.
        if (!std::isfinite(config.effectiveEmissionRate()) || config.maxParticles > 10000) std::abort();
    }
    return 0;
}
