#pragma once
#include <string>
#include "engine/scene/Layer.h"

namespace eng {
class SkeletonAnimation;
}

// The big animated words of a level ("fever", "good", "bonestime"...), above the board.
class LabelEffectLayer : public eng::Layer {
public:
    // Where the words show, as fractions of the visible size from the visible origin.
    static constexpr float WORDS_X = 0.5f;
    static constexpr float WORDS_Y = 0.6f;

    static LabelEffectLayer* create();
    bool init() override;

    // "bonestime" plays a new "win" animation; any other name plays on the words.
    void playSpineWithString(const std::string& name);

    eng::SkeletonAnimation* getWords() const { return _words; }
    eng::SkeletonAnimation* getLastWin() const { return _win; }

protected:
    LabelEffectLayer() = default;

private:
    // Hides the animation when it completes (on the main thread) and clears its listener.
    static void hideOnComplete(eng::SkeletonAnimation* spine);

    eng::SkeletonAnimation* _words = nullptr;
    eng::SkeletonAnimation* _win = nullptr;
};
