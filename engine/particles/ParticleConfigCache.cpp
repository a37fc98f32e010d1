#include "engine/particles/ParticleConfigCache.h"
#include "engine/files/FileUtils.h"
#include "engine/files/LookupBoundCache.h"

namespace eng {

namespace {

// What every Director of the process parsed, by name, until FileUtils forgets its lookups (new
// search paths, a file written through it, another instance): until then a name resolves to
// the same file, so the next level run's Director takes its effects from here unread.
NameMap<std::shared_ptr<const ParticleConfig>>& processConfigs() {
    static LookupBoundCache<NameMap<std::shared_ptr<const ParticleConfig>>> parsed;
    return parsed.get();
}

}  // namespace

const ParticleConfig* ParticleConfigCache::load(std::string_view file, std::string& error) {
    return share(file, error).get();
}

std::shared_ptr<const ParticleConfig> ParticleConfigCache::share(std::string_view file, std::string& error) {
    auto known = _configs.find(file);
    if (known != _configs.end()) return known->second;
    NameMap<std::shared_ptr<const ParticleConfig>>& shared = processConfigs();
    auto parsedBefore = shared.find(file);
    if (parsedBefore != shared.end()) return _configs.emplace(file, parsedBefore->second).first->second;
    const std::string name(file);
    std::string text, fault;
    // Effects are a few kilobytes; the parser refuses anything above a megabyte anyway.
    if (!FileUtils::getInstance()->getContents(name, text, std::size_t(2) << 20, &fault)) {
        error = "cannot read \"" + name + "\" (" + fault + ")";
        return nullptr;
    }
    auto config = std::make_shared<ParticleConfig>();
    std::string reason;
    if (!ParticleConfig::parse(text, *config, reason)) {
        error = "\"" + name + "\": " + reason;
        return nullptr;
    }
    shared.emplace(name, config);
    return _configs.emplace(name, std::move(config)).first->second;
}

}  // namespace eng
