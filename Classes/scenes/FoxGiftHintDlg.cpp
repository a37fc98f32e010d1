/*
 * Shows a countdown that init fills at once and update refreshes from the game data about once a
 * second, until the time runs out and the updates stop.
 */
#include "scenes/FoxGiftHintDlg.h"
#include "data/GameData.h"
#include "ui/DialogKit.h"
#include "ui/Util.h"

namespace {
constexpr const char* kLayout = "new/Scene/FoxGiftHintDlg.csb";
}

FoxGiftHintDlg* FoxGiftHintDlg::create() {
    auto* dialog = new FoxGiftHintDlg();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool FoxGiftHintDlg::init() {
    _root = initWithLayout(kLayout, true);
    if (!_root) return false;
    DialogKit::setTitleOutline(DialogKit::find(_root, "lbl_title"));
    DialogKit::onClick(DialogKit::require(_root, "btn_ok", kLayout), [this] { close(); });
    DialogKit::require(_root, "lbl_time", kLayout);
    // A period that is already over shows its time once and schedules no updates.
    if (refreshTime()) scheduleUpdate();
    return true;
}

bool FoxGiftHintDlg::refreshTime() {
    const GameData::Seconds left = GameData::getInstance()->getFoxLevelGiftBoxTime();
    DialogKit::setText(DialogKit::find(_root, "lbl_time"), Util::getTimeDayString(static_cast<int>(left)));
    return left > 0;
}

void FoxGiftHintDlg::update(float dt) {
    _accum += dt;
    if (_accum < 1.0f) return;
    // The remainder is kept: 0.6 s + 0.6 s refreshes once and leaves 0.2 s, so slow frames do not
    // stretch the rhythm.
    _accum -= 1.0f;
    if (!refreshTime()) unscheduleUpdate();
}
