/*
 * Forwards sound calls to a single backend kept in file-level state. Calls that start, preload or
 * look up a sound first pass through resolve(), which turns a name into a file and remembers
 * misses as well as hits; calls on an id go straight to the backend. A generation number rises
 * whenever the backend is set or created, so a caller can tell that ids it holds came from an
 * earlier one.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/NameHash.h"
#include "engine/files/FileUtils.h"
#include "engine/files/LookupBoundCache.h"
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace eng {

namespace {

std::unique_ptr<AudioBackend> gBackend;
// A missing sound is played on every click; one line per name is enough.
std::unordered_set<std::string> gReportedMissing;
// Each name's file as found (an empty path: found nowhere), looked up by the name's text: a pop
// played several times a turn is neither looked up nor copied again.
LookupBoundCache<NameMap<AudioFile>> gResolved;
std::uint64_t gBackendGeneration = 0;

float clampVolume(float volume) {
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(volume > 0.0f)) return 0.0f;
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace

// The result points into the cached map, so callers here use it at once and do not keep it.
const AudioFile* AudioEngine::resolve(std::string_view name) {
    NameMap<AudioFile>& resolved = gResolved.get();
    auto known = resolved.find(name);
    if (known == resolved.end()) {
        std::string key(name);
        AudioFile file{key, FileUtils::getInstance()->fullPathForFilename(key)};
        known = resolved.emplace(std::move(key), std::move(file)).first;
    }
    if (!known->second.path.empty()) return &known->second;
    // insert() reports true only for a name not yet in the set, which limits the log to one line.
    if (gReportedMissing.insert(known->first).second) log("audio: cannot find sound file '%s'", known->first.c_str());
    return nullptr;
}

int AudioEngine::play2d(std::string_view file, bool loop, float volume) {
    const AudioFile* found = resolve(file);
    if (!found) return INVALID_ID;
    return getBackend()->play(*found, loop, clampVolume(volume));
}

void AudioEngine::setVolume(int id, float volume) { getBackend()->setVolume(id, clampVolume(volume)); }

float AudioEngine::getVolume(int id) { return getBackend()->getVolume(id); }

void AudioEngine::pause(int id) { getBackend()->pause(id); }

void AudioEngine::resume(int id) { getBackend()->resume(id); }

void AudioEngine::stop(int id) { getBackend()->stop(id); }

void AudioEngine::pauseAll() { getBackend()->pauseAll(); }

void AudioEngine::resumeAll() { getBackend()->resumeAll(); }

void AudioEngine::stopAll() { getBackend()->stopAll(); }

AudioState AudioEngine::getState(int id) { return getBackend()->getState(id); }

void AudioEngine::preload(const std::string& file) {
    if (const AudioFile* found = resolve(file)) getBackend()->preload(*found);
}

// Fills the name cache without touching the backend; a missing name is logged here already.
bool AudioEngine::lookUp(std::string_view file) { return resolve(file) != nullptr; }

void AudioEngine::uncache(const std::string& file) { getBackend()->uncache(file); }

void AudioEngine::uncacheAll() { getBackend()->uncacheAll(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    gBackend = std::move(backend);
    ++gBackendGeneration;
    // Missing names are reported afresh under the new backend, while the resolved paths are kept.
    gReportedMissing.clear();
}

// Never returns null: without a backend it makes a silent one. From a fresh start the first call
// raises the generation to 1, end() to 2, and the next call to 3.
AudioBackend* AudioEngine::getBackend() {
    if (!gBackend) {
        gBackend = std::make_unique<SilentAudioBackend>();
        ++gBackendGeneration;
    }
    return gBackend.get();
}

std::uint64_t AudioEngine::backendGeneration() { return gBackendGeneration; }

void AudioEngine::end() { setBackend(nullptr); }

}  // namespace eng
