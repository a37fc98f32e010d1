#pragma once
#include <vector>
#include "engine/base/RefPtr.h"
#include "scenes/LoadingScreen.h"
#include "ui/ScaledLayer.h"

namespace eng {
class Scene;
class Timeline;
}  // namespace eng

// The challenge: a run of 3 (type 0) or 5 (type 1) hard levels walked by an indicator, a bonus
// of three gifts after the last, and after a five-level run a wait that 50 jewels can skip.
// Pushed on top of the world map and popped back to it. Layout "new/Scene/ChallengeScene.csb".
class ChallengeScene : public pro::ScaledLayer {
public:
    static constexpr int ONCE_MORE_JEWELS = 50;
    static constexpr int REST_SECONDS = 14440;

    // The live challenge screen, or null.
    static ChallengeScene* _instance;

    static eng::Scene* createScene();
    static ChallengeScene* create();
    bool init() override;
    ~ChallengeScene() override;

    void createChilds();
    void refreshJewel();
    // Shows the run (or the waiting panel) as the stored challenge state says.
    void refresh();
    void update(float dt) override;
    void updateTime();
    void onEnterTransitionDidFinish() override;
    // Walks the indicator to marker `index` (instantly or in 1 s, then opens what is there).
    void moveHeaderTo(int index, bool instant);
    // Opens the start dialog of challenge level `index`; nothing while the indicator moves.
    void onSelectLevelIndex(int index);
    void showLevelBonusDlg();
    void onPlusJewel();

    // The three buttons.
    void onBack();
    void onChallenge();
    void onOnceMore();
    // Grants the bonus gifts and starts the next run.
    void onGiftGet();

    bool isMoving() const { return _moving; }
    bool isWaiting() const { return _waiting; }
    eng::Node* getRoot() const { return _root; }
    eng::Node* getIndicator() const { return _indicator; }
    const std::vector<eng::Node*>& getMarkers() const { return _markers; }

protected:
    ChallengeScene() = default;

private:
    void bindButtons();
    void playAnimation(const char* name);
    void placeIndicator(int index);
    void playIndicator(bool fromStart);
    void onOverlayOpened();
    void startLevelScene();
    int runLength() const;

    eng::Node* _root = nullptr;
    eng::RefPtr<eng::Timeline> _action;
    eng::RefPtr<eng::Timeline> _indicatorAction;
    eng::Node* _jewelLabel = nullptr;
    eng::Node* _part1 = nullptr;
    eng::Node* _part2 = nullptr;
    eng::Node* _btnChallenge = nullptr;
    eng::Node* _lblTime = nullptr;
    eng::Node* _indicator = nullptr;
    std::vector<eng::Node*> _markers;
    LoadingScreen _overlay;
    bool _moving = false;
    bool _waiting = false;
    float _timeAccum = 0.0f;
};
