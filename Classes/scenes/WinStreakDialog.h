#pragma once
#include <string>
#include "ui/Popup.h"

class LevelSelectScene;

// The win-streak notice: the streak's bonus bar and the time left in the streak period,
// counting down once a second; at 0 it closes itself. "btn_go" opens the top level.
// Layout "new/Scene/WinStreakDlg.csb".
class WinStreakDialog : public Popup {
public:
    // Constructed only; the caller initialises it with the initWith... call below.
    static WinStreakDialog* create();
    bool initWithScene(LevelSelectScene* map);
    void update(float dt) override;

    int getRemainTime() const { return _remain; }
    // "%02d:%02d:%02d" from an hour up, else "%02d:%02d".
    static std::string formatRemain(int seconds);

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    WinStreakDialog() = default;

private:
    void showTime();
    void onGo();

    eng::Node* _root = nullptr;
    LevelSelectScene* _map = nullptr;
    int _remain = 0;
    float _accum = 0.0f;
};
