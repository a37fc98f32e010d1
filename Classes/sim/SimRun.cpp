#include "sim/SimRun.h"
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "core/GameClock.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/OutofMovesDialog.h"
#include "gameplay/TeachDlg.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/ReplayRecorder.h"
#include "sim/ReplayStart.h"
#include "sim/RunTeardown.h"
#include "sim/ShotBot.h"
#include "sim/SimTrace.h"
#include "ui/Popup.h"

namespace {

// Monday 1 January 2024, 12:00 UTC: every run sees the same calendar, so daily features and
// weekly windows never make two runs differ.
constexpr GameClock::Seconds FIXED_NOW = 1704067200 + 12 * 3600;
// The press sits this far along the aim (of the release distance): at an 80-degree aim it
// is still more than 25 units above the cannon. When a control covers that point (the hero
// pig's button appears at 5 moves left), the press moves along the aim in these steps.
constexpr float PRESS_FRACTION = 0.6f;
constexpr float PRESS_FRACTION_STEP = 0.05f;
constexpr float PRESS_FRACTION_MIN = 0.35f;
constexpr float PRESS_FRACTION_MAX = 1.0f;
// A popup drops in for 0.45 s before its buttons sit still: wait this long before a tap.
constexpr unsigned POPUP_SETTLE_FRAMES = 40;
// A release the layer did not take (the cannon was not ready after all) is tried again this
// many times before the run gives up as unfinished.
constexpr int MAX_REFUSED_FIRES = 30;

// Whether a node is a T, remembered per dynamic type: the simulator asks it of every child of
// the level layer every frame while a popup lives, and a node's type never changes, so a
// dynamic_cast per new type is enough (the same answer as a cast per node, by construction).
template <typename T>
class KindTest {
public:
    bool operator()(const eng::Node* node) const {
        const std::type_info& type = typeid(*node);
        for (const auto& [known, answer] : _known) {
            if (known == &type) return answer;
        }
        const bool answer = dynamic_cast<const T*>(node) != nullptr;
        _known.emplace_back(&type, answer);
        return answer;
    }

private:
    mutable std::vector<std::pair<const std::type_info*, bool>> _known;
};

class Player {
public:
    Player(const SimRun::Config& config, SimTrace* trace, eng::HeadlessApp& app, GamePlayLayer* layer,
           ReplayRecorder* recorder)
        : _config(config), _trace(trace), _app(app), _layer(layer), _level(layer->level), _recorder(recorder) {
        _bot.setAimNoise(config.aimNoise, config.seed);
    }

    void play(SimRun::Result& result);

private:
    bool readyToShoot() const {
        return GameState::_state == GameState::WAITING && _layer->cannonReady && _layer->currentBubble &&
               !GameState::_isPaused && !_layer->touchActive && !_layer->friendThrowing && !dialogOpen();
    }
    // An open dialog takes every touch: the goal banner and the tutorials come and go on
    // their own or through answerDialogs.
    bool dialogOpen() const {
        if (Popup::getLiveCount() == 0) return false;
        for (eng::Node* child : _layer->getChildren()) {
            if (_isPopup(child)) return true;
        }
        return false;
    }
    bool turnOver() const {
        return readyToShoot() || GameState::_state == GameState::WON || _layer->levelResult != 0;
    }
    unsigned elapsed() const { return _app.frames() - _startFrame; }
    // The next aim, or false when there is nothing left to fire.
    bool nextAngle(float& angle);
    // True when the layer took the shot.
    bool fire(float angle);
    // A point on the aim from the cannon toward `release` that no control covers.
    eng::Vec2 pressPoint(const eng::Vec2& release) const;
    // Closes the tutorial and takes the quit of the out-of-moves offer, as a player who plays
    // on without help and without paying would; true when it tapped something.
    bool answerDialogs();
    void tapButtonOf(eng::Node* dialog, const char* name);

