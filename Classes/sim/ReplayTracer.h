#pragma once
#include <set>
#include <string>
#include <vector>
#include "engine/events/InputQueue.h"
#include "sim/SimRun.h"

class GamePlayLayer;
class Level;
class SimTrace;

// The trace of a level attempt, written frame by frame from what the attempt does, the same
// lines in the same places as a level run of the simulator writes them: the level, each shot's
// board and path when its aim is taken, the bursts, each turn once it is over, the end. The
// recorder of an attempt and its replay both run one, so the two traces can be compared by
// their hashes.
//
// Frames count from the attempt's first (the one that enters its scene). A turn and the end
// are looked at only between frames with no finger down, as the simulator looks between its
// gestures.
class ReplayTracer {
public:
    explicit ReplayTracer(SimTrace& trace) : _trace(trace) {}
    ~ReplayTracer();
    ReplayTracer(const ReplayTracer&) = delete;
    ReplayTracer& operator=(const ReplayTracer&) = delete;

    // Right before frame `frame` runs with `input`, after the aims taken before it. The first
    // call binds the live level layer. Nothing once the attempt is over.
    void beforeFrame(unsigned frame, const std::vector<float>& aims, const std::vector<eng::InputEvent>& input);
    // Ends the trace before frame `frames` (a pending turn, then the end line). Idempotent.
    // `left`: the attempt was left for another (a restart builds the next scene while this one
    // still stands, on a level already reset): the end says "left" and reads nothing of it.
    void finish(unsigned frames, bool left = false);

    bool isOver() const { return _over; }
    SimRun::Outcome outcome() const { return _outcome; }
    // The end line's result: the outcome's name, or "left".
    const char* outcomeName() const { return _left ? LEFT : SimRun::outcomeName(_outcome); }
    static constexpr const char* LEFT = "left";
    unsigned frames() const { return _frames; }
    bool anyFingerDown() const { return !_held.empty(); }
    // The layer of the attempt while it lives, else null.
    GamePlayLayer* layer() const;
    // An open dialog takes every touch.
    static bool dialogOpen(const GamePlayLayer& layer);

private:
    void bind();
    void checkTurn(unsigned frame);
    void traceAim(float angle);
    void track(const std::vector<eng::InputEvent>& input);
    bool readyToShoot() const;
    bool turnOver() const;
    void unbindGroups();

    SimTrace& _trace;
    GamePlayLayer* _layer = nullptr;
    Level* _level = nullptr;
    bool _bound = false;
    bool _over = false;
    bool _left = false;
    bool _turnPending = false;
    bool _shotPending = false;
    int _movesBeforeShot = 0;
    std::set<int> _held;
    SimRun::Outcome _outcome = SimRun::Outcome::Unfinished;
    unsigned _frames = 0;
};
