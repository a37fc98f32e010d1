#pragma once
#include "scenes/LoadingScreen.h"
#include "ui/ScaledLayer.h"

namespace eng {
class Scene;
class SkeletonAnimation;
}  // namespace eng

// The title screen: the logo animation, the title music and the play button, which leads to
// the world map, or straight into level 1 for a player who has never passed it.
class StartScene : public pro::ScaledLayer {
public:
    static constexpr const char* LAYOUT_FILE = "new/Scene/StartScene.csb";
    static constexpr int LOADING_Z = 10000;

    static eng::Scene* createScene();
    static StartScene* create();
    bool init() override;

    // What the play button does after its sound and press feedback.
    void onPlay();

    eng::Node* getLayout() const { return _layout; }
    eng::Node* getPlayButton() const { return _playButton; }
    eng::SkeletonAnimation* getTitleAnimation() const { return _title; }
    LoadingScreen& getLoadingScreen() { return _loading; }

protected:
    StartScene() = default;

private:
    void createTitleAnimation();
    void bindPlayButton();

    eng::Node* _layout = nullptr;
    eng::Node* _playButton = nullptr;
    eng::SkeletonAnimation* _title = nullptr;
    LoadingScreen _loading;
    bool _leaving = false;
};
