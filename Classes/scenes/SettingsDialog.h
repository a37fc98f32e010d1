#pragma once
#include <functional>
#include "data/ILocalized.h"
#include "ui/Popup.h"

// The in-level settings: music and sound switches, resume, restart and quit.
// Layout "new/Scene/ingame_settingslide.csb".
class SettingsDialog : public Popup, public ILocalized {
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

    eng::Node* _root = nullptr;
};
