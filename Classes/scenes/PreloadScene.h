#pragma once
#include "ui/ScaledLayer.h"

namespace eng {
class Scene;
namespace ui {
class LoadingBar;
}
}  // namespace eng

// The first scene: 201 frames of warm-up behind a progress bar (random seed, bubble
// resources, sound switches, the first-start and daily set-up), then the title scene.
class PreloadScene : public pro::ScaledLayer {
public:
    static constexpr const char* LAYOUT_FILE = "new/Scene/PreloadScene.csb";

    static eng::Scene* createScene();
    static PreloadScene* create();
    bool init() override;
    // One warm-up step per frame, by the frame counter at the start of the frame.
    void update(float dt) override;

    static constexpr int SEED_FRAME = 6;
    static constexpr int SOUND_FRAME = 8;
    static constexpr int QUESTS_FRAME = 9;
    static constexpr int LAST_FRAME = 200;
    // Above this top level the title scene is preceded by an interstitial ad.
    static constexpr int ADS_TOP_LEVEL = 50;

    // The daily reset.
    static void refresh();
    // The set-up of the seed, sound and quests frames at once, for a launch that skips the
    // preload (a level opened from the command line).
    static void prepare();
    // Repeatable runs seed rand() with `seed` in place of the clock; 0 goes back to the clock.
    static void setFixedSeed(unsigned seed) { _fixedSeed = seed; }

    int getFrameCount() const { return _frameCount; }
    eng::ui::LoadingBar* getLoadingBar() const { return _loadingBar; }

protected:
    PreloadScene() = default;

private:
    static void seedAndPreload();
    static void setUpSound();
    static void setUpQuests();
    void finish();

    static unsigned _fixedSeed;

    int _frameCount = 0;
    eng::ui::LoadingBar* _loadingBar = nullptr;
};
