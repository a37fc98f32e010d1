/*
 * Wraps the shared cached skeleton data in a new node, passing a failed load on as null.
 */
#include "cache/spine/Spine.h"
#include "cache/spine/SpineDataManager.h"

eng::SkeletonAnimation* Spine::create(const std::string& name) {
    eng::SkeletonData* data = SpineDataManager::getInstance()->getSpineAnimationDataBy(name);
    return data ? eng::SkeletonAnimation::createWithData(data) : nullptr;
}
