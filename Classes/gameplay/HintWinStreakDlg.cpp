/*
 * Fills a short-lived hint with the current level's moves and the bonus for the current win
 * streak, all inside init. A timer started there closes it through LevelDialog::close, which also
 * copes with the back key having closed it earlier.
 */
#include "gameplay/HintWinStreakDlg.h"
#include <algorithm>
#include "data/GameData.h"
#include "engine/ui/LoadingBar.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/HintWinStreakDlg.csb";
constexpr int kBonusOutline = 2;
}  // namespace

// Both tables are indexed by the clamped streak, so step 2 fills the bar to 80 percent and shows
// +4.
const int HintWinStreakDlg::BAR_PERCENT[STREAK_STEPS] = {0, 60, 80, 100};
const int HintWinStreakDlg::BONUS_MOVES[STREAK_STEPS] = {0, 3, 4, 5};

HintWinStreakDlg* HintWinStreakDlg::create() {
    auto* dialog = new HintWinStreakDlg();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool HintWinStreakDlg::init() {
    if (!initDialog(kLayout, true)) return false;
    const Level* level = LevelManager::getInstance()->getCurrentLevel();
    DialogKit::setText(require("lbl_count"), DialogKit::format("%d", level ? level->moveCount : 0));
    // Keeps the index inside the tables: a streak of 7 becomes step 3, which gives 100 percent and
    // +5.
    const int step = std::clamp(GameData::getInstance()->getCurWinStreak(), 0, STREAK_STEPS - 1);
    // A missing node or one of another type skips only the bar, and the labels are still filled
    // in.
    if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(require("slider/pro_node/pro_bar"))) {
        bar->setPercent(static_cast<float>(BAR_PERCENT[step]));
    }
    eng::Node* bonus = require("slider/lbl_count");
    DialogKit::setText(bonus, DialogKit::format("+%d", BONUS_MOVES[step]));
    DialogKit::setOutline(bonus, DialogKit::TITLE_OUTLINE_COLOR, kBonusOutline);
    scheduleOnce([this](float) { close(); }, AUTO_CLOSE_SECONDS, "win_streak_hint_close");
    return true;
}

HintWinStreakDlg::~HintWinStreakDlg() = default;

// The hint shows numbers only.
void HintWinStreakDlg::onLanguageChanged() {}