    const SimRun::Config& _config;
    SimTrace* _trace;
    eng::HeadlessApp& _app;
    GamePlayLayer* _layer;
    Level* _level;
    ReplayRecorder* _recorder;
    ShotBot _bot;
    size_t _nextShot = 0;
    unsigned _startFrame = 0;
    bool _lastFromList = false;
    eng::Node* _seenDialog = nullptr;
    unsigned _seenDialogFrame = 0;
    KindTest<Popup> _isPopup;
    KindTest<TeachDlg> _isTutorial;
};

eng::Vec2 Player::pressPoint(const eng::Vec2& release) const {
    const eng::Vec2 cannon = _layer->cannonPos;
    auto at = [&](float fraction) { return cannon + (release - cannon) * fraction; };
    auto usable = [&](const eng::Vec2& p) {
        return p.y >= cannon.y + GamePlayLayer::AIM_MIN_HEIGHT && !_layer->isOnControl(p);
    };
    if (usable(at(PRESS_FRACTION))) return at(PRESS_FRACTION);
    for (float step = PRESS_FRACTION_STEP; step < 1.0f; step += PRESS_FRACTION_STEP) {
        for (float fraction : {PRESS_FRACTION + step, PRESS_FRACTION - step}) {
            if (fraction >= PRESS_FRACTION_MIN && fraction <= PRESS_FRACTION_MAX && usable(at(fraction))) {
                return at(fraction);
            }
        }
    }
    return at(PRESS_FRACTION);
}

void Player::tapButtonOf(eng::Node* dialog, const char* name) {
    eng::Node* button = eng::seekNodeByName(dialog, name);
    if (!button) {
        eng::log("bubble-sim: the open dialog has no \"%s\" to press", name);
        return;
    }
    const eng::Vec2 at = button->convertToWorldSpaceAR(eng::Vec2::ZERO);
    _app.touchDown(at);
    _app.step();
    _app.touchUp(at);
    _app.step();
}

bool Player::answerDialogs() {
    if (Popup::getLiveCount() == 0) return false;
    eng::Node* dialog = nullptr;
    for (eng::Node* child : _layer->getChildren()) {
        if (_isTutorial(child) || (OutofMovesDialog::_instance && child == OutofMovesDialog::_instance)) {
            dialog = child;
        }
    }
    if (!dialog) return false;
    if (dialog != _seenDialog) {
        _seenDialog = dialog;
        _seenDialogFrame = _app.frames();
    }
    if (_app.frames() - _seenDialogFrame < POPUP_SETTLE_FRAMES) return false;
    tapButtonOf(dialog, "btn_close");
    _seenDialogFrame = _app.frames();
    return true;
}

bool Player::nextAngle(float& angle) {
    _lastFromList = _nextShot < _config.shots.size();
    if (_lastFromList) {
        angle = _config.shots[_nextShot++];
        return true;
    }
    if (!_config.bot) return false;
    BubbleSprite* next = _layer->nextBubble;
    angle = _bot.chooseAngle(*_layer->board, _level->mode, _layer->currentBubble->kind,
                             next ? next->kind : BubbleKind());
    return true;
}

bool Player::fire(float angle) {
    Board* board = _layer->board;
    const eng::Vec2 release = ShotBot::aimPoint(_layer->cannonPos, angle);
    const eng::Vec2 press = pressPoint(release);
    const int movesBefore = _level->remainMove;
    if (_trace) {
        Board::ShotTrace shot;
        board->traceShot(release, shot);
        _trace->board(*board);
        _trace->shot(angle, static_cast<int>(_layer->currentBubble->kind.value), shot);
    }
    if (_recorder) _recorder->markAim(angle);
    _app.touchDown(press);
    _app.step();
    _app.touchMove(release);
    _app.step();
    _app.touchUp(release);
    _app.step();
    return _level->remainMove != movesBefore || GameState::_state != GameState::WAITING;
}

void Player::play(SimRun::Result& result) {
    _startFrame = _app.frames();
    if (_trace) {
        _trace->level(*_level);
        // The input log's own trace may listen already.
        auto earlier = std::move(_layer->board->onGroupRegistered);
        _layer->board->onGroupRegistered = [this, earlier](const BubbleList& group) {
            if (earlier) earlier(group);
            _trace->group(group);
        };
    }
    bool turnPending = false;
    bool outOfShots = false;
    int refused = 0;
    while (_layer->levelResult == 0 && elapsed() < _config.frameCap && !outOfShots && refused < MAX_REFUSED_FIRES &&
           !_layer->board->stalled) {
        if (turnPending && turnOver()) {
            if (_trace) _trace->turn(*_level, GameState::_state);
            turnPending = false;
        }
        float angle = 0.0f;
        if (answerDialogs()) {
            continue;
        } else if (!readyToShoot()) {
            _app.step();
        } else if (!nextAngle(angle)) {
            outOfShots = true;
        } else if (fire(angle)) {
            ++result.movesUsed;
            turnPending = true;
            refused = 0;
        } else {
            ++refused;
            eng::log("bubble-sim: the shot at %.2f degrees was refused (moves left %d, state %d); trying again",
                     angle, _level->remainMove, GameState::_state);
            // A given aim is fired again, not skipped.
            if (_lastFromList) --_nextShot;
            _app.step();
        }
    }
    if (turnPending && _trace) _trace->turn(*_level, GameState::_state);
    _layer->board->onGroupRegistered = nullptr;
    result.outcome = _layer->levelResult > 0   ? SimRun::Outcome::Won
                     : _layer->levelResult < 0 ? SimRun::Outcome::Lost
                     : _layer->board->stalled  ? SimRun::Outcome::Stalled
                                               : SimRun::Outcome::Unfinished;
    result.score = _level->score;
    result.stars = result.outcome == SimRun::Outcome::Won ? _level->getStar() : 0;
    result.frames = elapsed();
    if (_trace) _trace->end(SimRun::outcomeName(result.outcome), result.score, result.stars, result.frames);
}

// Begins the run's input log, when asked for, right before the scene is built.
bool recordIfAsked(const SimRun::Config& config, eng::HeadlessApp& app, ReplayRecorder& recorder, std::string& error) {
    if (config.replayPath.empty()) return true;
    ReplayLog::Header header;
    if (!ReplayStart::capture(config.seed, header, error)) return false;
    header.source = "bubble-sim";
    header.recipe.present = true;
    header.recipe.shots = config.shots;
    header.recipe.bot = config.bot;
    header.recipe.aimNoise = config.aimNoise;
    header.recipe.frameCap = config.frameCap;
    return recorder.begin(config.replayPath, header, app.director().getInputQueue(), false, error);
}

}  // namespace

