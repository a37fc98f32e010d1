/*
 * Replays a logged level attempt through the input queue's drain hook: each drain counts as one
 * frame, for which the log's pauses, aims and input events are applied in that order and passed to
 * the tracer. The frame counter and the three log cursors only move forward, so one player object
 * makes one pass through its log. play() sets up the player data, the app and the scene around
 * such a pass and tears them down again, and verdict() holds its result against the log's end
 * line. Log and trace are kept by reference and must outlive the player.
 */
#include "sim/ReplayPlayer.h"
#include "board/Board.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "data/GameData.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/ReplayStart.h"
#include "sim/RunTeardown.h"
#include "sim/ReplayTracer.h"
#include "sim/SimTrace.h"

namespace {

constexpr unsigned FRAMES_PER_SECOND = 60;

}  // namespace

// The tracer takes the parameter `trace`, not `_trace`: members are initialised in the order they
// are declared, and `_trace` comes after `_tracer`.
ReplayPlayer::ReplayPlayer(const ReplayLog& log, SimTrace& trace)
    : _log(log), _tracer(std::make_unique<ReplayTracer>(trace)), _trace(trace) {}

// Defined here because the header only forward-declares ReplayTracer, and unique_ptr needs the
// whole type to delete it.
ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::attach(eng::InputQueue& queue) {
    detach();
    _queue = &queue;
    // The hook captures `this`, so detach() has to run before the player is destroyed. Attaching
    // again does not rewind the log.
    queue.setDrainHook([this](std::vector<eng::InputEvent>& events) { onDrain(events); });
}

void ReplayPlayer::detach() {
    if (_queue) _queue->setDrainHook(nullptr);
    _queue = nullptr;
}

bool ReplayPlayer::isOver() const { return _tracer->isOver(); }

// With an end line this is its frame count; a cut log whose last line names frame 500 stops at 500
// + 3600 = 4100.
unsigned ReplayPlayer::lastFrame() const {
    return _log.end.present ? _log.end.frames : _log.lastFrame() + GRACE_FRAMES;
}

void ReplayPlayer::onDrain(std::vector<eng::InputEvent>& events) {
    // Only the log plays: a click into the window while it replays changes nothing.
    events.clear();
    // Checked after the clear, so once the trace has ended the queue still hands out nothing.
    if (_tracer->isOver()) return;
    nextFrame(events);
    if (!_tracer->isOver() || _announced) return;
    _announced = true;
    if (onOver) onOver();
}

void ReplayPlayer::nextFrame(std::vector<eng::InputEvent>& events) {
    const unsigned frame = _frame++;
    // Integer division gives whole seconds: frames 0 to 59 keep the header's clock, frame 60 adds
    // one second, frame 150 adds two. Set first, since applyPause() reads the clock.
    if (_log.header.clockRuns) GameClock::setFake(_log.header.clock + frame / FRAMES_PER_SECOND);
    // Frames count from 0, so a log of 300 frames plays 0 to 299 and the drain numbered 300 ends
    // the trace. Leaving an attempt is no input event, so it is taken from the end line.
    if (frame >= lastFrame()) {
        _tracer->finish(frame, _log.end.present && _log.end.outcome == ReplayTracer::LEFT);
        return;
    }
    // Entries are matched by equality, so they must be in frame order: one stamped earlier than
    // the current frame would hold its cursor for good. Several entries for one frame are all
    // taken.
    while (_nextPause < _log.pauses.size() && _log.pauses[_nextPause].frame == frame) {
        applyPause(_log.pauses[_nextPause++].background);
    }
    std::vector<float> aims;
    while (_nextAim < _log.aims.size() && _log.aims[_nextAim].frame == frame) aims.push_back(_log.aims[_nextAim++].angle);
    while (_nextInput < _log.inputs.size() && _log.inputs[_nextInput].frame == frame) {
        events.push_back(_log.inputs[_nextInput++].event);
    }
    _tracer->beforeFrame(frame, aims, events);
}

// What the game does on going to the background and coming back (the music aside): the frames
// go on without updates, and the level's play time stops.
void ReplayPlayer::applyPause(bool background) {
    if (eng::Director* director = eng::Director::getInstance()) {
        if (background) {
            director->pause();
        } else {
            director->resume();
        }
    }
    if (Level* level = LevelManager::getInstance()->getCurrentLevel()) level->set_time(GameClock::now(), background);
}

ReplayPlayer::Result ReplayPlayer::result() const {
    Result result;
    result.outcome = _tracer->outcome();
    result.outcomeName = _tracer->outcomeName();
    result.frames = _tracer->frames();
    // Hashed from the trace's text the same way the recorder does it, or the two hashes could not
    // be compared.
    result.hash = ReplayLog::hashText(ReplayLog::fnv1a64(_trace.text()));
    return result;
}

bool ReplayPlayer::play(const ReplayLog& log, const std::string& name, const std::string& dataDir, SimTrace& trace,
                        Result& result, std::string& error) {
    result = Result();
    eng::FileUtils::getInstance()->setWritablePath(dataDir);
    // The player data goes into this folder's store, never into one opened before.
    GameData::destroyInstance();
    eng::SettingsStore::destroyInstance();
    GameState::reset();
    bool played = false;
    {
        // The block bounds the app's life: dropLevel() runs while the app still exists,
        // dropPlayer() after it is gone, and both run when the attempt could not be made too.
        eng::HeadlessApp app;
        app.director().setRenderer(nullptr);
        // The header's state has to be in place before the scene is created, as the recorder
        // captures it before the scene is built.
        if (ReplayStart::apply(log.header, error)) {
            eng::Scene* scene = GamePlayLayer::createScene();
            if (!scene || !GamePlayLayer::_instance) {
                error = "the scene of level " + std::to_string(log.header.level) + " cannot be built";
            } else {
                Board::replayLog = name;
                ReplayPlayer player(log, trace);
                // Attached before the first step, so that the first frame's drain is the log's
                // frame 0.
                player.attach(app.director().getInputQueue());
                app.runScene(scene);
                // One frame past the last lets the player end the trace where the log ended.
                for (unsigned i = 0; i <= player.lastFrame() && !player.isOver(); ++i) app.step();
                player.detach();
                result = player.result();
                Board::replayLog.clear();
                played = true;
            }
        }
        RunTeardown::dropLevel();
    }
    RunTeardown::dropPlayer();
    return played;
}

std::string ReplayPlayer::verdict(const ReplayLog& log, const Result& result, bool& same) {
    const std::string played = "played " + result.outcomeName +
                               " frames=" + std::to_string(result.frames) + " hash=" + result.hash;
    if (!log.end.present) {
        same = false;
        return "replay " + played + "; the log has no end line (cut short after frame " +
               std::to_string(log.lastFrame()) + "), nothing to compare";
    }
    // All three must agree: equal outcome and frames with another hash still count as different.
    same = log.end.outcome == result.outcomeName && log.end.frames == result.frames &&
           log.end.hash == result.hash;
    return "replay " + played + "; recorded " + log.end.outcome + " frames=" + std::to_string(log.end.frames) +
           " hash=" + log.end.hash + (same ? ": same" : ": DIFFERENT");
}
