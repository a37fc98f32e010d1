#pragma once
#include <functional>
#include "data/ILocalized.h"
#include "ui/Popup.h"

class Level;

// The lost-level dialog: the level's number and goal, retry or close (back to the map).
// Layout "new/Scene/LevelRetryDlg.csb".
class LevelRetryDialog : public Popup, public ILocalized {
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
    eng::Node* _root = nullptr;
    Level* _level = nullptr;
};
