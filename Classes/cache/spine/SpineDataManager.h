#pragma once
#include <string>
#include <unordered_map>
#include "cache/SingletonT.h"
#include "engine/animation/SkeletonData.h"
#include "engine/base/RefPtr.h"

// The cache every skeletal animation of the game is made through: skeleton data by name,
// loaded once from "EFFECT/<name>.atlas" and "EFFECT/<name>.json" and kept until exit.
// Game thread only.
class SpineDataManager : public SingletonT<SpineDataManager> {
public:
    ~SpineDataManager() = default;

    // The cached data of `name`, loading it on first use. Null when either file cannot be
    // read or parsed; nothing is cached then, so a later call tries again.
    eng::SkeletonData* getSpineAnimationDataBy(const std::string& name);
    bool isCached(const std::string& name) const { return _cache.count(name) != 0; }
    std::size_t getCachedCount() const { return _cache.size(); }

private:
    friend class SingletonT<SpineDataManager>;
    SpineDataManager();

    std::unordered_map<std::string, eng::RefPtr<eng::SkeletonData>> _cache;
};
