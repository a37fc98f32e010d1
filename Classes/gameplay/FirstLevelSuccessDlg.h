#pragma once
#include "gameplay/LevelDialog.h"

// The first win of the day: a gift of 500 coins. Layout "new/Scene/FirstLevelSucessDlg.csb".
class FirstLevelSuccessDlg : public LevelDialog {
public:
    static constexpr int GIFT_COINS = 500;

    static FirstLevelSuccessDlg* create();
    bool init() override;
    ~FirstLevelSuccessDlg() override;

    void onLanguageChanged() override;

protected:
    FirstLevelSuccessDlg() = default;
};
