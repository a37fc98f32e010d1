#pragma once
#include <string>
#include "engine/animation/SkeletonAnimation.h"

// Makes the game's skeletal-animation nodes from the shared cache.
class Spine {
public:
    // A new node over the cached data of `name` (the node retains the data, the cache keeps
    // it); null when the data cannot be loaded. Autoreleased.
    static eng::SkeletonAnimation* create(const std::string& name);
};
