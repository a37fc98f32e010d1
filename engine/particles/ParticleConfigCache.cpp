#include "engine/particles/ParticleConfigCache.h"
#include "engine/files/FileUtils.h"

namespace eng {

const ParticleConfig* ParticleConfigCache::load(const std::string& file, std::string& error) {
    auto known = _configs.find(file);
    if (known != _configs.end()) return &known->second;
    std::string text, fault;
    // Effects are a few kilobytes; the parser refuses anything above a megabyte anyway.
    if (!FileUtils::getInstance()->getContents(file, text, std::size_t(2) << 20, &fault)) {
        error = "cannot read \"" + file + "\" (" + fault + ")";
        return nullptr;
    }
    ParticleConfig config;
    std::string reason;
    if (!ParticleConfig::parse(text, config, reason)) {
        error = "\"" + file + "\": " + reason;
        return nullptr;
    }
    return &_configs.emplace(file, std::move(config)).first->second;
}

}  // namespace eng