const char* SimRun::outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Stalled: return "stalled";
    case Outcome::Unfinished: break;
    }
    return "unfinished";
}

bool SimRun::play(const Config& config, SimTrace* trace, Result& result, std::string& error) {
    result = Result();
    RunTeardown::startRun();
    std::srand(config.seed);
    // Named in the board's line when a turn stalls.
    Board::runSeed = config.seed;
    eng::FileUtils::getInstance()->setWritablePath(config.dataDir);
    GameClock::setTimeZone("UTC");
    GameClock::setFake(FIXED_NOW);
    GameState::reset();
    Level::resetDrawState();
    bool played = false;
    {
        eng::HeadlessApp app;
        // Nothing looks at the frames: skip walking the scene graph to draw them.
        app.director().setRenderer(nullptr);
        LevelManager* manager = LevelManager::getInstance();
        manager->load();
        if (!manager->setCurrentLevel(config.levelNumber)) {
            error = "level " + std::to_string(config.levelNumber) + " cannot be made current (there are " +
                    std::to_string(manager->levelCount) + " levels)";
        } else {
            // The world map prepares the friend target when it opens a level.
            manager->getCurrentLevel()->initBubbleCollection();
            ReplayRecorder recorder;
            eng::Scene* scene = nullptr;
            if (recordIfAsked(config, app, recorder, error)) {
                scene = GamePlayLayer::createScene();
                if (!scene || !GamePlayLayer::_instance) {
                    error = "the level scene of level " + std::to_string(config.levelNumber) + " cannot be built";
                }
            }
            if (error.empty()) {
                app.runScene(scene);
                Player(config, trace, app, GamePlayLayer::_instance, recorder.isRecording() ? &recorder : nullptr)
                    .play(result);
                recorder.finish();
                played = true;
            }
            recorder.detach();
        }
        RunTeardown::dropLevel();
    }
    RunTeardown::dropPlayer();
    return played;
}
