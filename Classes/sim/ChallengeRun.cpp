/*
 * A stored player is prepared, the game is launched without drawing, and a loop then plays the
 * challenge one decision at a time. Before each decision play() takes in the driver's reports and
 * checks for a loss, a stalled turn or a screen that no longer changes. act() then chooses by what
 * is on screen: a dialog first, then a level, the challenge screen, the map and at last other
 * screens. The waits between presses run game frames, so the game clock and the stuck check move
 * with them. The stored level has to be written before launch, and the results read before the
 * driver is torn down.
 */
#include "sim/ChallengeRun.h"
#include <chrono>
#include <cstdio>
#include <set>
#include <vector>
#include "board/Board.h"
#include "core/BoosterType.h"
#include "core/ChallengeLevelType.h"
#include "data/GameData.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "scenes/ChallengeScene.h"
#include "scenes/LevelSelectScene.h"
#include "sim/CampaignBot.h"
#include "sim/CampaignPlan.h"
#include "sim/CampaignTrace.h"
#include "sim/GameDriver.h"
#include "sim/LevelAttempts.h"
#include "ui/Popup.h"

namespace {

// After a press the screen is given this long to answer before the next decision.
constexpr int FRAMES_AFTER_TAP = 20;
// A screen without anything to press is looked at again after this many frames.
constexpr int FRAMES_WAITING = 10;
// Inside a level the cannon is checked this often while a shot resolves.
constexpr int FRAMES_IN_LEVEL = 2;
// The challenge screen fades its cover for 1 s when it comes back from a level and only then
// walks the indicator to the next level by itself; a press before that would open the next
// start dialog twice. The screen must have been quiet this long before the bot presses.
constexpr unsigned QUIET_FRAMES = 90;

// A player who has come this far: the stored top level, written before the game loads it.
void makePlayer(const std::string& dataDir) {
    eng::FileUtils::getInstance()->setWritablePath(dataDir);
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    // The level is only ever raised: a folder without one reads 1 and gets 300, while one that
    // holds 450 keeps it.
    if (store->getIntegerForKey("toplevel", 1) < ChallengeRun::START_TOP_LEVEL) {
        store->setIntegerForKey("toplevel", ChallengeRun::START_TOP_LEVEL);
        store->flush();
    }
    // The instance used here is dropped, so the game does not start on this one.
    eng::SettingsStore::destroyInstance();
}

// What the bonus gifts can change in the player's stock.
struct Stock {
    int coins = 0;
    int boosters[BOOSTER_TYPE_COUNT] = {};
    bool unlimited = false;

    static Stock now() {
        GameData* data = GameData::getInstance();
        Stock stock;
        stock.coins = data->getCoin();
        for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) stock.boosters[i] = data->getBoosterCount(static_cast<BoosterType>(i));
        stock.unlimited = data->isUnlimitedEnergy();
        return stock;
    }
};

// The gifts of a run of `type` that landed between `before` and `after`.
int giftsLanded(int type, const Stock& before, const Stock& after) {
    int landed = 0;
    for (const ChallengeScene::Gift& gift : ChallengeScene::gChallengeBonusLevelRewards[type == 1 ? 1 : 0]) {
        // Kinds below BOOSTER_TYPE_COUNT are booster indexes and are tested first. Kinds 3 and 4
        // reach the coin and energy branches only while that count is no more than 3.
        if (gift.kind >= 0 && gift.kind < BOOSTER_TYPE_COUNT) {
            landed += after.boosters[gift.kind] - before.boosters[gift.kind] >= gift.count;
        } else if (gift.kind == 3) {
            landed += after.coins - before.coins >= gift.count;
        } else if (gift.kind == 4) {
            landed += after.unlimited;
        }
    }
    return landed;
}

class ChallengePlayer {
public:
    ChallengePlayer(GameDriver& driver, unsigned stuckFrames, CampaignTrace* trace, SimTrace* levelTrace)
        : _driver(driver), _stuckFrames(stuckFrames), _trace(trace), _bot(levelTrace) {
        // The type is kept from the start because collecting the bonus switches the stored one.
        // The game must be launched by now.
        _type = GameData::getInstance()->getChallengeLevelType();
    }

