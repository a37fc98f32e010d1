#pragma once
#include "engine/audio/AudioBackend.h"
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The backend that makes no sound: it keeps the state of every id and what is cached, so headless
// runs behave like the real thing and tests can read back what was played, at what volume.
// There is no clock here, so a one-shot stays Playing until it is stopped or forgotten.
class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string file;
        bool loop = false;
        float volume = 1.0f;
        AudioState state = AudioState::Playing;
    };
    // One held id and its voice.
    using Entry = std::pair<int, Voice>;

    // The held voices in id order, read like a map from id to voice.
    class VoiceView {
    public:
        VoiceView(const Entry* first, std::size_t count) : _first(first), _count(count) {}
        const Entry* begin() const { return _first; }
        const Entry* end() const { return _first + _count; }
        std::size_t size() const { return _count; }
        bool empty() const { return _count == 0; }

    private:
        const Entry* _first;
        std::size_t _count;
    };

    // Ids held at most. Past it the oldest voice that is not a playing or paused loop is forgotten
    // and reads as Stopped, so a long headless run does not grow without bound while the music
    // keeps its state.
    static constexpr size_t kMaxVoices = 256;

    int play(const AudioFile& file, bool loop, float volume) override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    AudioState getState(int id) const override;
    void preload(const AudioFile& file) override;
    void uncache(const std::string& name) override;
    void uncacheAll() override;

    // Read-back for tests. Null when `id` is not held; valid until the next play.
    const Voice* voice(int id) const;
    VoiceView voices() const { return VoiceView(_slots.data() + _first, _held); }
    // The id of the latest play, -1 before the first.
    int lastId() const { return _nextId - 1; }
    // True when the file named `name` was preloaded or played and not uncached since.
    bool isCached(const std::string& name) const { return _cached.count(name) != 0; }
    // Every preload() call, in order, duplicates kept.
    const std::vector<std::string>& preloads() const { return _preloads; }

private:
    Voice* find(int id);
    void makeSlots();
    // Moves the held voices back to the table's start, behind them the free slots.
    void compact();
    void forgetOldest();

    // Sound names are "sounds/..." paths of a few dozen characters; a longer one just grows
    // its slot's string once.
    static constexpr std::size_t kNameRoom = 48;

    // A flat table in id order: the _held slots from _first are the held voices; the others
    // are free or forgotten ones kept for their storage, so a play in a busy frame (every burst
    // bubble has its sound) reuses a slot and its name's buffer instead of asking the heap. A
    // voice forgotten at the front only moves the live loops older than it; new plays go on
    // behind, and at the table's end the held ones move back to its start.
    std::vector<Entry> _slots;
    std::size_t _first = 0;
    std::size_t _held = 0;
    std::set<std::string> _cached;
    std::vector<std::string> _preloads;
    int _nextId = 0;
};

}  // namespace eng
