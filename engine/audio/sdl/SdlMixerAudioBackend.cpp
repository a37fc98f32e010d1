/*
 * Maps each id to a mixer channel and each file name to a decoded chunk. A play loads or reuses
 * the chunk, takes an idle channel, drops the voice that last used it, and records the new id once
 * the mixer has accepted the sound. A sound that ends by itself leaves its voice entry behind
 * until the channel is released, so live() also asks the mixer whether the channel still plays.
 * _voices and _channelOwner describe the same pairing from both sides and must change together.
 */
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>

namespace eng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough for shot sounds to land on the frame, long enough not to stutter.
constexpr int kBufferFrames = 1024;
// Ids count up from 0, so -1 is free to mark a channel without a voice.
constexpr int kNoOwner = -1;

// Rounds to the nearest mixer step: 0.7 of 128 is 89.6 and gives 90, where a plain cast would give
// 89.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s), playing silently", SDL_GetError());
        return std::make_unique<SilentAudioBackend>();
    }
    // Mix_Init returns a set of decoder flags, so only the OGG bit is tested. A missing decoder
    // does not stop the backend from opening.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        log("audio: no OGG decoder (%s), only WAV files will play", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log("audio: no sound device (%s), playing silently", Mix_GetError());
        // Undoes the two earlier initialisations in reverse order before falling back to silence.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioBackend>();
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<AudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::SdlMixerAudioBackend() : _channelOwner(kChannels, kNoOwner) {
    // The mixer must have as many channels as _channelOwner has entries, since that vector is
    // indexed by channel.
    Mix_AllocateChannels(kChannels);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Order matters: channels stop before their chunks are freed, and chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioBackend::load(const AudioFile& file) {
    const auto cached = _chunks.find(file.name);
    if (cached != _chunks.end()) return cached->second;
    // A file that failed once is not tried or logged again until uncache() or uncacheAll() clears
    // its mark.
    if (_undecodable.count(file.name)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(file.path.c_str());
    if (!chunk) {
        log("audio: cannot decode '%s' (%s)", file.path.c_str(), Mix_GetError());
        _undecodable.insert(file.name);
        return nullptr;
    }
    _chunks[file.name] = chunk;
    return chunk;
}

// Chosen here rather than by the mixer so the volume is set before the first sample plays.
int SdlMixerAudioBackend::freeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel) {
        // Mix_Playing also counts a paused channel, so a paused sound does not lose its place.
        if (!Mix_Playing(channel)) return channel;
    }
    return -1;
}

// Forgets the pairing on both sides but does not halt the channel; callers make sure it is idle or
// halted.
void SdlMixerAudioBackend::release(int channel) {
    const int owner = _channelOwner[static_cast<size_t>(channel)];
    if (owner != kNoOwner) _voices.erase(owner);
    _channelOwner[static_cast<size_t>(channel)] = kNoOwner;
}

int SdlMixerAudioBackend::play(const AudioFile& file, bool loop, float volume) {
    Mix_Chunk* chunk = load(file);
    if (!chunk) return -1;
    const int channel = freeChannel();
    if (channel < 0) {
        if (!_busyLogged) log("audio: all %d channels are busy, '%s' not played", kChannels, file.name.c_str());
        // Logged once in the backend's lifetime, however many plays are refused.
        _busyLogged = true;
        return -1;
    }
    // The last sound here may have ended by itself and left its voice entry. If that stayed, the
    // old id would come alive again and control the new sound.
    release(channel);
    Mix_Volume(channel, mixerVolume(volume));
    // The mixer takes a repeat count: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("audio: cannot play '%s' (%s)", file.name.c_str(), Mix_GetError());
        return -1;
    }
    const int id = _nextId++;
    _voices[id] = Voice{channel, volume};
    _channelOwner[static_cast<size_t>(channel)] = id;
    return id;
}

const SdlMixerAudioBackend::Voice* SdlMixerAudioBackend::live(int id) const {
    const auto it = _voices.find(id);
    if (it == _voices.end() || !Mix_Playing(it->second.channel)) return nullptr;
    return &it->second;
}

void SdlMixerAudioBackend::setVolume(int id, float volume) {
    // live() returns a pointer to const, so the entry is also looked up here to be written.
    const auto it = _voices.find(id);
    if (it == _voices.end() || !live(id)) return;
    it->second.volume = volume;
    Mix_Volume(it->second.channel, mixerVolume(volume));
}

float SdlMixerAudioBackend::getVolume(int id) const {
    const Voice* voice = live(id);
    return voice ? voice->volume : 0.0f;
}

void SdlMixerAudioBackend::pause(int id) {
    if (const Voice* voice = live(id)) Mix_Pause(voice->channel);
}

void SdlMixerAudioBackend::resume(int id) {
    if (const Voice* voice = live(id)) Mix_Resume(voice->channel);
}

void SdlMixerAudioBackend::stop(int id) {
    const Voice* voice = live(id);
    if (!voice) return;
    // Copied out first, because release() erases the entry that `voice` points to.
    const int channel = voice->channel;
    Mix_HaltChannel(channel);
    release(channel);
}

void SdlMixerAudioBackend::pauseAll() { Mix_Pause(-1); }

void SdlMixerAudioBackend::resumeAll() { Mix_Resume(-1); }

void SdlMixerAudioBackend::stopAll() {
    Mix_HaltChannel(-1);
    for (int channel = 0; channel < kChannels; ++channel) release(channel);
}

AudioState SdlMixerAudioBackend::getState(int id) const {
    const Voice* voice = live(id);
    if (voice) return Mix_Paused(voice->channel) ? AudioState::Paused : AudioState::Playing;
    return id >= 0 && id < _nextId ? AudioState::Stopped : AudioState::Error;
}

void SdlMixerAudioBackend::preload(const AudioFile& file) { load(file); }

void SdlMixerAudioBackend::uncache(const std::string& name) {
    // Done even when no chunk is cached, so a file that failed to decode gets another try.
    _undecodable.erase(name);
    const auto it = _chunks.find(name);
    if (it == _chunks.end()) return;
    for (int channel = 0; channel < kChannels; ++channel) {
        // Mix_GetChunk reports the latest chunk a channel was given, even after it ended. Ended
        // sounds of this file are therefore released too, while channels without an owner are
        // skipped.
        if (_channelOwner[static_cast<size_t>(channel)] != kNoOwner && Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
            release(channel);
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

void SdlMixerAudioBackend::uncacheAll() {
    // Ends every voice first, so no channel is playing a chunk when it is freed.
    stopAll();
    for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
    _chunks.clear();
    _undecodable.clear();
}

}  // namespace eng