    void play(ChallengeRun::Result& result);

private:
    void act();
    void answerDialog(Popup* top);
    bool tapPlanned(const CampaignPlan::DialogPlan& plan, Popup* root);
    void inLevel(GamePlayLayer& layer);
    void onChallengeScene(ChallengeScene& scene);
    void collectBonus();
    bool tap(const std::string& button);
    std::string signature();
    std::string where();

    GameDriver& _driver;
    unsigned _stuckFrames;
    CampaignTrace* _trace;
    CampaignBot _bot;
    int _type = 0;
    LevelAttempts _levels;
    int _gifts = 0;
    bool _bonus = false;
    // The first frame of the challenge screen's current quiet spell (no dialog, not moving).
    unsigned _quietSince = 0;
    // While this is false, _quietSince is out of date and must not be read.
    bool _quiet = false;
    // Holding a reference keeps the last dialog's address from being reused, so a new dialog
    // cannot be mistaken for it.
    eng::RefPtr<Popup> _planDialog;
    std::set<std::string> _pressed;
};

// When there is no such button no frame is run, so the caller has to step itself or the loop would
// spin with the clock standing still.
bool ChallengePlayer::tap(const std::string& button) {
    if (!_driver.tapButton(button)) return false;
    _driver.step(FRAMES_AFTER_TAP);
    return true;
}

// Presses the first usable step and remembers it for as long as the same dialog is on top. With a
// `once` step A before a step B, the first call presses A and the next one B. False means nothing
// was pressed and no frame has run.
bool ChallengePlayer::tapPlanned(const CampaignPlan::DialogPlan& plan, Popup* root) {
    if (root != _planDialog.get()) {
        _planDialog = root;
        _pressed.clear();
    }
    GameData* data = GameData::getInstance();
    const CampaignPlan::Purse purse{data->getCoin(), data->getJewel(), data->getEnergy()};
    for (int i = 0; i < plan.count; ++i) {
        const CampaignPlan::Step& step = plan.steps[i];
        // Spend::Never rules out steps that cost coins, jewels or a video. The purse still matters
        // for a step that needs a life.
        if ((step.once && _pressed.count(step.button)) || !CampaignPlan::allows(step, CampaignPlan::Spend::Never, purse)) {
            continue;
        }
        // With a dialog the search stays inside it, so a button of the same name elsewhere is not
        // pressed by mistake.
        eng::Node* button = root ? _driver.findButtonIn(root, step.button) : _driver.findButton(step.button);
        if (!button) continue;
        _pressed.insert(step.button);
        _driver.tap(GameDriver::worldCentre(button));
        _driver.step(FRAMES_AFTER_TAP);
        return true;
    }
    return false;
}

void ChallengePlayer::answerDialog(Popup* top) {
    // The map may offer its own top level on arrival; the run plays the challenge's levels.
    if (_driver.layerOnScreen<LevelSelectScene>() && _driver.topDialogClass() == "LevelStartDialog") {
        // Without a close button to press, the dialog is handled by its plan like the others.
        if (eng::Node* close = _driver.findButtonIn(top, "btn_close")) {
            _driver.tap(GameDriver::worldCentre(close));
            _driver.step(FRAMES_AFTER_TAP);
            return;
        }
    }
    const CampaignPlan::DialogPlan& plan = CampaignPlan::forDialog(_driver.topDialogClass(), _driver.currentDialog());
    if (plan.waits) {
        _driver.step(FRAMES_WAITING);
        return;
    }
    if (tapPlanned(plan, top)) return;
    // The back key is the last resort, for a dialog where no planned button could be pressed. It
    // waits until the dialog accepts the key and no action is running on it.
    if (top->isBackKeyEnabled() && top->getNumberOfRunningActions() == 0) {
        _driver.back();
        _driver.step(FRAMES_AFTER_TAP);
        return;
    }
    _driver.step(FRAMES_WAITING);
}

