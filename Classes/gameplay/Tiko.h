#pragma once
#include <string>

namespace eng {
class Node;
class SkeletonAnimation;
}

// The parrot beside the cannon. A plain member of the gameplay layer; the animation belongs
// to the scene graph.
class Tiko {
public:
    static constexpr const char* SKELETON = "niaomamam";

    // Adds the parrot to `holder`, looping "stand_xin"; false when it cannot be made.
    bool init(eng::Node* holder);
    void doIdle();
    void doLoad();
    void doWorried();
    void doWorriedSwitch();
    void doVictory();
    void doFail();

    eng::SkeletonAnimation* getAnimation() const { return _spine; }

private:
    // From the setup pose: `once` (when not empty) plays once, then `loop` loops.
    void play(const std::string& once, const std::string& loop);

    eng::SkeletonAnimation* _spine = nullptr;
};
