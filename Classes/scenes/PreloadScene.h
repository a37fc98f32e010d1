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

    // The daily reset.
    static void refresh();
    // The set-up of frames 6, 8 and 9 at once, for a launch that skips the preload.
    static void prepare();

    int getFrameCount() const { return _frameCount; }
    eng::ui::LoadingBar* getLoadingBar() const { return _loadingBar; }

protected:
    PreloadScene() = default;

private:
    static void seedAndPreload();
    static void setUpSound();
    static void setUpQuests();
    void finish();

    int _frameCount = 0;
    eng::ui::LoadingBar* _loadingBar = nullptr;
};
