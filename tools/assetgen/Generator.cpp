/*
 * Turns a loaded manifest into files under one output folder. run hands each entry to the writer
 * for its kind: pictures are painted on a Canvas and saved as PNG, while descriptions are built as
 * JSON in memory and saved by writeText. Both routes get their path from pathOf, which creates the
 * folders on the way. An entry that fails is reported on stderr and counted, and the run goes on
 * with the next one.
 */
#include "Generator.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "AtlasPacker.h"
#include "ParticleStyle.h"

namespace assetgen {

namespace {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

constexpr int kAtlasMaxWidth = 1024;

// Alpha is written even when it is 255, so a manifest colour given as [250, 200, 40] comes out as
// [250, 200, 40, 255].
void writeColor(JsonWriter& w, const Rgba& c) {
    w.StartArray();
    for (int v : {c.r, c.g, c.b, c.a}) w.Int(v);
    w.EndArray();
}

void writeSize(JsonWriter& w, int width, int height) {
    w.StartArray();
    w.Int(width);
    w.Int(height);
    w.EndArray();
}

}  // namespace

// Keeps a reference to the painter, which therefore has to outlive the generator. Nothing is
// created on disk until the first write.
Generator::Generator(const Painter& painter, std::string outDir) : _painter(painter), _outDir(std::move(outDir)) {}

// Names are relative to _outDir and may hold subfolders, since an absolute name would replace
// _outDir in the join.
std::string Generator::pathOf(const std::string& name) const {
    const std::filesystem::path path = std::filesystem::path(_outDir) / name;
    // The error_code overload does not throw when a folder cannot be made; the caller then notices
    // because the file does not open.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return path.string();
}

bool Generator::writeText(const std::string& name, const std::string& text) {
    // Binary mode keeps each "\n" a single byte on every platform, and trunc replaces the file of
    // an earlier run.
    std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// An unknown shape returns before pathOf is called, so it leaves neither a file nor a new folder
// behind.
bool Generator::writeImage(const std::string& name, const Recipe& recipe) {
    Canvas canvas(recipe.width, recipe.height);
    if (!_painter.paint(recipe, canvas)) {
        std::fprintf(stderr, "assetgen: %s: unknown shape \"%s\"\n", name.c_str(), recipe.shape.c_str());
        return false;
    }
    return canvas.savePng(pathOf(name));
}

// Paints all frames first, because the packer needs every size before it can place anything. One
// unknown shape gives up the whole atlas before either of its files is written.
bool Generator::writeAtlas(const AtlasEntry& atlas) {
    std::vector<std::unique_ptr<Canvas>> pictures;
    std::vector<PackedRect> sizes;
    for (const ImageEntry& frame : atlas.frames) {
        pictures.push_back(std::make_unique<Canvas>(frame.recipe.width, frame.recipe.height));
        if (!_painter.paint(frame.recipe, *pictures.back())) {
            std::fprintf(stderr, "assetgen: %s: unknown shape \"%s\"\n", frame.name.c_str(), frame.recipe.shape.c_str());
            return false;
        }
        // The zero position is only a placeholder; the real one comes back from the packer.
        sizes.push_back({0, 0, frame.recipe.width, frame.recipe.height});
    }
    int texWidth = 0, texHeight = 0;
    const std::vector<PackedRect> placed = AtlasPacker::pack(sizes, kAtlasMaxWidth, texWidth, texHeight);
    Canvas texture(texWidth, texHeight);
    // pictures, placed and atlas.frames are matched by index, so the packer has to return its
    // rectangles in the order of sizes.
    for (size_t i = 0; i < pictures.size(); ++i) texture.copyFrom(*pictures[i], placed[i].x, placed[i].y);
    // The texture goes first, so a failed save does not produce a new frame list for it.
    if (!texture.savePng(pathOf(atlas.texture))) return false;

    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("texture");
    w.String(atlas.texture.c_str());
    w.Key("frames");
    w.StartObject();
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        w.Key(atlas.frames[i].name.c_str());
        w.StartObject();
        w.Key("rect");
        w.StartArray();
        // The rectangle is x, y, width, height in texture pixels: a 64 by 64 frame placed at x
        // 128, y 0 is written as [128, 0, 64, 64].
        for (int v : {placed[i].x, placed[i].y, placed[i].width, placed[i].height}) w.Int(v);
        w.EndArray();
        w.Key("rotated");
        w.Bool(false);
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return writeText(atlas.name, std::string(buffer.GetString()) + "\n");
}

// Writes the picture, the JSON and the .atlas text, plus a picture for each animation that has its
// own. A failure is remembered in ok but does not stop the remaining files.
bool Generator::writeSkeleton(const SkeletonEntry& skeleton) {
    const std::string image = "EFFECT/" + skeleton.name + ".png";
    bool ok = writeImage(image, skeleton.recipe);
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("image");
    w.String(image.c_str());
    w.Key("size");
    writeSize(w, skeleton.recipe.width, skeleton.recipe.height);
    w.Key("setup");
    w.String(skeleton.setup.c_str());
    w.Key("animations");
    w.StartObject();
    for (const AnimationEntry& anim : skeleton.animations) {
        w.Key(anim.name.c_str());
        w.StartObject();
        w.Key("duration");
        w.Double(anim.duration);
        w.Key("motion");
        w.String(anim.motion.c_str());
        // Without its own picture an animation gets no "image" or "size" key, although its recipe
        // field holds a copy of the skeleton's.
        if (anim.hasImage) {
            const std::string own = "EFFECT/" + skeleton.name + "/" + anim.name + ".png";
            // The call stands left of && so that it still runs after an earlier failure; swapped
            // round, a false ok would skip the write.
            ok = writeImage(own, anim.recipe) && ok;
            w.Key("image");
            w.String(own.c_str());
            w.Key("size");
            writeSize(w, anim.recipe.width, anim.recipe.height);
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    ok = writeText("EFFECT/" + skeleton.name + ".json", std::string(buffer.GetString()) + "\n") && ok;
    const std::string atlas = image + "\nsize: " + std::to_string(skeleton.recipe.width) + "," +
                              std::to_string(skeleton.recipe.height) + "\n";
    return writeText("EFFECT/" + skeleton.name + ".atlas", atlas) && ok;
}

bool Generator::writeParticle(const ParticleEntry& particle) {
    ParticleStyle s;
    if (!ParticleStyle::byName(particle.style, s)) {
        std::fprintf(stderr, "assetgen: %s: unknown particle style \"%s\"\n", particle.name.c_str(),
                     particle.style.c_str());
        return false;
    }
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("texture");
    w.String(particle.texture.c_str());
    // The floats are widened to double when written, so 0.1f appears in the file as
    // 0.10000000149011612.
    const std::pair<const char*, float> numbers[] = {
        {"duration", s.duration}, {"life", s.life},         {"lifeVar", s.lifeVar},     {"speed", s.speed},
        {"speedVar", s.speedVar}, {"angle", s.angle},       {"angleVar", s.angleVar},   {"startSize", s.startSize},
        {"endSize", s.endSize}};
    for (const auto& [key, value] : numbers) {
        w.Key(key);
        w.Double(value);
    }
    w.Key("maxParticles");
    w.Int(s.maxParticles);
    w.Key("gravity");
    w.StartArray();
    w.Double(s.gravityX);
    w.Double(s.gravityY);
    w.EndArray();
    w.Key("startColor");
    writeColor(w, particle.color);
    w.Key("endColor");
    // The end colour is the start colour with only its alpha changed. The styles in
    // ParticleStyle::byName all use an endAlpha of 0, so particles fade out completely.
    writeColor(w, particle.color.withAlpha(uint8_t(s.endAlpha)));
    w.EndObject();
    return writeText(particle.name, std::string(buffer.GetString()) + "\n");
}

bool Generator::writeFont(const FontEntry& font) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("face");
    w.String(font.face.c_str());
    w.Key("size");
    w.Int(font.size);
    w.Key("color");
    writeColor(w, font.color);
    // An outline size of 0, the default, leaves out the whole "outline" object, so whoever reads
    // the file has to take its absence as no outline.
    if (font.outlineSize > 0) {
        w.Key("outline");
        w.StartObject();
        w.Key("size");
        w.Int(font.outlineSize);
        w.Key("color");
        writeColor(w, font.outlineColor);
        w.EndObject();
    }
    w.EndObject();
    return writeText(font.name, std::string(buffer.GetString()) + "\n");
}

// Counts entries rather than single files: a skeleton whose picture and JSON both fail adds 1. An
// unknown shape prints two lines, the cause from the writer and then the general one from count.
int Generator::run(const Manifest& manifest) {
    int failed = 0;
    auto count = [&failed](bool ok, const std::string& name) {
        if (!ok) {
            std::fprintf(stderr, "assetgen: could not write %s\n", name.c_str());
            ++failed;
        }
    };
    for (const ImageEntry& image : manifest.images) count(writeImage(image.name, image.recipe), image.name);
    for (const AtlasEntry& atlas : manifest.atlases) count(writeAtlas(atlas), atlas.name);
    for (const SkeletonEntry& skeleton : manifest.skeletons) count(writeSkeleton(skeleton), skeleton.name);
    for (const ParticleEntry& particle : manifest.particles) count(writeParticle(particle), particle.name);
    for (const FontEntry& font : manifest.fonts) count(writeFont(font), font.name);
    return failed;
}

}  // namespace assetgen
