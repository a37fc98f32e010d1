#pragma once
#include <functional>
#include "gameplay/LevelDialog.h"

// The warning shown before a loss or a quit ends a win streak of one: return to the level or
// give the streak up. Layout "new/Scene/StreakEndDlg.csb".
class StreakEndDialog : public LevelDialog {
public:
    // Created and initialised in one step.
    static StreakEndDialog* create();
    bool init() override;
    ~StreakEndDialog() override;

    void setOnReturnHandler(std::function<void()> handler);
    void setOnQuitHandler(std::function<void()> handler);

    void onLanguageChanged() override;

protected:
    StreakEndDialog() = default;
};
