#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "core/BubbleColor.h"
#include "core/LevelItem.h"
#include "engine/events/InputQueue.h"

// The input log of one level attempt, enough to play it again frame for frame: one JSON
// object per line (docs/replays.md), so a log cut short by a crash still reads up to its last
// whole line. The first line is the header (what the attempt started from), then one line per
// input event and per aim, in frame order, and last the end line (outcome, frames, trace hash),
// which a cut log lacks.
class ReplayLog {
public:
    static constexpr int VERSION = 1;
    // Two hours of dragging at 60 events a second stay well under this.
    static constexpr std::size_t MAX_BYTES = std::size_t(32) << 20;
    // A day of frames: a later stamp is damage, not play.
    static constexpr long long MAX_FRAME = 60LL * 60 * 60 * 24;

    // One stored setting of the player, as the store holds it.
    struct StoredValue {
        enum class Kind { Bool, Integer, Text };
        std::string key;
        Kind kind = Kind::Integer;
        int number = 0;  // a bool is 0 or 1
        std::string text;
    };

    // How the simulator made a log (a run of the level from the header's seed): what
    // `bubble-sim --replay FILE --update` runs again to record the log anew.
    struct Recipe {
        bool present = false;
        std::vector<float> shots;
        bool bot = false;
        float aimNoise = 0.0f;
        unsigned frameCap = 0;
    };

    struct Header {
        int level = 0;
        // FNV-1a 64 of the level file's bytes ("0x" and 16 hex digits).
        std::string levelHash;
        // srand() right before the level scene was built, and the board's stall-line seed.
        uint32_t seed = 0;
        uint32_t runSeed = 0;
        // The game clock at the start, whole seconds; with clockRuns it moves on with the
        // frames (the desktop's wall clock), without it stays (the simulator's pinned clock).
        long long clock = 0;
        bool clockRuns = false;
        // Seconds east of UTC of the local calendar at the start.
        int utcOffset = 0;
        // The level's running state drawn before the scene was built.
        int cannonQuota[BUBBLE_COLOR_COUNT] = {};
        int friendTarget = 0;
        bool startItems[LEVEL_ITEM_COUNT] = {};
        bool challenge = false;
        // GameState: _state, _isEnded, _isPaused, _isBonusTime.
        int gameState[4] = {};
        // The player data the level reads (lives, coins, jewels, boosters, top level, streak...).
        std::vector<StoredValue> player;
        bool firstWinToday = false;
        std::string commit = "unknown";
        std::string buildType = "unknown";
        // "bubbleshooter" or "bubble-sim".
        std::string source;
        // Optional: only a simulator run's log has one.
        Recipe recipe;
    };

    struct Input {
        unsigned frame = 0;
        eng::InputEvent event;
    };

    // A shot's aim in degrees, traced before `frame` (the bot's chosen angle, or the angle of a
    // player's release).
    struct Aim {
        unsigned frame = 0;
        float angle = 0.0f;
    };

    // The game went to the background (paused) or came back, before `frame`.
    struct Pause {
        unsigned frame = 0;
        bool background = false;
    };

    struct End {
        bool present = false;
        std::string outcome;
        // Frames the attempt ran, counted from its first frame.
        unsigned frames = 0;
        std::string hash;
    };

    Header header;
    std::vector<Input> inputs;
    std::vector<Aim> aims;
    std::vector<Pause> pauses;
    End end;
    // The file ended inside a line (written up to a crash); that part line was dropped.
    bool cutShort = false;

    // Reads `path` within MAX_BYTES. False with `error` one line naming the file and the fault
    // (unreadable, too big, a line that is not JSON, a wrong version, a missing or bad field,
    // frames out of order); never throws.
    static bool load(const std::string& path, ReplayLog& out, std::string& error);
    // The same from text; `error` names no file.
    static bool parse(const std::string& text, ReplayLog& out, std::string& error);

    // One line each, without the newline.
    static std::string headerLine(const Header& header);
    static std::string inputLine(unsigned frame, const eng::InputEvent& event);
    static std::string aimLine(const Aim& aim);
    static std::string pauseLine(const Pause& pause);
    static std::string endLine(const End& end);
    // The whole log, every line ended by a newline (the end line when present).
    std::string text() const;
    // The last frame any line names (0 for none).
    unsigned lastFrame() const;

    // "0x" and 16 hex digits: how hashes are written in a log.
    static std::string hashText(uint64_t hash);
    static uint64_t fnv1a64(const std::string& bytes);
};
