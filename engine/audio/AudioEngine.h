#pragma once
#include "engine/audio/AudioBackend.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// The game's way to make a noise: a static front that resolves file names through FileUtils and
// forwards to the installed backend. With none installed it installs a SilentAudioBackend, so
// headless runs and tests play silently and can read back what was played. Game thread only.
class AudioEngine {
public:
    static constexpr int INVALID_ID = -1;

    // The new audio id, or INVALID_ID when the file cannot be found (logged once per name) or played.
    // A name already played is found by its text alone: no string is made or copied.
    static int play2d(std::string_view file, bool loop = false, float volume = 1.0f);
    // Volumes are clamped to 0..1 (a NaN counts as 0).
    static void setVolume(int id, float volume);
    static float getVolume(int id);
    static void pause(int id);
    static void resume(int id);
    static void stop(int id);
    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    static AudioState getState(int id);

    static void preload(const std::string& file);
    // Finds `file` now (without loading it), so its first play makes no file lookup; false
    // when no search path holds it.
    static bool lookUp(std::string_view file);
    static void uncache(const std::string& file);
    static void uncacheAll();

    // Installs `backend` (null means the silent one on next use); the previous backend is
    // destroyed, which ends every sound it was playing and frees its cache.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
    // Counts the backends installed so far (the silent one made on first use included), so a
    // cache of what was preloaded can tell a backend that has it from a new one.
    static std::uint64_t backendGeneration();
    // Destroys the backend; the next call starts a silent one.
    static void end();

private:
    // The file of `name`, remembered until FileUtils forgets its lookups; null (logged once per
    // name) when no search path holds it.
    static const AudioFile* resolve(std::string_view name);
};

}  // namespace eng
