#pragma once
#include "gameplay/LevelDialog.h"

// The win-streak hint at the start of a level: the starting moves and the bonus moves the
// current streak brings. It closes itself 1.3 s after it is built.
// Layout "new/Scene/HintWinStreakDlg.csb".
class HintWinStreakDlg : public LevelDialog {
public:
    static constexpr float AUTO_CLOSE_SECONDS = 1.3f;
    static constexpr int STREAK_STEPS = 4;
    static const int BAR_PERCENT[STREAK_STEPS];
    static const int BONUS_MOVES[STREAK_STEPS];

    static HintWinStreakDlg* create();
    bool init() override;
    ~HintWinStreakDlg() override;

    void onLanguageChanged() override;

protected:
    HintWinStreakDlg() = default;
};
