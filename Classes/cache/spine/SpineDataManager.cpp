/*
 * Looks skeleton data up by name and loads it on a miss.
 */
#include "cache/spine/SpineDataManager.h"

SpineDataManager::SpineDataManager() { _cache.max_load_factor(1.0f); }

eng::SkeletonData* SpineDataManager::getSpineAnimationDataBy(const std::string& name) {
    const auto found = _cache.find(name);
    // A hit hands out the cache's own pointer, with no extra reference taken for the caller.
    if (found != _cache.end()) return found->second.get();
    const std::string base = "EFFECT/" + name;
    eng::SkeletonData* data = eng::SkeletonData::load(base + ".json", base + ".atlas");
    if (!data) return nullptr;
    _cache.emplace(name, data);
    return data;
}
