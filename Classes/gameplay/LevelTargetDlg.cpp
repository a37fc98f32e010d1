/*
 * Shows the goal of the current level for a short time and then hands over to the gameplay layer.
 * The timer set in init and an early close both go through finish, whose flag makes sure the game
 * is started by only one of them.
 */
#include "gameplay/LevelTargetDlg.h"
#include "core/LevelMode.h"
#include "engine/ui/ImageView.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/LevelTargetDlg.csb";
}  // namespace

LevelTargetDlg* LevelTargetDlg::create() {
    auto* dialog = new LevelTargetDlg();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool LevelTargetDlg::init() {
    if (!initDialog(kLayout, true)) return false;
    _level = LevelManager::getInstance()->getCurrentLevel();
    // Without a current level the banner is still built, using mode None, and its timer still
    // runs.
    const LevelMode mode = _level ? _level->mode : LevelMode::None;
    DialogKit::setText(require("lbl_target"), getLevelModeCaption(mode));
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(require("img_target"))) {
        image->loadTexture(DialogKit::format("new/images/%d.png", static_cast<int>(mode)));
    }
    scheduleOnce(
        [this](float) {
            finish();
            close();
        },
        AUTO_CLOSE_SECONDS, "level_target_close");
    return true;
}

LevelTargetDlg::~LevelTargetDlg() = default;

void LevelTargetDlg::finish() {
    if (_finished) return;
    // Set before the layer is looked up, so a call that finds no gameplay layer is not tried again
    // later.
    _finished = true;
    GamePlayLayer* layer = GamePlayLayer::_instance;
    if (!layer) return;
    layer->startGame();
    layer->showTeach();
}

void LevelTargetDlg::onClose() {
    // Closed early by the back key: play must still start, or the level would wait for good.
    finish();
    LevelDialog::onClose();
}

void LevelTargetDlg::onLanguageChanged() {
    if (!_level) return;
    // A mode with the value 2 gives the key "ingame_startpopup_clearcondition_2_n".
    const std::string key = DialogKit::format("ingame_startpopup_clearcondition_%d_n", static_cast<int>(_level->mode));
    DialogKit::setText(DialogKit::find(_root, "lbl_target"), DialogKit::localized(key.c_str()));
}
