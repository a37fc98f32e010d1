/*
 * Runs the in-level settings with the mute marks as the state of the switches. init() sets the
 * marks from SoundManager; a press flips one, and the result goes to both GameData and
 * SoundManager so that the two agree. Resume is bound in init(), while quit and restart are bound
 * only when their setters hand in a listener.
 */
#include "scenes/SettingsDialog.h"
#include "cache/SoundManager.h"
#include "data/GameData.h"
#include "gameplay/GamePlayLayer.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "ui/DialogKit.h"
#include "ui/Util.h"

namespace {
constexpr const char* kLayout = "new/Scene/ingame_settingslide.csb";

// Toggles the mute mark of `button`; true when the switch is now on (the mark hidden).
bool toggleMute(eng::Node* button) {
    // A visible mark means off, so a press on a muted button hides it and returns true. A button
    // without a mark counts as on at every press.
    eng::Node* mute = DialogKit::find(button, "img_mute");
    if (!mute) return true;
    mute->setVisible(!mute->isVisible());
    return !mute->isVisible();
}
}  // namespace

SettingsDialog* SettingsDialog::create() {
    auto* dialog = new SettingsDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool SettingsDialog::init() {
    if (!initDialog(kLayout, true)) return false;
    DialogKit::setTitleOutline(require("lbl_level"));
    SoundManager* sound = SoundManager::getInstance();
    // The marks must match the real state here, since the toggles later read only the mark.
    DialogKit::setShown(require("btn_music/img_mute"), !sound->isMusicCanPlay());
    DialogKit::setShown(require("btn_sound/img_mute"), !sound->isSoundCanPlay());
    bindAction(require("btn_music"), [this] { toggleMusic(); });
    bindAction(require("btn_sound"), [this] { toggleSound(); });
    bindAction(require("btn_back"), [this] {
        if (GamePlayLayer::_instance) GamePlayLayer::_instance->resumeGame();
        close();
    });
    FirebaseAnalyticsHelper::setCurrentDialog("settings");
    return true;
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::toggleMusic() {
    const bool on = toggleMute(DialogKit::find(_root, "btn_music"));
    GameData::getInstance()->setMusic(on);
    SoundManager::getInstance()->setMusicCanPlay(on);
    confirmClick();
}

void SettingsDialog::toggleSound() {
    const bool on = toggleMute(DialogKit::find(_root, "btn_sound"));
    // Stored before confirmClick(), which reads it back: switching on is heard, switching off
    // stays silent.
    GameData::getInstance()->setSound(on);
    SoundManager::getInstance()->setSoundCanPlay(on);
    confirmClick();
}

void SettingsDialog::confirmClick() {
    // The press's own click may have been silent (sound was off); this one says the switch took.
    if (GameData::getInstance()->getSound()) SoundManager::getInstance()->playSound(SoundManager::Click);
}

void SettingsDialog::setOnQuitListener(std::function<void()> listener) { bindSilentListener("btn_quit", std::move(listener)); }

void SettingsDialog::setOnRestartListner(std::function<void()> listener) {
    bindSilentListener("btn_restart", std::move(listener));
}

void SettingsDialog::bindSilentListener(const char* name, std::function<void()> listener) {
    DialogKit::bindSilentButton(require(name), [this, listener = std::move(listener)] {
        // A second press while the dialog closes would otherwise run the listener again, for
        // example restart twice.
        if (isClosing()) return;
        close();
        // With an empty listener the button only closes the dialog.
        if (listener) listener();
    });
}

// The settings' texts are the layout's own.
void SettingsDialog::onLanguageChanged() {}
