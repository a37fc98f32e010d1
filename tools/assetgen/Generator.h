#pragma once
#include <string>

#include "Manifest.h"
#include "Painter.h"

namespace assetgen {

// Writes every stand-in of a manifest into one folder: pictures, packed atlases with their
// frame lists, skeleton stand-ins, particle and font descriptions. Sounds are SoundSynth's.
class Generator {
public:
    Generator(const Painter& painter, std::string outDir);

    // Returns the number of files that could not be written (0 on success).
    int run(const Manifest& manifest);

private:
    bool writeImage(const std::string& name, const Recipe& recipe);
    bool writeAtlas(const AtlasEntry& atlas);
    bool writeSkeleton(const SkeletonEntry& skeleton);
    bool writeParticle(const ParticleEntry& particle);
    bool writeFont(const FontEntry& font);
    bool writeText(const std::string& name, const std::string& text);
    std::string pathOf(const std::string& name) const;

    const Painter& _painter;
    std::string _outDir;
};

}  // namespace assetgen
