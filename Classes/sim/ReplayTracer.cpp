/*
 * Watches a live level from outside and writes its events to a trace. beforeFrame() drives it: the
 * first call binds the layer, then each call settles the previous shot or turn, traces new aims
 * and updates the set of held fingers. A shot passes through two flags, first pending as a shot,
 * then as a turn if it took effect. finish() closes the trace once, and _over silences everything
 * after it.
 */
#include "sim/ReplayTracer.h"
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "core/GameState.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "sim/ShotBot.h"
#include "sim/SimTrace.h"
#include "ui/Popup.h"

// The board's callback captures this object, so it must be cleared before the tracer goes.
ReplayTracer::~ReplayTracer() { unbindGroups(); }

// Compares the remembered pointer with the live instance and never dereferences it, so it works
// after the layer is gone.
GamePlayLayer* ReplayTracer::layer() const {
    return _layer && GamePlayLayer::_instance == _layer ? _layer : nullptr;
}

void ReplayTracer::bind() {
    // Set even when no layer is found: binding is tried once, and beforeFrame() then finishes the
    // trace.
    _bound = true;
    _layer = GamePlayLayer::_instance;
    if (!_layer) return;
    _level = _layer->level;
    _trace.level(*_level);
    _layer->board->onGroupRegistered = [this](const BubbleList& group) {
        if (!_over) _trace.group(group);
    };
}

void ReplayTracer::unbindGroups() {
    if (GamePlayLayer* live = layer()) live->board->onGroupRegistered = nullptr;
}

// Reads _layer directly, so callers must have checked layer() first.
bool ReplayTracer::readyToShoot() const {
    if (GameState::_state != GameState::WAITING || !_layer->cannonReady || !_layer->currentBubble ||
        GameState::_isPaused || _layer->touchActive || _layer->friendThrowing) {
        return false;
    }
    return !dialogOpen(*_layer);
}

bool ReplayTracer::dialogOpen(const GamePlayLayer& layer) {
    for (eng::Node* child : layer.getChildren()) {
        if (dynamic_cast<Popup*>(child)) return true;
    }
    return false;
}

bool ReplayTracer::turnOver() const {
    return readyToShoot() || GameState::_state == GameState::WON || _layer->levelResult != 0;
}

void ReplayTracer::checkTurn(unsigned frame) {
    if (_shotPending) {
        // The release went in: the shot counts when it spent a move or left the waiting state.
        _shotPending = false;
        // With 20 moves before the shot, 19 now marks a turn. An unchanged count still does if the
        // state has left WAITING.
        if (_level->remainMove != _movesBeforeShot || GameState::_state != GameState::WAITING) _turnPending = true;
    }
    // Checked before the turn is written, because finish() writes a pending turn itself.
    if (_layer->levelResult != 0 || _layer->board->stalled) {
        finish(frame);
        return;
    }
    if (_turnPending && turnOver()) {
        _trace.turn(*_level, GameState::_state);
        _turnPending = false;
    }
}

// Runs before the frame's input is applied, so the board and path are logged as they stand before
// the shot. Without a current bubble the kind is 0.
void ReplayTracer::traceAim(float angle) {
    Board* board = _layer->board;
    Board::ShotTrace shot;
    board->traceShot(ShotBot::aimPoint(_layer->cannonPos, angle), shot);
    _trace.board(*board);
    const int kind = _layer->currentBubble ? static_cast<int>(_layer->currentBubble->kind.value) : 0;
    _trace.shot(angle, kind, shot);
    _shotPending = true;
    _movesBeforeShot = _level->remainMove;
}

void ReplayTracer::track(const std::vector<eng::InputEvent>& input) {
    for (const eng::InputEvent& event : input) {
        if (event.kind != eng::InputEvent::Kind::Touch) continue;
        if (event.phase == eng::TouchPhase::Began) {
            _held.insert(event.touchId);
        } else if (event.phase != eng::TouchPhase::Moved) {
            _held.erase(event.touchId);
        }
    }
}

void ReplayTracer::beforeFrame(unsigned frame, const std::vector<float>& aims,
                               const std::vector<eng::InputEvent>& input) {
    if (_over) return;
    if (!_bound) bind();
    if (!layer()) {
        // The attempt was left (its scene is gone) or never had a layer.
        finish(frame);
        return;
    }
    // track() runs last, so this set reflects input of earlier frames, not the one about to run.
    if (_held.empty()) {
        checkTurn(frame);
        if (_over) return;
    }
    for (float angle : aims) traceAim(angle);
    track(input);
}

void ReplayTracer::finish(unsigned frames, bool left) {
    if (_over) return;
    _over = true;
    _left = left;
    _frames = frames;
    GamePlayLayer* live = left ? nullptr : layer();
    int score = 0;
    int stars = 0;
    if (live) {
        if (_turnPending) _trace.turn(*_level, GameState::_state);
        // A result takes precedence over a stall, so a won level on a stalled board counts as Won.
        _outcome = live->levelResult > 0   ? SimRun::Outcome::Won
                   : live->levelResult < 0 ? SimRun::Outcome::Lost
                   : live->board->stalled  ? SimRun::Outcome::Stalled
                                           : SimRun::Outcome::Unfinished;
        score = _level->score;
        stars = _outcome == SimRun::Outcome::Won ? _level->getStar() : 0;
    }
    unbindGroups();
    // The frame that enters the scene is not counted, as the simulator counts a run's frames.
    _trace.end(outcomeName(), score, stars, frames > 0 ? frames - 1 : 0);
}
