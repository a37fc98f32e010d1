#pragma once
#include "gameplay/LevelDialog.h"

// The tutorial of a teaching level: a looping skeletal animation chosen by the level number.
// Layout "new/Scene/TeachDlg.csb".
class TeachDlg : public LevelDialog {
public:
    static TeachDlg* create();
    bool init() override;
    ~TeachDlg() override;

    // The animation of "zhidaojiemian" taught on `level`, or "" for a level that teaches none.
    static const char* animationForLevel(int level);

    void onLanguageChanged() override;

protected:
    TeachDlg() = default;
};
