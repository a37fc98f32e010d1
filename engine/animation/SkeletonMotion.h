#pragma once
#include <string>
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace eng {

// The light movement a skeleton stand-in gives its picture while an animation plays.
enum class SkeletonMotion { None, Bob, Pulse, Spin, Shake, Rise, Fade };

// The picture's offset from its rest place, scale factor, extra clockwise rotation and
// opacity factor.
struct MotionPose {
    Vec2 offset;
    float scale = 1.0f;
    float rotation = 0.0f;
    float opacity = 1.0f;

    // Offsets and rotations add, scales and opacities multiply (several tracks at once).
    MotionPose combined(const MotionPose& other) const;
};

// Unknown names act as None.
SkeletonMotion motionFromName(const std::string& name);

// The pose `time` seconds into an animation of `duration` seconds over a picture of `size`.
// Every motion is at rest at time 0; Rise and Fade reach their end at the duration.
MotionPose motionPoseAt(SkeletonMotion motion, float time, float duration, const Size& size);

}  // namespace eng
