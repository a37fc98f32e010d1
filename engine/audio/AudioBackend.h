#pragma once
#include <string>

namespace eng {

// Error: the id was never handed out (or is -1). Stopped: it was, and has ended or been stopped.
enum class AudioState { Error = -1, Playing, Paused, Stopped };

// A sound file as the game names it ("sounds/click.ogg", the cache key) and where FileUtils found it.
struct AudioFile {
    std::string name;
    std::string path;
};

// The sound system behind AudioEngine. Ids are the backend's own: >= 0, counted up, never reused
// while the backend lives. Every call with an unknown, ended or -1 id is harmless. Volumes arrive
// clamped to 0..1. Game thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Plays `file` once or looping; the new id, or -1 when the file cannot be played.
    virtual int play(const AudioFile& file, bool loop, float volume) = 0;
    virtual void setVolume(int id, float volume) = 0;
    // The volume last given to `id`; 0 for an id that is not held.
    virtual float getVolume(int id) const = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void stop(int id) = 0;
    virtual void pauseAll() = 0;
    // Resumes every paused id, whether paused one by one or by pauseAll().
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    virtual AudioState getState(int id) const = 0;

    // Loads `file` into the cache so its first play does not stall the frame.
    virtual void preload(const AudioFile& file) = 0;
    // Drops the file named `name` from the cache, stopping every id that plays it.
    virtual void uncache(const std::string& name) = 0;
    virtual void uncacheAll() = 0;
};

}  // namespace eng