void ChallengePlayer::inLevel(GamePlayLayer& layer) {
    // Once the level has ended no more moves are made and only frames run, until the next dialog
    // or screen takes over. Before that a booster tutorial goes ahead of an armed rocket, and the
    // rocket ahead of an ordinary shot.
    if (!_levels.levelEnded() && _bot.followBoosterTutorial(_driver, layer)) {
        _driver.step(FRAMES_AFTER_TAP);
        return;
    }
    if (!_levels.levelEnded() && _bot.fireArmedRocket(_driver, layer)) return;
    if (!_levels.levelEnded() && CampaignBot::readyToShoot(layer)) {
        _bot.shoot(_driver, layer);
        return;
    }
    _driver.step(FRAMES_IN_LEVEL);
}

void ChallengePlayer::collectBonus() {
    // The stock has to be read before the press, as the gifts are found by the difference.
    const Stock before = Stock::now();
    if (!tap("btn_giftget")) return;
    GameData* data = GameData::getInstance();
    // Collected: the next run has begun (index 0, the other type).
    if (data->getChallengeLevelIndex() != 0 || data->getChallengeLevelType() != 1 - _type) return;
    // The finished run's type picks the gift table, since the stored type has already changed. If
    // the new run had not begun, the early return above leaves _bonus false and a later pass can
    // try again.
    _gifts = giftsLanded(_type, before, Stock::now());
    _bonus = true;
}

void ChallengePlayer::onChallengeScene(ChallengeScene& scene) {
    if (scene.isMoving()) {
        _quiet = false;
        _driver.step(FRAMES_WAITING);
        return;
    }
    // The quiet spell is timed from the first pass that finds the screen at rest; a dialog,
    // movement or another screen starts it over.
    if (!_quiet) {
        _quiet = true;
        _quietSince = _driver.frames();
    }
    // Levels are counted from 0, so in a run of 5 the indexes 0 to 4 are levels and 5 is the
    // bonus.
    const bool atBonus = GameData::getInstance()->getChallengeLevelIndex() >= challengeLevelCount(_type);
    if (atBonus && _driver.findButton("btn_giftget")) {
        collectBonus();
        return;
    }
    // The button is not even looked for until the spell is long enough. Quiet since frame 1000 and
    // looked at every 10 frames, the screen gets its press at frame 1090.
    if (_driver.frames() - _quietSince < QUIET_FRAMES || !tap("btn_challenge")) _driver.step(FRAMES_WAITING);
}

void ChallengePlayer::act() {
    // Dialogs come first because they lie over a level or a map that is still on screen beneath
    // them.
    if (Popup* top = _driver.topDialog()) {
        _quiet = false;
        answerDialog(top);
        return;
    }
    if (GamePlayLayer* level = _driver.layerOnScreen<GamePlayLayer>()) {
        _quiet = false;
        inLevel(*level);
        return;
    }
    if (ChallengeScene* scene = _driver.layerOnScreen<ChallengeScene>()) {
        onChallengeScene(*scene);
        return;
    }
    _quiet = false;
    // The map's button has the same name as the challenge screen's but needs no quiet spell, so
    // the challenge screen is handled before this.
    if (_driver.layerOnScreen<LevelSelectScene>()) {
        if (!tap("btn_challenge")) _driver.step(FRAMES_WAITING);
        return;
    }
    const CampaignPlan::DialogPlan* plan = CampaignPlan::forScene(_driver.currentScene());
    if (!plan || !tapPlanned(*plan, nullptr)) _driver.step(FRAMES_WAITING);
}

