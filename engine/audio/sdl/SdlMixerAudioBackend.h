#pragma once
#include "engine/audio/AudioBackend.h"
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;

namespace eng {

// Sound through SDL_mixer. Every sound, music included, is a chunk decoded whole into memory and
// played on a mixer channel of its own, so each id has its own volume, pause and loop; the
// price is that a long music file costs its decoded size while cached. Chunks are cached by
// file name until uncached. Only one instance may exist at a time (the mixer is global).
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Mixer channels, so at most this many sounds at once; a play beyond it returns -1.
    static constexpr int kChannels = 32;

    // Opens the sound device. Without one it logs one line and returns a SilentAudioBackend, so
    // the game runs on, silent.
    static std::unique_ptr<AudioBackend> create();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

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

private:
    struct Voice {
        int channel = -1;
        float volume = 1.0f;
    };

    SdlMixerAudioBackend();
    Mix_Chunk* load(const AudioFile& file);
    int freeChannel() const;
    // The voice of `id` while its channel still plays it (paused counts), else null.
    const Voice* live(int id) const;
    void release(int channel);

    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_set<std::string> _undecodable;
    std::unordered_map<int, Voice> _voices;
    std::vector<int> _channelOwner;
    int _nextId = 0;
    bool _busyLogged = false;
};

}  // namespace eng
