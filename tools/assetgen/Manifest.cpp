/*
 * Reads the JSON manifest into typed lists, one per kind of output. load fills the palette first,
 * because the later sections may give colours by palette name, and then walks the sections,
 * expanding numbered entries as it goes. Reader turns JSON values into colours and recipes and
 * leaves a message in error when they are malformed. The first such error ends the load, with the
 * entries read so far still in the lists. Lists are appended to and not cleared, so each load
 * needs a fresh Manifest.
 */
#include "Manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

using Value = rapidjson::Value;

// A value of the wrong type gives the fallback just as a missing key does, without an error.
std::string stringOr(const Value& obj, const char* key, const std::string& fallback = "") {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? it->value.GetString() : fallback;
}

// Replaces the first "%d" only: "ball%d.png" with 3 becomes "ball3.png". Text without one comes
// back unchanged.
std::string substitute(std::string text, int n) {
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

// One entry per number of "range" (inclusive), or a single entry numbered 0 without one.
std::vector<int> rangeOf(const Value& obj) {
    auto it = obj.FindMember("range");
    // A malformed range counts as no range, giving one entry numbered 0.
    if (it == obj.MemberEnd() || !it->value.IsArray() || it->value.Size() != 2 || !it->value[0].IsInt() ||
        !it->value[1].IsInt()) {
        return {0};
    }
    std::vector<int> numbers;
    // [1, 3] gives 1, 2, 3. A reversed range such as [3, 1] gives no numbers, so its entry yields
    // nothing.
    for (int n = it->value[0].GetInt(); n <= it->value[1].GetInt(); ++n) numbers.push_back(n);
    return numbers;
}

// Splits on whitespace alone. Quotes have no special meaning, so one argument cannot contain a
// space.
std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Returns a reference into the document, which has to stay alive while it is used. The empty array
// is static so that the reference to it remains valid after the return.
const Value& arrayOf(const Value& obj, const char* key) {
    static const Value empty(rapidjson::kArrayType);
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsArray() ? it->value : empty;
}

// Refers to the manifest's palette instead of copying it, so colours added after construction can
// be looked up too.
class Reader {
public:
    explicit Reader(std::map<std::string, Rgba>& palette) : _palette(palette) {}

    // out is written only on success, so a caller's default survives a bad value. [250, 200, 40]
    // gets alpha 255.
    bool color(const Value& v, Rgba& out, std::string& error) const {
        if (v.IsString()) {
            auto it = _palette.find(v.GetString());
            if (it == _palette.end()) {
                error = std::string("unknown colour \"") + v.GetString() + "\"";
                return false;
            }
            out = it->second;
            return true;
        }
        if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                // Checked before the narrowing below, where 256 would wrap round to 0.
                if (!v[i].IsInt() || v[i].GetInt() < 0 || v[i].GetInt() > 255) {
                    error = "colour channels are whole numbers 0..255";
                    return false;
                }
            }
            out = {uint8_t(v[0].GetInt()), uint8_t(v[1].GetInt()), uint8_t(v[2].GetInt()),
                   uint8_t(v.Size() == 4 ? v[3].GetInt() : 255)};
            return true;
        }
        error = "a colour is a palette name or [r, g, b(, a)]";
        return false;
    }

    // Size and colours keep what out already holds when their keys are absent, which lets a caller
    // pass in defaults. The four strings are overwritten either way, becoming empty if absent. On
    // failure out may be partly filled.
    bool recipe(const Value& obj, int n, Recipe& out, std::string& error) const {
        out.shape = stringOr(obj, "shape");
        out.mark = stringOr(obj, "mark");
        out.label = substitute(stringOr(obj, "label"), n);
        out.kind = substitute(stringOr(obj, "kind"), n);
        auto size = obj.FindMember("size");
        if (size != obj.MemberEnd()) {
            if (!size->value.IsArray() || size->value.Size() != 2 || !size->value[0].IsInt() || !size->value[1].IsInt()) {
                error = "size is [width, height]";
                return false;
            }
            out.width = size->value[0].GetInt();
            out.height = size->value[1].GetInt();
        }
        for (auto [key, target] : {std::pair<const char*, Rgba*>{"color", &out.color}, {"color2", &out.color2}}) {
            auto it = obj.FindMember(key);
            if (it != obj.MemberEnd() && !color(it->value, *target, error)) return false;
        }
        // Checked last so that it covers inherited sizes as well as given ones; each side must be
        // 1 to 4096.
        if (out.width <= 0 || out.height <= 0 || out.width > 4096 || out.height > 4096) {
            error = "size out of range";
            return false;
        }
        return true;
    }

private:
    std::map<std::string, Rgba>& _palette;
};

}  // namespace

