#pragma once
#include <map>
#include <string>
#include <vector>

#include "Recipe.h"

namespace assetgen {

struct ImageEntry {
    std::string name;  // file name under the output folder, e.g. "bubbles/hong.png"
    Recipe recipe;
};

struct AtlasEntry {
    std::string name;     // the ".plist" (JSON) file
    std::string texture;  // the packed PNG it names
    std::vector<ImageEntry> frames;
};

struct AnimationEntry {
    std::string name;
    double duration = 1.0;
    std::string motion = "none";
    bool hasImage = false;  // the animation shows its own picture instead of the skeleton's
    Recipe recipe;
};

struct SkeletonEntry {
    std::string name;  // "niao" -> EFFECT/niao.json, EFFECT/niao.atlas, EFFECT/niao.png
    Recipe recipe;
    std::string setup;
    std::vector<AnimationEntry> animations;
};

struct ParticleEntry {
    std::string name;
    std::string texture;
    std::string style;  // burst, trail, aura, shower, flame, sparkle
    Rgba color;
};

struct FontEntry {
    std::string name;
    std::string face = "DejaVuSans-Bold.ttf";
    int size = 36;
    Rgba color;
    int outlineSize = 0;
    Rgba outlineColor{0, 0, 0, 255};
};

struct SoundEntry {
    std::string name;
    std::vector<std::string> effects;  // sox arguments after the output file
};

// The list of every stand-in and its recipe (tools/assetgen/manifest.json). Names holding
// "%d" with a "range": [first, last] stand for one entry per number.
class Manifest {
public:
    // False with a message naming the entry when the file is unreadable or malformed.
    bool load(const std::string& path, std::string& error);

    std::vector<ImageEntry> images;
    std::vector<AtlasEntry> atlases;
    std::vector<SkeletonEntry> skeletons;
    std::vector<ParticleEntry> particles;
    std::vector<FontEntry> fonts;
    std::vector<SoundEntry> sounds;

private:
    std::map<std::string, Rgba> _palette;
};

}  // namespace assetgen
