#pragma once
#include "core/GameClock.h"
#include "core/List.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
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

    // One bonus gift: a reward kind (0..2 boosters, 3 coins, 4 minutes of unlimited lives), a
    // reserved 0 and the count.
    struct Gift {
        int kind;
        int reserved;
        int count;
    };
    // The three gifts of each run type, and the picture of each gift kind.
    static const Gift gChallengeBonusLevelRewards[2][3];
    static const char* const gChallengeGiftName[5];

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
    const List<eng::Node*>& getMarkers() const { return _markers; }

protected:
    ChallengeScene() = default;

private:
    // A stored type or index that makes no run starts a fresh one (one log line).
    static void checkStoredRun();
    // The run's levels are distinct and drawn from 300..998.
    bool isRunDrawn() const;
    // A damaged drawn list is replaced by a fresh run (one log line).
    void ensureRunDrawn();
    void bindButtons();
    bool playAnimation(const char* name);
    eng::Vec2 markerPosition(int index) const;
    void placeIndicator(int index);
    void playIndicator();
    void onOverlayOpened();
    GameClock::Seconds remainingWait();
    void showWaitingTime();
    void openJewelShop();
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
    eng::Node* _levels = nullptr;
    List<eng::Node*> _markers;  // the run's level nodes in play order, then "bonus"
    LoadingScreen _overlay;
    int _playedIndex = -1;  // the run position of the level being played, -1 for none
    bool _leaving = false;
    bool _moving = false;
    bool _waiting = false;
    float _timeAccum = 0.0f;
};
