#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/events/InputQueue.h"
#include "sim/ReplayLog.h"
#include "sim/SimRun.h"
#include "sim/SimTrace.h"

class ReplayTracer;

// Writes the input log of a level attempt as it is played: the header when it begins, then
// every touch and key with the frame it is applied in (stamped as the queue hands the frame's
// input out, so a frame that ran without drawing, or several run for one drawn frame, count
// the same), each shot's aim, and at the end the outcome, the frames and the hash of the trace
// it kept. Each line is flushed as it is written: a crash leaves a log that replays up to it.
// Game thread only.
class ReplayRecorder {
public:
    ReplayRecorder();
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts the log at `path` (the attempt before is finished first) and stamps what `queue`
    // hands out from the next frame on, the attempt's first. With `detectShots` a release the
    // level takes as a shot is logged as an aim at its angle; otherwise the aims come from
    // markAim(). False with `error` when the file cannot be written.
    bool begin(const std::string& path, const ReplayLog::Header& header, eng::InputQueue& queue, bool detectShots,
               std::string& error);
    // The desktop game's start of an attempt of the current level, right before its scene is
    // built: seeds it afresh, takes what it starts from and begins a log in `folder` (made if
    // missing; the oldest logs are pruned to keep the newest ReplayFolder::KEEP). The stall
    // line and the crash note name the log.
    bool beginAttempt(const std::string& folder, eng::InputQueue& queue, const std::string& source,
                      std::string& error);
    // Where beginAttempt() takes each attempt's seed; a fresh one each time unless set
    // (tests pin it).
    std::function<uint32_t()> seedSource;
    // An aim taken before the next frame (the frame its press goes in with).
    void markAim(float angle);
    // The game went to the background (and paused) or came back, before the next frame.
    void markBackground(bool background);
    // Writes the end line and closes the log; nothing when no log is open. `left`: the attempt
    // is being left for the next (see ReplayTracer::finish).
    void finish(bool left = false);
    // Stops stamping the queue's input; call before the queue goes.
    void detach();

    bool isRecording() const { return _file != nullptr; }
    const std::string& path() const { return _path; }
    const SimTrace& trace() const { return *_trace; }
    // The outcome ("won", "lost", "stalled", "unfinished", "left") and frames of the last
    // attempt finished.
    const std::string& outcome() const { return _outcome; }
    unsigned frames() const { return _frames; }

private:
    void onDrain(std::vector<eng::InputEvent>& events);
    void write(const std::string& line);
    void detectShot(const std::vector<eng::InputEvent>& events);

    std::FILE* _file = nullptr;
    std::string _path;
    eng::InputQueue* _queue = nullptr;
    bool _detectShots = false;
    unsigned _frame = 0;
    std::vector<float> _aims;
    std::vector<bool> _pauses;
    std::unique_ptr<SimTrace> _trace;
    std::unique_ptr<ReplayTracer> _tracer;
    std::string _outcome;
    unsigned _frames = 0;
};
