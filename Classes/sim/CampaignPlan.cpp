#include "sim/CampaignPlan.h"
#include <iterator>

namespace {

using Step = CampaignPlan::Step;
using Need = CampaignPlan::Need;
using DialogPlan = CampaignPlan::DialogPlan;

// The pre-level dialog: the long aim (1000 coins) and the free video item when spending, then play.
constexpr Step LEVEL_START[] = {
    {"item1", Need::Coins, 1000, true},
    {"item4", Need::Video, 0, true},
    {"btn_play"},
};
// Out of moves: the free video continue, then the jewel continue (9), else give up.
constexpr Step OUT_OF_MOVES[] = {
    {"btn_free", Need::Video, 0, true},
    {"btn_continue", Need::Jewels, 9},
    {"btn_close"},
};
// Retry needs a life; without one the bot goes back to the map and waits there.
constexpr Step RETRY[] = {{"btn_restart", Need::Lives, 1}, {"btn_close"}};
// A shop sells for jewels only to a player holding more than the price.
constexpr Step LIFE_SHOP[] = {{"btn_guang", Need::Video, 0, true}, {"btn_buy1", Need::Jewels, 9, true}, {"btn_close"}};
// The booster shops: one booster (the third pack: 9, 6 or 5 jewels).
constexpr Step ROCKET_SHOP[] = {{"btn_buy3", Need::Jewels, 10, true}, {"btn_close"}};
constexpr Step RAINBOW_SHOP[] = {{"btn_buy3", Need::Jewels, 7, true}, {"btn_close"}};
constexpr Step BRUSH_SHOP[] = {{"btn_buy3", Need::Jewels, 6, true}, {"btn_close"}};
constexpr Step COIN_SHOP[] = {{"btn_buy1", Need::Jewels, 10, true}, {"btn_close"}};
// The wheel: a prize shown is collected first; a spin only by a bot that could pay the coin
// price (the free and video spins are offers too).
constexpr Step SPIN[] = {{"btn_get"}, {"btn_giftget"}, {"btn_spin", Need::Coins, 1000, true}, {"btn_close"}};
constexpr Step CLOSE[] = {{"btn_close"}};
constexpr Step STREAK_END[] = {{"btn_close"}};
constexpr Step FIRST_WIN[] = {{"btn_get"}};
constexpr Step SUCCESS[] = {{"btn_continue"}};
constexpr Step OPEN_REWARD[] = {{"btn_claim"}};
constexpr Step FOX_BOX[] = {{"btn_return"}};
constexpr Step FOX_HINT[] = {{"btn_ok"}};
constexpr Step WIN_STREAK[] = {{"btn_close"}, {"btn_go"}};
// The brush's colours: three of the five buckets are shown; the first of them is taken.
constexpr Step PICK_COLOR[] = {{"bucket1"}, {"bucket2"}, {"bucket3"}, {"bucket4"}, {"bucket5"}};
constexpr Step SETTINGS[] = {{"btn_back"}, {"btn_close"}};
constexpr Step QUIT_CHALLENGE[] = {{"btn_quit"}};
constexpr Step NOTHING[] = {{"btn_close"}};
constexpr Step FALLBACK[] = {{"btn_close"}, {"btn_ok"}, {"btn_get"}, {"btn_claim"}, {"btn_return"}, {"btn_continue"}};
constexpr Step TITLE[] = {{"btn_play"}};

#define PLAN(kind, name, steps) DialogPlan{kind, name, steps, int(std::size(steps)), false}
#define WAITS(kind) DialogPlan{kind, "", NOTHING, 0, true}

const DialogPlan DIALOGS[] = {
    PLAN("LevelStartDialog", "level_start", LEVEL_START),
    WAITS("LevelTargetDlg"),
    PLAN("TeachDlg", "", CLOSE),
    WAITS("HintWinStreakDlg"),
    PLAN("OutofMovesDialog", "", OUT_OF_MOVES),
    PLAN("StreakEndDialog", "", STREAK_END),
    PLAN("LevelRetryDialog", "level_retry", RETRY),
    PLAN("FirstLevelSuccessDlg", "", FIRST_WIN),
    PLAN("LevelSuccessDialog", "", SUCCESS),
    PLAN("OpenRewardDialog", "", OPEN_REWARD),
    PLAN("FoxBoxShowInsideDlg", "", FOX_BOX),
    PLAN("FoxGiftHintDlg", "", FOX_HINT),
    PLAN("WinStreakDialog", "", WIN_STREAK),
    WAITS("GetRewardDialog"),
    PLAN("LifeShopDialog", "life_shop", LIFE_SHOP),
    PLAN("CoinShopDialog", "coin_shop", COIN_SHOP),
    PLAN("JewelShopDialog", "jewel_shop", CLOSE),
    PLAN("SpinDialog", "spinner_dlg", SPIN),
    PLAN("QuestsDialog", "quest_dlg", CLOSE),
    PLAN("PiggyBankDlg", "piggy_bank", CLOSE),
    PLAN("FirstBuyThingsDlg", "first_buy", CLOSE),
    PLAN("SettingsDialog", "settings", SETTINGS),
    PLAN("QuitChallengeDialog", "challenge_quit", QUIT_CHALLENGE),
    PLAN("PurchaseRocketDialog", "buy_rocketbooster", ROCKET_SHOP),
    PLAN("PurchaseMagicCandyDialog", "buy_magicbooster", RAINBOW_SHOP),
    PLAN("PurchaseColorPickerDialog", "buy_colorpickerbooster", BRUSH_SHOP),
    PLAN("BoosterPickColorDialog", "", PICK_COLOR),
};
const DialogPlan FALLBACK_PLAN = PLAN(nullptr, "", FALLBACK);
const DialogPlan SCENES[] = {PLAN("Start", "", TITLE)};

#undef PLAN
#undef WAITS

}  // namespace

const CampaignPlan::DialogPlan& CampaignPlan::forDialog(const std::string& className, const std::string& name) {
    for (const DialogPlan& plan : DIALOGS) {
        if (className == plan.dialog || (!name.empty() && name == plan.name)) return plan;
    }
    return FALLBACK_PLAN;
}

const CampaignPlan::DialogPlan* CampaignPlan::forScene(const std::string& scene) {
    for (const DialogPlan& plan : SCENES) {
        if (scene == plan.dialog) return &plan;
    }
    return nullptr;
}

bool CampaignPlan::allows(const Step& step, Spend spend, const Purse& purse) {
    switch (step.need) {
    case Need::Nothing: return true;
    case Need::Lives: return purse.lives >= step.atLeast;
    case Need::Video: return spend == Spend::Affordable;
    case Need::Coins: return spend == Spend::Affordable && purse.coins >= step.atLeast;
    case Need::Jewels: return spend == Spend::Affordable && purse.jewels >= step.atLeast;
    }
    return false;
}

const char* CampaignPlan::spendName(Spend spend) { return spend == Spend::Affordable ? "affordable" : "never"; }

bool CampaignPlan::parseSpend(const std::string& text, Spend& out) {
    if (text == "never") {
        out = Spend::Never;
        return true;
    }
    if (text == "affordable") {
        out = Spend::Affordable;
        return true;
    }
    return false;
}
