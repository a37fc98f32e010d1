/*
 * Keeps a table of voices in place of a mixer: a play appends an entry behind the held range, and
 * the other calls find entries there and edit their state or volume. The binary search in voice()
 * relies on ids that only count up and on moves that keep the held range in id order. That range
 * walks along the table as voices are forgotten at its front, and returns to the start when it
 * meets the end. Cached names are tracked apart, so forgetting a voice leaves its file cached.
 */
#include "engine/audio/SilentAudioBackend.h"
#include <algorithm>

namespace eng {

int SilentAudioBackend::play(const AudioFile& file, bool loop, float volume) {
    _cached.insert(file.name);
    const int id = _nextId++;
    if (_slots.empty()) makeSlots();
    if (_first + _held == _slots.size()) compact();
    // Still full after compact() only when the range already began at slot 0. Live loops are not
    // forgotten, so enough of them can fill the table, and then it grows.
    if (_first + _held == _slots.size()) _slots.emplace_back();
    Entry& slot = _slots[_first + _held++];
    slot.first = id;
    // Assigned, not rebuilt: the slot's string keeps its buffer from the voice it held before.
    slot.second.file.assign(file.name);
    slot.second.loop = loop;
    slot.second.volume = volume;
    slot.second.state = AudioState::Playing;
    // The new voice counts too: when the 256 before it are all live loops, a one-shot is forgotten
    // here at once and its returned id reads as Stopped.
    if (_held > kMaxVoices) forgetOldest();
    return id;
}

// The + 1 is there because play() adds the new voice before it forgets one: 2 * 257 = 514 slots.
void SilentAudioBackend::makeSlots() {
    // Every slot up front, each with room for a sound's name, twice the table so the held
    // voices can walk along it: a play fills a slot without asking the heap.
    _slots.resize(2 * (kMaxVoices + 1));
    for (Entry& slot : _slots) slot.second.file.reserve(kNameRoom);
}

void SilentAudioBackend::compact() {
    const auto first = _slots.begin() + static_cast<std::ptrdiff_t>(_first);
    // Rotating exchanges entries instead of overwriting them, so the free slots keep their string
    // buffers.
    std::rotate(_slots.begin(), first, first + static_cast<std::ptrdiff_t>(_held));
    _first = 0;
}

void SilentAudioBackend::forgetOldest() {
    const auto first = _slots.begin() + static_cast<std::ptrdiff_t>(_first);
    const auto held = first + static_cast<std::ptrdiff_t>(_held);
    for (auto it = first; it != held; ++it) {
        const Voice& voice = it->second;
        const bool liveLoop = voice.loop && voice.state != AudioState::Stopped;
        // With live loops 3 and 4 ahead of one-shot 5, the range 3 4 5 becomes 5 3 4, and stepping
        // _first past 5 leaves 3 4.
        if (!liveLoop) {
            // Out of the held range at its front: only the live loops older than it move, and
            // they keep their order.
            std::rotate(first, it, it + 1);
            ++_first;
            --_held;
            return;
        }
    }
}

SilentAudioBackend::Voice* SilentAudioBackend::find(int id) {
    return const_cast<Voice*>(static_cast<const SilentAudioBackend*>(this)->voice(id));
}

const SilentAudioBackend::Voice* SilentAudioBackend::voice(int id) const {
    const auto first = _slots.begin() + static_cast<std::ptrdiff_t>(_first);
    const auto held = first + static_cast<std::ptrdiff_t>(_held);
    const auto it = std::lower_bound(first, held, id, [](const Entry& entry, int key) { return entry.first < key; });
    // Forgotten ids leave gaps, so the search may land on a later id and the match has to be
    // checked.
    return it != held && it->first == id ? &it->second : nullptr;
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
    for (std::size_t i = _first; i < _first + _held; ++i) pause(_slots[i].first);
}

void SilentAudioBackend::resumeAll() {
    for (std::size_t i = _first; i < _first + _held; ++i) resume(_slots[i].first);
}

void SilentAudioBackend::stopAll() {
    for (std::size_t i = _first; i < _first + _held; ++i) _slots[i].second.state = AudioState::Stopped;
}

AudioState SilentAudioBackend::getState(int id) const {
    const Voice* held = voice(id);
    if (held) return held->state;
    // Ids run from 0 to _nextId - 1, so one in that range that is no longer held was forgotten;
    // others were never handed out.
    return id >= 0 && id < _nextId ? AudioState::Stopped : AudioState::Error;
}

void SilentAudioBackend::preload(const AudioFile& file) {
    _preloads.push_back(file.name);
    _cached.insert(file.name);
}

void SilentAudioBackend::uncache(const std::string& name) {
    for (std::size_t i = _first; i < _first + _held; ++i) {
        if (_slots[i].second.file == name) _slots[i].second.state = AudioState::Stopped;
    }
    _cached.erase(name);
}

void SilentAudioBackend::uncacheAll() {
    stopAll();
    _cached.clear();
}

}  // namespace eng