// Everything that counts as progress, joined into one string for play() to compare. Shots and
// attempts are in it because a long level changes neither screen nor index; without them steady
// play could pass for being stuck.
std::string ChallengePlayer::signature() {
    GameData* data = GameData::getInstance();
    std::string text = _driver.currentScene() + '|' + _driver.topDialogClass();
    text += '|' + std::to_string(_driver.layerOnScreen<ChallengeScene>() != nullptr);
    text += '|' + std::to_string(data->getChallengeLevelIndex()) + '|' + std::to_string(data->getCoin());
    text += '|' + std::to_string(_bot.shots()) + '|' + std::to_string(_levels.attempts());
    return text;
}

std::string ChallengePlayer::where() {
    const std::string dialog = _driver.topDialogClass();
    const std::string screen = _driver.layerOnScreen<ChallengeScene>() ? std::string("ChallengeScene")
                               : _driver.currentScene().empty() ? std::string("an unreported screen")
                                                                : _driver.currentScene();
    return screen + (dialog.empty() ? "" : " under " + dialog) + " at challenge index " +
           std::to_string(GameData::getInstance()->getChallengeLevelIndex());
}

void ChallengePlayer::play(ChallengeRun::Result& result) {
    std::string last;
    unsigned lastChange = _driver.frames();
    while (!_bonus && _levels.lost() == 0) {
        _levels.noteReports(_driver, _trace, _bot);
        _levels.notePlay(_driver, _bot);
        // The reports just read may have brought the loss, so it is checked again before another
        // button is pressed.
        if (_levels.lost() > 0) break;
        GamePlayLayer* level = _driver.layerOnScreen<GamePlayLayer>();
        // A stalled turn ends the run at once, with its own reason, instead of waiting for the
        // frame limit.
        if (level && level->board && level->board->stalled) {
            result.stuckAt = where() + ", its turn stalled";
            break;
        }
        const std::string now = signature();
        if (now != last) {
            last = now;
            // The limit counts from the last change: with 10800 frames and a change at frame 500,
            // the run stops on the first pass after frame 11300.
            lastChange = _driver.frames();
        } else if (_driver.frames() - lastChange > _stuckFrames) {
            result.stuckAt = where();
            break;
        }
        act();
    }
    // These are filled in however the loop ended. A stuck run has both flags false and stuckAt
    // set.
    result.bonus = _bonus;
    result.lost = _levels.lost() > 0;
    result.type = _type;
    result.levels = challengeLevelCount(_type);
    result.passed = _levels.passed();
    result.gifts = _gifts;
    result.jewels = GameData::getInstance()->getJewel();
    result.simSeconds = _driver.simSeconds();
}

}  // namespace

bool ChallengeRun::run(const Config& config, CampaignTrace* trace, SimTrace* levelTrace, Result& result,
                       std::string& error) {
    const auto wallStart = std::chrono::steady_clock::now();
    result = Result();
    makePlayer(config.dataDir);
    bool launched = false;
    {
        // The driver is declared after the app and so destroyed before it, which it needs because
        // its teardown still runs frames on the director.
        eng::HeadlessApp app;
        // Nothing looks at the frames: skip walking the scene graph to draw them.
        app.director().setRenderer(nullptr);
        GameDriver driver(app.director());
        GameDriver::Config launch;
        launch.dataDir = config.dataDir;
        launch.seed = config.seed;
        launched = driver.launch(launch, error);
        // The player is a temporary, gone at the end of this statement, so its hold on a dialog is
        // released before the driver's teardown. A failed launch leaves the result at its
        // defaults, apart from wallSeconds.
        if (launched) ChallengePlayer(driver, config.stuckFrames, trace, levelTrace).play(result);
    }
    // Taken after the block, so launch and teardown are part of the time.
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return launched;
}

// The line does not tell how the run ended: bonus, lost and stuckAt have to be read from the
// result itself.
std::string ChallengeRun::format(const Result& result) {
    char line[200];
    std::snprintf(line, sizeof line, "challenge type=%d levels=%d passed=%d gifts=%d jewels=%d simSeconds=%.1f wallSeconds=%.2f",
                  result.type, result.levels, result.passed, result.gifts, result.jewels, result.simSeconds,
                  result.wallSeconds);
    return line;
}