bool Manifest::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = path + ": JSON error at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    Reader reader(_palette);
    if (doc.HasMember("palette")) {
        // Entries are stored one at a time in file order, so a palette colour may be given as the
        // name of an earlier one.
        for (auto& entry : doc["palette"].GetObject()) {
            Rgba c;
            if (!reader.color(entry.value, c, error)) return false;
            _palette[entry.name.GetString()] = c;
        }
    }
    // The explicit return type matters: without it the lambda would return a Value by copy, which
    // rapidjson does not allow.
    auto section = [&doc](const char* key) -> const Value& { return arrayOf(doc, key); };
    // Puts the entry's name before the message already in error and returns false, so callers can
    // fail in one statement, giving for example "bubbles/hong.png: size is [width, height]".
    auto fail = [&error](const std::string& where) {
        error = where + ": " + error;
        return false;
    };

    for (const Value& obj : section("images").GetArray()) {
        // The same number goes into name, label and kind: a kind of "%d" with range [0, 5] makes
        // six pictures of kinds "0" to "5".
        for (int n : rangeOf(obj)) {
            ImageEntry entry{substitute(stringOr(obj, "name"), n), {}};
            if (!reader.recipe(obj, n, entry.recipe, error)) return fail(entry.name);
            images.push_back(entry);
        }
    }
    for (const Value& obj : section("atlases").GetArray()) {
        AtlasEntry atlas{stringOr(obj, "name"), stringOr(obj, "texture"), {}};
        for (const Value& frame : arrayOf(obj, "frames").GetArray()) {
            // The range belongs to the frame, so all its numbers land in this one atlas, whose own
            // name is taken literally.
            for (int n : rangeOf(frame)) {
                ImageEntry entry{substitute(stringOr(frame, "name"), n), {}};
                if (!reader.recipe(frame, n, entry.recipe, error)) return fail(atlas.name + " " + entry.name);
                atlas.frames.push_back(entry);
            }
        }
        atlases.push_back(atlas);
    }
    for (const Value& obj : section("skeletons").GetArray()) {
        SkeletonEntry skeleton{stringOr(obj, "name"), {}, stringOr(obj, "setup"), {}};
        if (!reader.recipe(obj, 0, skeleton.recipe, error)) return fail(skeleton.name);
        for (const Value& anim : arrayOf(obj, "animations").GetArray()) {
            // [name, duration, motion] or [name, duration, motion, {picture recipe}]
            if (!anim.IsArray() || anim.Size() < 3 || !anim[0].IsString() || !anim[1].IsNumber() || !anim[2].IsString()) {
                error = "an animation is [name, seconds, motion(, picture)]";
                return fail(skeleton.name);
            }
            // Starts from the skeleton's recipe, so a picture that gives no size or colours takes
            // the skeleton's. Its shape is not inherited and has to be named again.
            AnimationEntry entry{anim[0].GetString(), anim[1].GetDouble(), anim[2].GetString(), false, skeleton.recipe};
            if (anim.Size() > 3) {
                entry.hasImage = true;
                entry.recipe.label.clear();
                if (!reader.recipe(anim[3], 0, entry.recipe, error)) return fail(skeleton.name + " " + entry.name);
            }
            skeleton.animations.push_back(entry);
        }
        // Without an explicit setup the first animation is used; with no animations either, it
        // stays empty.
        if (skeleton.setup.empty() && !skeleton.animations.empty()) skeleton.setup = skeleton.animations[0].name;
        skeletons.push_back(skeleton);
    }
    for (const Value& obj : section("particles").GetArray()) {
        for (int n : rangeOf(obj)) {
            // The style name is not checked here; an unknown one is reported by
            // Generator::writeParticle.
            ParticleEntry entry{substitute(stringOr(obj, "name"), n), stringOr(obj, "texture"), stringOr(obj, "style"), {}};
            if (obj.HasMember("color") && !reader.color(obj["color"], entry.color, error)) return fail(entry.name);
            particles.push_back(entry);
        }
    }
    for (const Value& obj : section("fonts").GetArray()) {
        FontEntry entry;
        entry.name = stringOr(obj, "name");
        entry.face = stringOr(obj, "face", entry.face);
        // A size that is missing or not a whole number leaves the default of 36.
        if (obj.HasMember("size") && obj["size"].IsInt()) entry.size = obj["size"].GetInt();
        if (obj.HasMember("color") && !reader.color(obj["color"], entry.color, error)) return fail(entry.name);
        auto outline = obj.FindMember("outline");
        if (outline != obj.MemberEnd()) {
            const Value& o = outline->value;
            // The outline is optional, but once present it needs both a size and a colour.
            if (!o.IsObject() || !o.HasMember("size") || !o["size"].IsInt() || !o.HasMember("color")) {
                error = "an outline is {\"size\": n, \"color\": ...}";
                return fail(entry.name);
            }
            entry.outlineSize = o["size"].GetInt();
            if (!reader.color(o["color"], entry.outlineColor, error)) return fail(entry.name);
        }
        fonts.push_back(entry);
    }
    for (const Value& obj : section("sounds").GetArray()) {
        SoundEntry entry{stringOr(obj, "name"), splitWords(stringOr(obj, "sox"))};
        // Catches a missing "sox" key as well as a blank one, as both split into no words.
        if (entry.effects.empty()) {
            error = "a sound needs its \"sox\" effects";
            return fail(entry.name);
        }
        sounds.push_back(entry);
    }
    return true;
}

}  // namespace assetgen
