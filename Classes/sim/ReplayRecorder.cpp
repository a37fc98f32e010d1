#include "sim/ReplayRecorder.h"
#include <chrono>
#include <cmath>
#include <cstdlib>
#include "board/Board.h"
#include "core/GameState.h"
#include "core/Math.h"
#include "engine/base/Log.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/ReplayCrashNote.h"
#include "sim/ReplayFolder.h"
#include "sim/ReplayStart.h"
#include "sim/ReplayTracer.h"

namespace {

// The barrel turns at most this far either side of straight up; a release beyond it shows no
// line and fires nothing.
constexpr float AIM_LIMIT_DEGREES = 80.0f;

// Any value will do as long as each attempt gets its own: the time mixed with the generator.
uint32_t freshSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks) ^ (static_cast<uint32_t>(ticks >> 32) * 2654435761u) ^
           static_cast<uint32_t>(std::rand());
}

}  // namespace

ReplayRecorder::ReplayRecorder() : _trace(std::make_unique<SimTrace>()) {}

ReplayRecorder::~ReplayRecorder() {
    // The queue may be gone already; finishing only touches the file and the trace's layer,
    // which the tracer checks is still live.
    finish();
}

void ReplayRecorder::write(const std::string& line) {
    if (!_file) return;
    std::fputs(line.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
}

bool ReplayRecorder::begin(const std::string& path, const ReplayLog::Header& header, eng::InputQueue& queue,
                           bool detectShots, std::string& error) {
    finish();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = path + ": cannot be written";
        return false;
    }
    _path = path;
    _detectShots = detectShots;
    _frame = 0;
    _aims.clear();
    _pauses.clear();
    _trace = std::make_unique<SimTrace>();
    _tracer = std::make_unique<ReplayTracer>(*_trace);
    write(ReplayLog::headerLine(header));
    Board::replayLog = path;
    ReplayCrashNote::setLog(path);
    if (_queue != &queue) {
        detach();
        _queue = &queue;
        queue.setDrainHook([this](std::vector<eng::InputEvent>& events) { onDrain(events); });
    }
    return true;
}

bool ReplayRecorder::beginAttempt(const std::string& folder, eng::InputQueue& queue, const std::string& source,
                                  std::string& error) {
    finish(true);
    const Level* level = LevelManager::getInstance()->getCurrentLevel();
    if (!level) {
        error = "no current level to record";
        return false;
    }
    const uint32_t seed = seedSource ? seedSource() : freshSeed();
    ReplayStart::seed(seed, level->levelNumber);
    ReplayLog::Header header;
    if (!ReplayStart::capture(seed, header, error)) return false;
    header.clockRuns = true;
    header.source = source;
    ReplayFolder logs(folder);
    const std::string path = logs.newLogPath(header.level, header.clock, error);
    return !path.empty() && begin(path, header, queue, true, error);
}

void ReplayRecorder::markAim(float angle) { _aims.push_back(angle); }

void ReplayRecorder::markBackground(bool background) {
    if (_file) _pauses.push_back(background);
}

// A release the level will take as a shot: the layer waits for one, no dialog is open, the
// cannon is loaded, the finger aims high enough and within the barrel's reach, and a line shows (or the press
// went in with this same frame, so the line is about to show).
void ReplayRecorder::detectShot(const std::vector<eng::InputEvent>& events) {
    GamePlayLayer* layer = _tracer->layer();
    if (!layer) return;
    bool pressedNow = false;
    for (const eng::InputEvent& event : events) {
        if (event.kind != eng::InputEvent::Kind::Touch) continue;
        if (event.phase == eng::TouchPhase::Began) pressedNow = true;
        if (event.phase != eng::TouchPhase::Ended && event.phase != eng::TouchPhase::Cancelled) continue;
        const bool waiting = GameState::_state == GameState::WAITING && !GameState::_isPaused &&
                             !GameState::_isEnded && layer->cannonReady && !layer->friendThrowing &&
                             !ReplayTracer::dialogOpen(*layer);
        const bool aimable = layer->preparedBooster == GamePlayLayer::NO_BOOSTER || layer->preparedBooster == 0;
        const float angle = Math::getRotation(layer->cannonPos, event.location);
        const bool high = event.location.y >= layer->cannonPos.y + GamePlayLayer::AIM_MIN_HEIGHT &&
                          std::fabs(angle) <= AIM_LIMIT_DEGREES;
        if (waiting && aimable && high && (layer->activeHintLine || pressedNow)) _aims.push_back(angle);
    }
}

void ReplayRecorder::onDrain(std::vector<eng::InputEvent>& events) {
    if (!_file) return;
    const unsigned frame = _frame++;
    if (_detectShots) detectShot(events);
    for (bool background : _pauses) write(ReplayLog::pauseLine({frame, background}));
    _pauses.clear();
    for (float angle : _aims) write(ReplayLog::aimLine({frame, angle}));
    for (const eng::InputEvent& event : events) write(ReplayLog::inputLine(frame, event));
    _tracer->beforeFrame(frame, _aims, events);
    _aims.clear();
    if (_tracer->isOver()) finish();
}

void ReplayRecorder::finish(bool left) {
    if (!_file) return;
    _tracer->finish(_frame, left);
    ReplayLog::End end;
    end.present = true;
    end.outcome = _tracer->outcomeName();
    end.frames = _tracer->frames();
    end.hash = ReplayLog::hashText(ReplayLog::fnv1a64(_trace->text()));
    write(ReplayLog::endLine(end));
    std::fclose(_file);
    _file = nullptr;
    _outcome = end.outcome;
    _frames = _tracer->frames();
    if (Board::replayLog == _path) Board::replayLog.clear();
    ReplayCrashNote::clear();
}

void ReplayRecorder::detach() {
    if (_queue) _queue->setDrainHook(nullptr);
    _queue = nullptr;
}
