#pragma once
#include <string>

namespace eng {
class Node;
class SkeletonAnimation;
}
class Level;

// The weasel of LevelMode::BeatWeasel levels and its shot counter (0..5). A plain member of
// the gameplay layer; the animations belong to the scene graph.
class Fox {
public:
    static constexpr int MAX_STEPS = 5;
    // The step at which the warning sparkle shows.
    static constexpr int WARNING_STEP = 4;
    static constexpr int WARNING_TAG = 9988;

    // `weaselNode` is the layout node "or49_fox"; `level` gives the moves and targets.
    bool init(eng::Node* weaselNode, Level* level);
    void clear();
    // After every shot.
    void updateStep();
    bool isAngry() const { return _step == MAX_STEPS; }
    void onHit();
    void doIdle();
    void doHappy();
    void doStun();
    void doLaugh();
    void doAfraid();
    void doDie();

    int getStep() const { return _step; }
    eng::SkeletonAnimation* getAnimation() const { return _weasel; }
    eng::SkeletonAnimation* getCounter() const { return _counter; }

private:
    // `once` from the setup pose; `then` runs on the main thread when it completes.
    void playOnce(const std::string& once, void (Fox::*then)());
    void clearAndIdle();
    void play(const std::string& once, const std::string& loop);

    eng::Node* _node = nullptr;
    Level* _level = nullptr;
    eng::SkeletonAnimation* _weasel = nullptr;
    eng::SkeletonAnimation* _counter = nullptr;
    int _step = 0;
};
