#pragma once
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// Writes the sound stand-ins by running `sox` once per file (argument vectors, no shell),
// a few at a time. Without sox the game simply plays silently, so that is not an error.
class SoundSynth {
public:
    // The sox executable found on PATH, or "" when there is none.
    static std::string findSox();

    // Synthesises every sound into `outDir`; returns how many failed.
    static int synthesize(const std::string& sox, const std::vector<SoundEntry>& sounds, const std::string& outDir);

    // The argument vector for one sound (exposed for the log line on failure).
    static std::vector<std::string> commandFor(const std::string& sox, const SoundEntry& sound,
                                               const std::string& outPath);
};

}  // namespace assetgen
