#include "engine/audio/SilentAudioBackend.h"

namespace eng {

int SilentAudioBackend::play(const AudioFile& file, bool loop, float volume) {
    _cached.insert(file.name);
    const int id = _nextId++;
    _voices[id] = Voice{file.name, loop, volume, AudioState::Playing};
    if (_voices.size() > kMaxVoices) forgetOldest();
    return id;
}

void SilentAudioBackend::forgetOldest() {
    for (auto it = _voices.begin(); it != _voices.end(); ++it) {
        const Voice& held = it->second;
        const bool liveLoop = held.loop && held.state != AudioState::Stopped;
        if (!liveLoop) {
            _voices.erase(it);
            return;
        }
    }
}

SilentAudioBackend::Voice* SilentAudioBackend::find(int id) {
    const auto it = _voices.find(id);
    return it == _voices.end() ? nullptr : &it->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::voice(int id) const {
    const auto it = _voices.find(id);
    return it == _voices.end() ? nullptr : &it->second;
}

void SilentAudioBackend::setVolume(int id, float volume) {
    Voice* held = find(id);
    if (held && held->state != AudioState::Stopped) held->volume = volume;
}

float SilentAudioBackend::getVolume(int id) const {
    const Voice* held = voice(id);
    return held ? held->volume : 0.0f;
}

void SilentAudioBackend::pause(int id) {
    Voice* held = find(id);
    if (held && held->state == AudioState::Playing) held->state = AudioState::Paused;
}

void SilentAudioBackend::resume(int id) {
    Voice* held = find(id);
    if (held && held->state == AudioState::Paused) held->state = AudioState::Playing;
}

void SilentAudioBackend::stop(int id) {
    Voice* held = find(id);
    if (held) held->state = AudioState::Stopped;
}

void SilentAudioBackend::pauseAll() {
    for (auto& [id, held] : _voices) pause(id);
}

void SilentAudioBackend::resumeAll() {
    for (auto& [id, held] : _voices) resume(id);
}

void SilentAudioBackend::stopAll() {
    for (auto& [id, held] : _voices) held.state = AudioState::Stopped;
}

AudioState SilentAudioBackend::getState(int id) const {
    const Voice* held = voice(id);
    if (held) return held->state;
    return id >= 0 && id < _nextId ? AudioState::Stopped : AudioState::Error;
}

void SilentAudioBackend::preload(const AudioFile& file) {
    _preloads.push_back(file.name);
    _cached.insert(file.name);
}

void SilentAudioBackend::uncache(const std::string& name) {
    for (auto& [id, held] : _voices) {
        if (held.file == name) held.state = AudioState::Stopped;
    }
    _cached.erase(name);
}

void SilentAudioBackend::uncacheAll() {
    stopAll();
    _cached.clear();
}

}  // namespace eng
