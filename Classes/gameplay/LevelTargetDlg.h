#pragma once
#include "gameplay/LevelDialog.h"

class Level;

// The goal banner at the start of a level: the goal text and picture of the level's mode.
// 1.3 s after it is built it starts the game, shows the tutorial and closes itself.
// Layout "new/Scene/LevelTargetDlg.csb".
class LevelTargetDlg : public LevelDialog {
public:
    static constexpr float AUTO_CLOSE_SECONDS = 1.3f;

    static LevelTargetDlg* create();
    bool init() override;
    ~LevelTargetDlg() override;

    void onLanguageChanged() override;
    void onClose() override;

protected:
    LevelTargetDlg() = default;

private:
    void finish();

    Level* _level = nullptr;
    bool _finished = false;
};
