#pragma once
#include <functional>
#include "gameplay/LevelDialog.h"

// The in-level settings: music and sound switches, resume, restart and quit.
// Layout "new/Scene/ingame_settingslide.csb".
class SettingsDialog : public LevelDialog {
public:
    static SettingsDialog* create();
    bool init() override;
    ~SettingsDialog() override;

    void setOnQuitListener(std::function<void()> listener);
    void setOnRestartListner(std::function<void()> listener);

    void onLanguageChanged() override;

protected:
    SettingsDialog() = default;

private:
    void toggleMusic();
    void toggleSound();
    void confirmClick();
    void bindSilentListener(const char* name, std::function<void()> listener);

};
