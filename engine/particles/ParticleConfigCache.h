#pragma once
#include <memory>
#include <string>
#include <string_view>
#include "engine/base/NameHash.h"
#include "engine/particles/ParticleConfig.h"

namespace eng {

// Parsed effect files by name. A burst shows the same few effects on every bubble it pops; each
// file is read and parsed once per process (until FileUtils forgets its lookups) instead of
// once per effect. Each Director (which owns the cache) holds what it used, shared with the
// systems made from it.
class ParticleConfigCache {
public:
    // The config of `file`, read and parsed on its first use; null when it cannot be read or
    // parsed, with `error` saying which and why. Failures are not kept, so a file that shows up
    // later still loads.
    const ParticleConfig* load(std::string_view file, std::string& error);
    // The same config, shared: the systems made from a file hold it instead of a copy.
    std::shared_ptr<const ParticleConfig> share(std::string_view file, std::string& error);

private:
    NameMap<std::shared_ptr<const ParticleConfig>> _configs;
};

}  // namespace eng
