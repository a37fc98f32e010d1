#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/events/InputQueue.h"
#include "sim/ReplayLog.h"
#include "sim/SimRun.h"

class ReplayTracer;
class SimTrace;

// Plays a level attempt again from its input log: each frame's input is the log's (whatever
// else reaches the queue, the player's own mouse included, is dropped) and the attempt's trace
// is written as it goes, so its hash can be held against the recorded one. A log cut short
// plays up to its last line and then on without input for GRACE_FRAMES (a crash seldom
// comes on the frame of the last touch), or until the level ends. Game thread only.
class ReplayPlayer {
public:
    static constexpr unsigned GRACE_FRAMES = 60u * 60u;

    struct Result {
        SimRun::Outcome outcome = SimRun::Outcome::Unfinished;
        // The end line's result: the outcome's name, or "left" for an attempt left for the next.
        std::string outcomeName = SimRun::outcomeName(SimRun::Outcome::Unfinished);
        unsigned frames = 0;
        std::string hash;
    };

    ReplayPlayer(const ReplayLog& log, SimTrace& trace);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // From the next frame on (the attempt's first) the frames' input comes from the log.
    void attach(eng::InputQueue& queue);
    // Call before the queue goes.
    void detach();
    bool isOver() const;
    Result result() const;
    // Called once, on the frame the attempt's trace ends. Empty: none.
    std::function<void()> onOver;

    // Plays `log` headless on a scratch player in `dataDir`, an existing writable folder; `name`
    // (the log's file) is what the stall line names. False with `error` when the attempt
    // cannot be made (the level is missing or its file has changed).
    static bool play(const ReplayLog& log, const std::string& name, const std::string& dataDir, SimTrace& trace,
                     Result& result, std::string& error);

    // The last line of a replay: the outcome, frames and hash played against the log's; `same`
    // tells whether they agree (never for a log without its end line).
    static std::string verdict(const ReplayLog& log, const Result& result, bool& same);

private:
    void onDrain(std::vector<eng::InputEvent>& events);
    void nextFrame(std::vector<eng::InputEvent>& events);
    // Pauses or resumes the game as going to the background and back did.
    static void applyPause(bool background);
    // The frame at which playing stops at the latest.
    unsigned lastFrame() const;

    const ReplayLog& _log;
    std::unique_ptr<ReplayTracer> _tracer;
    SimTrace& _trace;
    eng::InputQueue* _queue = nullptr;
    unsigned _frame = 0;
    std::size_t _nextInput = 0;
    std::size_t _nextAim = 0;
    std::size_t _nextPause = 0;
    bool _announced = false;
};
