/*
 * Fills the win-streak notice from GameData once, then runs a countdown on frame time. create()
 * gives a bare object, so initWithScene() has to succeed first: it loads the layout, sets _remain
 * and only then schedules update(). The countdown and the go button both stop the updates before
 * closing.
 */
#include "scenes/WinStreakDialog.h"
#include <algorithm>
#include <cstdlib>
#include "data/GameData.h"
#include "engine/ui/LoadingBar.h"
#include "scenes/LevelSelectScene.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/WinStreakDlg.csb";
// This table and kBonus are indexed by the clamped streak, so each needs MAX_WIN_STREAK + 1
// entries. A streak of 2 gives a bar at 80 percent and "+4".
constexpr float kBarPercent[] = {0.0f, 60.0f, 80.0f, 100.0f};
// The bonus bubbles of each streak step.
constexpr int kBonus[] = {0, 3, 4, 5};
constexpr int kCountOutline = 2;
constexpr int kHour = 3600;
}  // namespace

WinStreakDialog* WinStreakDialog::create() {
    auto* dialog = new WinStreakDialog();
    dialog->autorelease();
    return dialog;
}

bool WinStreakDialog::initWithScene(LevelSelectScene* map) {
    _map = map;
    _root = initWithLayout(kLayout, true);
    if (!_root) return false;
    DialogKit::bindButton(DialogKit::find(_root, "btn_close"), [this] { close(); });
    DialogKit::setTitleOutline(DialogKit::find(_root, "lbl_title"));
    GameData* data = GameData::getInstance();
    // The clamp keeps a stored streak outside the range from indexing past either table.
    const int streak = std::clamp(data->getCurWinStreak(), 0, GameData::MAX_WIN_STREAK);
    if (auto* bar = DialogKit::findAs<eng::ui::LoadingBar>(_root, "slider/pro_node/pro_bar")) {
        bar->setPercent(kBarPercent[streak]);
    } else {
        DialogKit::require(_root, "slider/pro_node/pro_bar", kLayout);
    }
    eng::Node* count = DialogKit::require(_root, "slider/lbl_count", kLayout);
    DialogKit::setOutline(count, DialogKit::TITLE_OUTLINE_COLOR, kCountOutline);
    DialogKit::setText(count, DialogKit::format("+%d", kBonus[streak]));
    DialogKit::bindButton(DialogKit::require(_root, "btn_go", kLayout), [this] { onGo(); });
    DialogKit::require(_root, "txt_time", kLayout);
    // Taken once; from here the dialog counts down on its own clock.
    _remain = static_cast<int>(data->getWinStreakRemainTime());
    showTime();
    scheduleUpdate();
    return true;
}

std::string WinStreakDialog::formatRemain(int seconds) {
    // Remainders come from the absolute value because % keeps the sign in C++, which would put a
    // minus in the later fields. 3725 gives "01:02:05", 3599 gives "59:59" and -75 gives "-1:15".
    const int magnitude = std::abs(seconds);
    if (magnitude >= kHour) {
        return DialogKit::format("%02d:%02d:%02d", seconds / kHour, magnitude % kHour / 60, magnitude % 60);
    }
    return DialogKit::format("%02d:%02d", seconds / 60, magnitude % 60);
}

void WinStreakDialog::showTime() { DialogKit::setText(DialogKit::find(_root, "txt_time"), formatRemain(_remain)); }

void WinStreakDialog::update(float dt) {
    _accum += dt;
    if (_accum < 1.0f) return;
    // Subtracting one second instead of resetting keeps the surplus: 0.75 plus a frame of 0.5
    // ticks and leaves 0.25. A long frame is caught up one tick per call.
    _accum -= 1.0f;
    --_remain;
    showTime();
    if (_remain > 0) return;
    // Stopped first so that no later tick can call close() again.
    unscheduleUpdate();
    close();
}

void WinStreakDialog::onGo() {
    unscheduleUpdate();
    close();
    // The map is looked up again through its static pointer; with no map alive the button just
    // closes the dialog.
    if (LevelSelectScene::_instance) {
        LevelSelectScene::_instance->onSelectLevelIndex(GameData::getInstance()->getTopLevel(), false);
    }
}
