#pragma once
#include <map>
#include <string>
#include "engine/animation/SkeletonMotion.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace eng {

// One animation of a skeleton stand-in: how long it plays and how the picture moves.
struct SkeletonAnimationInfo {
    float duration = 0.0f;  // seconds, above 0
    SkeletonMotion motion = SkeletonMotion::None;
    // A picture of its own (one skeleton file serves several looks); "" shows the skeleton's.
    std::string image;
    Size size;  // design units; zero keeps the picture's own size
};

// The loaded form of a skeletal animation ("EFFECT/<name>.json" with its ".atlas"; format in
// docs/asset-formats.md). Immutable once loaded; shared by every node made from it, each
// of which retains it.
class SkeletonData : public Ref {
public:
    // Autoreleased; null, with one log line naming the file and the fault, when either file
    // is missing or invalid. The picture is the skeleton's "image", else the atlas's first line.
    static SkeletonData* load(const std::string& jsonFile, const std::string& atlasFile);
    // The same from the two files' texts; `jsonFile` names the skeleton in the log line.
    static SkeletonData* createWithText(const std::string& jsonFile, const std::string& json, const std::string& atlas);

    const std::string& getImage() const { return _image; }
    // The picture's size in design units; zero means the image's own size.
    const Size& getSize() const { return _size; }
    // The animation the skeleton rests in ("" when the file names none).
    const std::string& getSetupAnimation() const { return _setup; }
    const std::map<std::string, SkeletonAnimationInfo>& getAnimations() const { return _animations; }
    // Null for an unknown name.
    const SkeletonAnimationInfo* findAnimation(const std::string& name) const;
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }

private:
    SkeletonData() = default;
    bool parse(const std::string& json, const std::string& atlas, std::string& error);

    std::string _image;
    Size _size;
    std::string _setup;
    std::map<std::string, SkeletonAnimationInfo> _animations;
};

}  // namespace eng
