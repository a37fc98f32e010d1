#include "sim/Campaign.h"
#include <chrono>
#include <vector>
#include "data/GameData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "core/GameState.h"
#include "board/Board.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "scenes/LevelSelectScene.h"
#include "sim/CampaignTrace.h"
#include "sim/GameDriver.h"
#include "ui/Popup.h"

namespace {

// After a press the screen is given this long to answer (a press feedback, a dialog's drop-in)
// before the next decision, so one press is never taken for two.
constexpr int FRAMES_AFTER_TAP = 20;
// A dialog that closes on its own, or a screen without anything to press, is looked at again
// after this many frames.
constexpr int FRAMES_WAITING = 10;
// Inside a level the cannon is checked this often while a shot resolves.
constexpr int FRAMES_IN_LEVEL = 2;

// The map's level buttons: this layout name, their level as the tag.
constexpr const char* LEVEL_BUTTON = "btn";
// Where the map is dragged: the left edge, clear of the level path.
constexpr float DRAG_X = 160.0f;
constexpr float SCREEN_HEIGHT = 1280.0f;
// One drag of the map: a finger moving this far over this many frames, then the glide.
constexpr float MAP_DRAG = 480.0f;
constexpr int MAP_DRAG_FRAMES = 12;
constexpr int FRAMES_AFTER_DRAG = 45;

bool shownInTree(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Campaign::Campaign(GameDriver& driver, const Config& config, CampaignTrace* trace, SimTrace* levelTrace)
    : _driver(driver), _config(config), _trace(trace), _bot(levelTrace) {
    _bot.setAimNoise(config.aimNoise, config.seed);
}

Campaign::~Campaign() = default;

CampaignPlan::Purse Campaign::purse() const {
    GameData* data = GameData::getInstance();
    CampaignPlan::Purse purse;
    purse.coins = data->getCoin();
    purse.jewels = data->getJewel();
    purse.lives = data->getEnergy();
    return purse;
}

std::string Campaign::signature() {
    const CampaignPlan::Purse now = purse();
    std::string text = _driver.currentScene();
    text += '|' + _driver.topDialogClass();
    text += '|' + std::to_string(now.lives) + '|' + std::to_string(now.coins) + '|' + std::to_string(now.jewels);
    text += '|' + std::to_string(GameData::getInstance()->getTopLevel()) + '|' + std::to_string(_bot.shots());
    text += '|' + std::to_string(_levels.attempts());
    return text;
}

bool Campaign::tapPlanned(const CampaignPlan::DialogPlan& plan, Popup* root) {
    if (root != _planDialog.get()) {
        _planDialog = root;
        _pressed.clear();
    }
    const CampaignPlan::Purse now = purse();
    for (int i = 0; i < plan.count; ++i) {
        const CampaignPlan::Step& step = plan.steps[i];
        if ((step.once && _pressed.count(step.button)) || !CampaignPlan::allows(step, _config.spend, now)) continue;
        eng::Node* button = root ? _driver.findButtonIn(root, step.button) : _driver.findButton(step.button);
        if (!button) continue;
        _pressed.insert(step.button);
        _driver.tap(GameDriver::worldCentre(button));
        _driver.step(FRAMES_AFTER_TAP);
        return true;
    }
    return false;
}

void Campaign::answerDialog(Popup* top) {
    const CampaignPlan::DialogPlan& plan = CampaignPlan::forDialog(_driver.topDialogClass(), _driver.currentDialog());
    if (plan.waits || tapPlanned(plan, top)) {
        if (plan.waits) _driver.step(FRAMES_WAITING);
        return;
    }
    // Nothing of the plan is on screen yet (the dialog is still dropping in), or the dialog is
    // one the plan does not know and has none of the usual buttons: the back key, when it
    // listens, is what a player would try.
    if (top->isBackKeyEnabled() && top->getNumberOfRunningActions() == 0) {
        _driver.back();
        _driver.step(FRAMES_AFTER_TAP);
        return;
    }
    _driver.step(FRAMES_WAITING);
}

// The level's button on screen, or null; when it is off screen (or its segment of the map is
// not even labelled with it), the map is dragged towards it, the way a player looks for it.
eng::Node* Campaign::levelButton(LevelSelectScene& map, int level) {
    std::vector<eng::Node*> nodes;
    map.collectInDrawOrder(nodes);
    float wantedY = -1.0f;
    bool seen = false;
    for (eng::Node* node : nodes) {
        if (node->getName() != LEVEL_BUTTON || node->getTag() < 1 || !shownInTree(node)) continue;
        if (node->getTag() == level) {
            if (eng::Node* button = _driver.findButtonIn(node->getParent(), LEVEL_BUTTON)) {
                if (button->getTag() == level) return button;
            }
            wantedY = GameDriver::worldCentre(node).y;
            seen = true;
            break;
        }
        // Levels climb up the map: a higher one on screen means the wanted one lies below.
        if (!seen) wantedY = node->getTag() > level ? -1.0f : SCREEN_HEIGHT + 1.0f;
    }
    const float middle = SCREEN_HEIGHT / 2;
    const float lift = wantedY < middle ? MAP_DRAG : -MAP_DRAG;
    _driver.drag(eng::Vec2(DRAG_X, middle - lift / 2), eng::Vec2(DRAG_X, middle + lift / 2), MAP_DRAG_FRAMES);
    _driver.step(FRAMES_AFTER_DRAG);
    return nullptr;
}

void Campaign::onMap(LevelSelectScene& map) {
    GameData* data = GameData::getInstance();
    if (data->getEnergy() < 1) {
        _driver.stepSeconds(LIFE_WAIT_STEP_SECONDS);
        _lifeWait += LIFE_WAIT_STEP_SECONDS;
        return;
    }
    _lifeWait = 0;
    eng::Node* button = levelButton(map, data->getTopLevel());
    if (!button) return;
    _driver.tap(GameDriver::worldCentre(button));
    _driver.step(FRAMES_AFTER_TAP);
}

void Campaign::inLevel(GamePlayLayer* layer) {
    if (!_levels.levelEnded() && _bot.followBoosterTutorial(_driver, *layer)) {
        _driver.step(FRAMES_AFTER_TAP);
        return;
    }
    if (!_levels.levelEnded() && _bot.fireArmedRocket(_driver, *layer)) return;
    const bool ready = !_levels.levelEnded() && CampaignBot::readyToShoot(*layer);
    if (ready && _config.spend == CampaignPlan::Spend::Affordable && _bot.useBooster(_driver, *layer, purse().jewels)) {
        _driver.step(FRAMES_AFTER_TAP);
        return;
    }
    if (ready) {
        _bot.shoot(_driver, *layer);
        return;
    }
    _driver.step(FRAMES_IN_LEVEL);
}

void Campaign::act() {
    if (Popup* top = _driver.topDialog()) {
        answerDialog(top);
        return;
    }
    if (GamePlayLayer* level = _driver.layerOnScreen<GamePlayLayer>()) {
        inLevel(level);
        return;
    }
    if (LevelSelectScene* map = _driver.layerOnScreen<LevelSelectScene>()) {
        onMap(*map);
        return;
    }
    const CampaignPlan::DialogPlan* plan = CampaignPlan::forScene(_driver.currentScene());
    if (!plan || !tapPlanned(*plan, nullptr)) _driver.step(FRAMES_WAITING);
}

std::string Campaign::where() {
    const std::string dialog = _driver.topDialogClass();
    return (_driver.currentScene().empty() ? std::string("an unreported screen") : _driver.currentScene()) +
           (dialog.empty() ? "" : " under " + dialog) + " at top level " +
           std::to_string(GameData::getInstance()->getTopLevel()) + describeLevel();
}

// What a level that holds the bot looks like: the run state and the cannon.
std::string Campaign::describeLevel() {
    GamePlayLayer* layer = _driver.layerOnScreen<GamePlayLayer>();
    if (!layer) return "";
    return " (level " + std::to_string(layer->level->levelNumber) + ": state " + std::to_string(GameState::_state) +
           (GameState::_isPaused ? ", paused" : "") + (GameState::_isEnded ? ", ended" : "") +
           (layer->cannonReady ? "" : ", cannon not ready") + (layer->currentBubble ? "" : ", no bubble") +
           ", result " + std::to_string(layer->levelResult) + ", " + std::to_string(layer->level->remainMove) +
           " moves)";
}

void Campaign::fill(Result& result) const {
    GameData* data = GameData::getInstance();
    result.passed = _levels.passed();
    result.done = _levels.passed() >= _config.levels;
    result.topLevel = data->getTopLevel();
    result.attempts = _levels.attempts();
    result.coins = data->getCoin();
    result.jewels = data->getJewel();
    result.lives = data->getEnergy();
    result.simSeconds = _driver.simSeconds();
}

Campaign::Result Campaign::run() {
    const auto wallStart = std::chrono::steady_clock::now();
    Result result;
    std::string last;
    unsigned lastChange = _driver.frames();
    while (true) {
        _levels.noteReports(_driver, _trace, _bot);
        _levels.notePlay(_driver, _bot);
        if (_levels.passed() >= _config.levels) break;
        // A board that says its turn has stalled will not come back: stuck at once.
        GamePlayLayer* level = _driver.layerOnScreen<GamePlayLayer>();
        const bool stalled = level && level->board && level->board->stalled;
        const std::string now = signature();
        if (stalled) {
            result.stuckAt = where() + ", its turn stalled";
            break;
        }
        if (now != last) {
            last = now;
            lastChange = _driver.frames();
        } else if (_driver.frames() - lastChange > _config.stuckFrames || _lifeWait > MAX_LIFE_WAIT_SECONDS) {
            result.stuckAt = where();
            break;
        }
        act();
    }
    fill(result);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}
