#include "engine/animation/SkeletonMotion.h"
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717959f;
// Small on purpose: the stand-in only has to show that something plays, and when.
constexpr float kBobHeight = 0.04f;    // of the picture's height
constexpr float kPulseScale = 0.06f;
constexpr float kShakeWidth = 0.03f;   // of the picture's width
constexpr float kShakesPerLoop = 4.0f;
constexpr float kRiseHeight = 0.25f;   // of the picture's height
}  // namespace

MotionPose MotionPose::combined(const MotionPose& other) const {
    MotionPose out;
    out.offset = offset + other.offset;
    out.scale = scale * other.scale;
    out.rotation = rotation + other.rotation;
    out.opacity = opacity * other.opacity;
    return out;
}

SkeletonMotion motionFromName(const std::string& name) {
    if (name == "bob") return SkeletonMotion::Bob;
    if (name == "pulse") return SkeletonMotion::Pulse;
    if (name == "spin") return SkeletonMotion::Spin;
    if (name == "shake") return SkeletonMotion::Shake;
    if (name == "rise") return SkeletonMotion::Rise;
    if (name == "fade") return SkeletonMotion::Fade;
    return SkeletonMotion::None;
}

MotionPose motionPoseAt(SkeletonMotion motion, float time, float duration, const Size& size) {
    MotionPose pose;
    const float phase = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
    // Only the motions that swing pay for the sine; every playing skeleton asks each frame.
    switch (motion) {
        case SkeletonMotion::Bob: pose.offset.y = std::sin(kTwoPi * phase) * kBobHeight * size.height; break;
        case SkeletonMotion::Pulse: pose.scale = 1.0f + std::sin(kTwoPi * phase) * kPulseScale; break;
        case SkeletonMotion::Spin: pose.rotation = 360.0f * phase; break;
        case SkeletonMotion::Shake: pose.offset.x = std::sin(kTwoPi * kShakesPerLoop * phase) * kShakeWidth * size.width; break;
        case SkeletonMotion::Rise: pose.offset.y = phase * kRiseHeight * size.height; break;
        case SkeletonMotion::Fade: pose.opacity = 1.0f - phase; break;
        case SkeletonMotion::None: break;
    }
    return pose;
}

}  // namespace eng
