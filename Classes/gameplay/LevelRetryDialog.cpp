/*
 * Shows the lost level's number and goal picture and offers a retry. init loads the layout,
 * initWithLevel then fills it and binds the close button, and setOnRetryListener binds the retry
 * button, which closes the dialog before the listener runs. The level pointer is kept so that a
 * language change can write the texts again.
 */
#include "gameplay/LevelRetryDialog.h"
#include "core/LevelMode.h"
#include "engine/base/Log.h"
#include "level/Level.h"
#include "platform/AdsControl.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/LevelRetryDlg.csb";
constexpr int kGoalImages = 4;
constexpr float kAdDelay = 0.8f;
constexpr int kAdPlacement = 1;
}  // namespace

LevelRetryDialog* LevelRetryDialog::create() {
    auto* dialog = new LevelRetryDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool LevelRetryDialog::init() { return initDialog(kLayout, true); }

LevelRetryDialog::~LevelRetryDialog() = default;

bool LevelRetryDialog::initWithLevel(Level* level) {
    // Refused before anything is bound or changed, so _level stays null.
    if (!level) {
        eng::log("LevelRetryDialog: no level");
        return false;
    }
    _level = level;
    bindAction(require("btn_close"), [this] { close(); });
    eng::Node* title = require("lbl_title");
    // A plain English title, which onLanguageChanged replaces with the localized one.
    DialogKit::setText(title, DialogKit::format("Level %d", level->levelNumber));
    DialogKit::setTitleOutline(title);
    // Mode 1 shows picture 0, ..., mode 4 picture 3; mode 0 shows none.
    const int shown = static_cast<int>(level->mode) - 1;
    // Every picture is set, not just the wanted one, so the layout's own visibility does not
    // matter. Mode 2 gives shown = 1 and leaves only target_img_1 visible.
    for (int i = 0; i < kGoalImages; ++i) {
        DialogKit::setShown(require(DialogKit::format("target_img_%d", i)), i == shown);
    }
    FirebaseAnalyticsHelper::setCurrentDialog("level_retry");
    // The comparison is strict: level 10 does not make this call and level 11 is the first that
    // does.
    if (level->levelNumber > INTERSTITIAL_AFTER_LEVEL) AdsControl::delayFullAds(kAdDelay, kAdPlacement);
    return true;
}

void LevelRetryDialog::setOnRetryListener(std::function<void()> listener) {
    bindListener(require("btn_restart"), std::move(listener));
}

void LevelRetryDialog::onLanguageChanged() {
    // The dialog is registered for language changes in init, before it has a level, so a change
    // may arrive while there is nothing to write.
    if (!_level) return;
    // The mode number is part of the text key: mode 3 reads
    // "ingame_startpopup_clearcondition_3_n".
    const std::string goal = DialogKit::format("ingame_startpopup_clearcondition_%d_n", static_cast<int>(_level->mode));
    DialogKit::setText(DialogKit::find(_root, "lbl_title"),
                       DialogKit::localizedFormat("lobby_failedpopup_level", _level->levelNumber));
    DialogKit::setText(DialogKit::find(_root, "lbl_target"), DialogKit::localized(goal.c_str()));
    DialogKit::setText(DialogKit::find(_root, "btn_restart"), DialogKit::localized("lobby_failedpopup_btretry"));
}
