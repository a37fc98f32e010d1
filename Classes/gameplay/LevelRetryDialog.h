#pragma once
#include <functional>
#include "gameplay/LevelDialog.h"

class Level;

// The lost-level dialog: the level's number and goal, retry or close (back to the map).
// Layout "new/Scene/LevelRetryDlg.csb".
class LevelRetryDialog : public LevelDialog {
public:
    static constexpr int INTERSTITIAL_AFTER_LEVEL = 10;

    static LevelRetryDialog* create();
    bool init() override;
    ~LevelRetryDialog() override;

    bool initWithLevel(Level* level);
    void setOnRetryListener(std::function<void()> listener);

    void onLanguageChanged() override;

protected:
    LevelRetryDialog() = default;

private:
    Level* _level = nullptr;
};
