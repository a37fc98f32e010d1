/*
 * Reads layout JSON into a LayoutFile, or refuses it with one message that names the place. The
 * text is first bounded in size and nesting, then the root object is read as a node with its
 * children recursively, and last comes the root's optional timeline. Two things are shared on the
 * way: the fault record, with the first problem and the running totals, and the set of node names,
 * which has to be complete before timeline tracks are checked against it. An absent optional key
 * leaves its target alone, so the defaults in LayoutData.h hold.
 */
#include "engine/layout/LayoutParser.h"
#include <rapidjson/document.h>
#include <algorithm>
#include <cmath>
#include <set>
#include "engine/files/JsonText.h"

namespace eng {

namespace {

using Value = rapidjson::Value;

// Far above every shipped layout (the largest is 150 KB with 639 nodes nesting 11 levels deep,
// timelines of a few keys) and far below what would stall a screen opening.
constexpr std::size_t kMaxBytes = std::size_t(8) << 20;
// Enforced by JsonText::parse, and so also the bound on readNode's recursion. A child costs two
// levels, the "children" array and its own object: counting the root as first, the 32nd node down
// sits at level 63 and a 33rd would need 65.
constexpr unsigned kMaxDepth = 64;
// Counted per file; a nested layout is parsed on its own with a new count.
constexpr std::size_t kMaxNodes = 20000;
constexpr std::size_t kMaxKeys = 100000;  // over all tracks
// Positions, sizes, angles and scales beyond this are damage, not design (and a float
// beyond int range would reach int conversions downstream).
constexpr double kMaxMagnitude = 1e6;

// GetDouble may be called only on a number, so the type is tested first. The limit itself passes:
// 1000000 is accepted, 1000001 is not.
bool sane(const Value& v) { return v.IsNumber() && std::fabs(v.GetDouble()) <= kMaxMagnitude; }

// Collects the first fault; every reader stops caring once one is recorded.
struct Faults {
    // Doubles as the flag: empty means that no fault was found.
    std::string first;
    // Running totals for the whole file, checked in readNode and readTrack.
    std::size_t nodes = 0;
    std::size_t keys = 0;
    // The result is false even when an earlier message is kept, so a reader can record a fault and
    // return in one statement.
    bool fail(const std::string& where, const std::string& what) {
        if (first.empty()) first = where + ": " + what;
        return false;
    }
    bool ok() const { return first.empty(); }
};

// A field read within one object, with the place to name in a fault.
class Fields {
public:
    // The value must already be known to be an object, as FindMember requires. Only references to
    // it and to the fault record are kept, so both must outlive this reader.
    Fields(const Value& object, std::string where, Faults& faults)
        : _object(object), _where(std::move(where)), _faults(faults) {}

    // Null means the key is absent, which the readers accept silently. If a key is repeated,
    // FindMember gives the first one.
    const Value* find(const char* key) const {
        auto it = _object.FindMember(key);
        return it == _object.MemberEnd() ? nullptr : &it->value;
    }
    bool fail(const char* key, const char* what) const {
        return _faults.fail(_where, std::string("\"") + key + "\" " + what);
    }

    void text(const char* key, std::string& out) const {
        if (const Value* v = find(key)) {
            if (v->IsString()) out = v->GetString();
            else fail(key, "must be text");
        }
    }
    void text(const char* key, std::optional<std::string>& out) const {
        std::string s;
        // Uses the plain overload, so the type check exists once. A value of the wrong type still
        // sets `out`, to an empty string, but the recorded fault makes parse() fail as a whole.
        if (find(key)) { text(key, s); out = s; }
    }
    void number(const char* key, float& out) const {
        if (const Value* v = find(key)) {
            if (sane(*v)) out = v->GetFloat();
            else fail(key, "must be a number within +-1000000");
        }
    }
    void number(const char* key, std::optional<float>& out) const {
        float f = 0.0f;
        if (find(key)) { number(key, f); out = f; }
    }
    void integer(const char* key, std::optional<int>& out) const {
        if (const Value* v = find(key)) {
            // Stricter than JsonText::wholeNumber: 3.0 is stored as a double and refused, and so
            // is an integer beyond int.
            if (v->IsInt()) out = v->GetInt();
            else fail(key, "must be a whole number");
        }
    }
    void flag(const char* key, bool& out) const {
        if (const Value* v = find(key)) {
            if (v->IsBool()) out = v->GetBool();
            else fail(key, "must be true or false");
        }
    }
    void flag(const char* key, std::optional<bool>& out) const {
        bool b = false;
        if (find(key)) { flag(key, b); out = b; }
    }
    void byte(const char* key, uint8_t& out) const {
        if (const Value* v = find(key)) {
            // The range is tested on the int before narrowing, because 256 would turn into 0.
            if (v->IsInt() && v->GetInt() >= 0 && v->GetInt() <= 255) out = uint8_t(v->GetInt());
            else fail(key, "must be 0..255");
        }
    }
    void byte(const char* key, std::optional<uint8_t>& out) const {
        uint8_t b = 0;
        if (find(key)) { byte(key, b); out = b; }
    }
    // An array of `minCount`..`maxCount` numbers; the count read, or 0 after a fault.
    std::size_t numbers(const char* key, float* out, std::size_t minCount, std::size_t maxCount,
                        const char* shape) const {
        // 0 stands for an absent key as well as for a fault. Callers ask for at least two numbers,
        // so it cannot be mistaken for a successful read.
        const Value* v = find(key);
        if (!v) return 0;
        // This size test keeps the loop within `out`, which must have room for maxCount floats.
        // The comma operator records the fault and then yields 0.
        if (!v->IsArray() || v->Size() < minCount || v->Size() > maxCount) return fail(key, shape), 0;
        for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
            if (!sane((*v)[i])) return fail(key, shape), 0;
            out[i] = (*v)[i].GetFloat();
        }
        return v->Size();
    }
    void vec2(const char* key, std::optional<Vec2>& out) const {
        float f[2];
        // Any other count means absent or faulty, and the optional stays empty.
        if (numbers(key, f, 2, 2, "must be [x, y]") == 2) out = Vec2(f[0], f[1]);
    }
    void size(const char* key, std::optional<Size>& out) const {
        float f[2];
        if (numbers(key, f, 2, 2, "must be [width, height]") == 2) out = Size(f[0], f[1]);
    }
    void scale(const char* key, std::optional<Vec2>& out) const {
        const Value* v = find(key);
        // One number scales both axes: 1.5 gives (1.5, 1.5). A number beyond the limit falls
        // through to numbers(), which refuses it for not being an array.
        if (v && sane(*v)) {
            out = Vec2(v->GetFloat(), v->GetFloat());
            return;
        }
        float f[2];
        if (numbers(key, f, 2, 2, "must be [sx, sy] or a number") == 2) out = Vec2(f[0], f[1]);
    }
    // [r, g, b] or, where alpha is allowed, [r, g, b, a]; channels 0..255.
    bool colorChannels(const char* key, float* f, std::size_t maxCount, const char* shape) const {
        // Set before reading, so three channels leave the alpha opaque. `f` therefore needs four
        // elements even when maxCount is 3.
        f[3] = 255.0f;
        std::size_t count = numbers(key, f, 3, maxCount, shape);
        if (count == 0) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (f[i] < 0.0f || f[i] > 255.0f) return fail(key, shape);
        return true;
    }
    // Channels may have a fraction, which is cut off: 127.9 becomes 127.
    void color3(const char* key, std::optional<Color3B>& out) const {
        float f[4];
        if (colorChannels(key, f, 3, "must be [r, g, b] of 0..255"))
            out = Color3B(uint8_t(f[0]), uint8_t(f[1]), uint8_t(f[2]));
    }
    void color4(const char* key, std::optional<Color4B>& out) const {
        float f[4];
        if (colorChannels(key, f, 4, "must be [r, g, b] or [r, g, b, a] of 0..255"))
            out = Color4B(uint8_t(f[0]), uint8_t(f[1]), uint8_t(f[2]), uint8_t(f[3]));
    }

private:
    const Value& _object;
    std::string _where;
    Faults& _faults;
};

// Names match exactly, case included. A new type needs an entry here and a case in makeOfType in
// LayoutNodeBuilder.cpp.
const std::pair<const char*, LayoutNodeType> kNodeTypes[] = {
    {"Node", LayoutNodeType::Node},           {"Sprite", LayoutNodeType::Sprite},
    {"ImageView", LayoutNodeType::ImageView}, {"Button", LayoutNodeType::Button},
    {"Text", LayoutNodeType::Text},           {"TextBMFont", LayoutNodeType::TextBMFont},
    {"LoadingBar", LayoutNodeType::LoadingBar}, {"Slider", LayoutNodeType::Slider},
    {"ScrollView", LayoutNodeType::ScrollView}, {"Layout", LayoutNodeType::Layout},
    {"LayerColor", LayoutNodeType::LayerColor}, {"Particle", LayoutNodeType::Particle},
    {"Skeleton", LayoutNodeType::Skeleton},   {"ProjectNode", LayoutNodeType::ProjectNode},
};

// A new property must also be given its number of values in valueCount and its accepted kinds in
// readKey.
const std::pair<const char*, TrackProperty> kProperties[] = {
    {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
    {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
    {"visible", TrackProperty::Visible},   {"color", TrackProperty::Color},
    {"frame", TrackProperty::Frame},
};

const std::pair<const char*, TrackEase> kEases[] = {
    {"linear", TrackEase::Linear},       {"easeIn", TrackEase::EaseIn},
    {"easeOut", TrackEase::EaseOut},     {"easeInOut", TrackEase::EaseInOut},
    {"constant", TrackEase::Constant},
};

// The table's length is deduced from the array, so no end marker is needed. `out` stays untouched
// when nothing matches.
template <typename T, std::size_t N>
bool lookUp(const std::pair<const char*, T> (&table)[N], const std::string& key, T& out) {
    for (const auto& [name, value] : table) {
        if (key == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// Gives the place used in messages: node 'title' for a named node, unnamed Sprite for a sprite
// without a name.
std::string describe(const LayoutNodeDef& def, const std::string& typeName) {
    return def.name ? "node '" + *def.name + "'" : "unnamed " + typeName;
}

// Reads the fields of all types whatever the node's type is, so a field that does not belong is
// still checked, even if the node builder then ignores it.
void readTypeFields(const Fields& f, LayoutNodeDef& def) {
    // Three keys share def.image. Should a node hold several, the one read last wins: "bar" over
    // "normal" over "image". The pairs below work the same way.
    f.text("image", def.image);
    f.text("normal", def.image);
    f.text("bar", def.image);
    f.text("pressed", def.pressed);
    f.text("progressBar", def.pressed);
    f.text("disabled", def.disabled);
    f.text("ball", def.disabled);
    f.text("text", def.text);
    f.text("font", def.font);
    f.text("file", def.file);
    f.text("skeleton", def.file);
    f.text("animation", def.animation);
    f.text("direction", def.direction);
    f.number("fontSize", def.fontSize);
    f.number("percent", def.percent);
    f.flag("enabled", def.enabled);
    f.flag("loop", def.loop);
    f.flag("clipping", def.clipping);
    f.flag("touchEnabled", def.touchEnabled);
    f.color4("textColor", def.textColor);
    f.size("innerSize", def.innerSize);
    f.color3("backgroundColor", def.backgroundColor);
    f.byte("backgroundOpacity", def.backgroundOpacity);
}

void readOutline(const Fields& f, LayoutNodeDef& def, Faults& faults, const std::string& where) {
    const Value* v = f.find("outline");
    if (!v) return;
    if (!v->IsObject()) {
        f.fail("outline", "must be {\"size\": n, \"color\": [r, g, b, a]}");
        return;
    }
    Fields outline(*v, where + " outline", faults);
    float size = 0.0f;
    outline.number("size", size);
    if (size < 0.0f || size > 100.0f) outline.fail("size", "must be 0..100");
    // A missing size stays 0, which the node builder takes as no outline. A fraction is cut off,
    // so 2.7 becomes 2.
    def.outlineSize = faults.ok() ? int(size) : 0;
    std::optional<Color4B> color;
    outline.color4("color", color);
    // Without a color the outline keeps its default black.
    if (color) def.outlineColor = *color;
}

// Declared ahead because readChildren and readNode call each other.
bool readNode(const Value& v, LayoutNodeDef& def, Faults& faults, const std::string& parentWhere,
              std::set<std::string>& names);

void readChildren(const Fields& f, LayoutNodeDef& def, Faults& faults, const std::string& where,
                  std::set<std::string>& names) {
    const Value* children = f.find("children");
    if (!children) return;
    if (!children->IsArray()) {
        f.fail("children", "must be an array of nodes");
        return;
    }
    // Sized once before the loop, so the references into the vector stay valid while the children
    // are filled in place.
    def.children.resize(children->Size());
    for (rapidjson::SizeType i = 0; i < children->Size() && faults.ok(); ++i)
        readNode((*children)[i], def.children[i], faults, where, names);
}

bool readNode(const Value& v, LayoutNodeDef& def, Faults& faults, const std::string& parentWhere,
              std::set<std::string>& names) {
    if (!v.IsObject()) return faults.fail(parentWhere, "a node must be an object");
    // The node is counted before it is read, so number 20000 is accepted and the next one refused.
    if (++faults.nodes > kMaxNodes)
        return faults.fail(parentWhere, "more than " + std::to_string(kMaxNodes) + " nodes in one layout");
    auto typeIt = v.FindMember("type");
    if (typeIt == v.MemberEnd() || !typeIt->value.IsString())
        return faults.fail(parentWhere, "a node needs a \"type\"");
    std::string typeName = typeIt->value.GetString();
    if (!lookUp(kNodeTypes, typeName, def.type))
        return faults.fail(parentWhere, "unknown node type \"" + typeName + "\"");

    // The name is read under the parent's label, because the node's own label is built from it
    // just below.
    Fields f(v, parentWhere, faults);
    f.text("name", def.name);
    std::string where = describe(def, typeName);
    Fields fields(v, where, faults);
    fields.integer("tag", def.tag);
    fields.vec2("position", def.position);
    fields.vec2("anchor", def.anchor);
    fields.size("size", def.size);
    fields.scale("scale", def.scale);
    fields.number("rotation", def.rotation);
    fields.flag("visible", def.visible);
    fields.byte("opacity", def.opacity);
    fields.color3("color", def.color);
    fields.integer("z", def.z);
    readTypeFields(fields, def);
    readOutline(fields, def, faults, where);
    // Has to follow readTypeFields, which fills def.file. An empty text counts as missing.
    if (def.type == LayoutNodeType::ProjectNode && def.file.empty())
        fields.fail("file", "must name the nested layout");
    // Collects only names written in this file. A ProjectNode's own name is among them, the names
    // inside its nested layout are not, so no track can aim at those.
    if (def.name) names.insert(*def.name);
    readChildren(fields, def, faults, where, names);
    return faults.ok();
}

// The value count a key of `property` carries after its frame.
std::size_t valueCount(TrackProperty property) {
    // Scale falls under the default of 1; readKey raises it to 2 for a key that gives both axes.
    switch (property) {
        case TrackProperty::Position: return 2;
        case TrackProperty::Color: return 3;
        default: return 1;
    }
}

bool readKey(const Value& key, TrackProperty property, TimelineKey& out, Faults& faults,
             const std::string& where) {
    const std::size_t count = valueCount(property);
    // A scale key of two elements, such as [10, 1.5], is one factor for both axes. Any other scale
    // key must have three, as in [10, 1, 2].
    const bool scalarScale = property == TrackProperty::Scale && key.IsArray() && key.Size() == 2;
    const std::size_t expected = property == TrackProperty::Scale && !scalarScale ? 2 : count;
    // The tests run in this order because Size() and key[0] need an array, and a correct size
    // ensures that key[0] exists. It also keeps the loop below within the three slots of `values`.
    if (!key.IsArray() || key.Size() != expected + 1 || !key[0].IsInt())
        return faults.fail(where, "a key must be [frame, value...] with the property's values");
    out.frame = key[0].GetInt();
    for (rapidjson::SizeType i = 1; i < key.Size(); ++i) {
        const Value& value = key[i];
        // The property decides what is accepted: "frame" takes only text, "visible" takes true,
        // false or a number, and the others take numbers. The frame number is skipped, so [10, 5,
        // 7] for a position stores 5 and 7.
        if (property == TrackProperty::Frame && value.IsString()) out.text = value.GetString();
        else if (property == TrackProperty::Visible && value.IsBool()) out.values[0] = value.GetBool() ? 1.0f : 0.0f;
        else if (sane(value) && property != TrackProperty::Frame) out.values[i - 1] = value.GetFloat();
        else return faults.fail(where, "key at frame " + std::to_string(out.frame) + " has a value of the wrong kind");
    }
    // Copies the single factor, so [10, 1.5] ends up as 1.5 on both axes.
    if (scalarScale) out.values[1] = out.values[0];
    return true;
}

bool readTrack(const Value& v, TimelineTrack& track, Faults& faults, const std::set<std::string>& names) {
    if (!v.IsObject()) return faults.fail("timeline", "a track must be an object");
    Fields f(v, "timeline track", faults);
    f.text("node", track.node);
    std::string where = "timeline track of '" + track.node + "'";
    // The set is complete by now, since parse() reads the whole tree before the timeline.
    if (!names.count(track.node)) return faults.fail(where, "no node of that name in this layout");
    // The preset makes "ease" optional, while a missing "property" stays empty and matches no
    // entry.
    std::string property, ease = "linear";
    f.text("property", property);
    f.text("ease", ease);
    if (!lookUp(kProperties, property, track.property))
        return faults.fail(where, "unknown property \"" + property + "\"");
    if (!lookUp(kEases, ease, track.ease)) return faults.fail(where, "unknown ease \"" + ease + "\"");
    const Value* keys = f.find("keys");
    if (!keys || !keys->IsArray() || keys->Empty()) return faults.fail(where, "needs a non-empty \"keys\" array");
    // Adds up over all tracks: two tracks of 60000 keys each are refused at the second one, with
    // 120000.
    faults.keys += keys->Size();
    if (faults.keys > kMaxKeys) return faults.fail(where, "more than " + std::to_string(kMaxKeys) + " keys in one layout");
    track.keys.resize(keys->Size());
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        if (!readKey((*keys)[i], track.property, track.keys[i], faults, where)) return false;
        // Equal frames are refused as well as falling ones. lastUsedFrame depends on this when it
        // takes a track's last key as its highest.
        if (i > 0 && track.keys[i].frame <= track.keys[i - 1].frame)
            return faults.fail(where, "key frames must rise");
    }
    return true;
}

bool readAnimations(const Fields& f, TimelineDef& def, Faults& faults) {
    const Value* animations = f.find("animations");
    if (!animations) return true;
    if (!animations->IsObject()) return f.fail("animations", "must be {\"name\": [start, end]}");
    for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
        const Value& range = it->value;
        std::string name = it->name.GetString();
        // The array and its size are tested before its elements are touched. [5, 5] is valid and
        // covers a single frame.
        if (!range.IsArray() || range.Size() != 2 || !range[0].IsInt() || !range[1].IsInt() ||
            range[0].GetInt() < 0 || range[1].GetInt() < range[0].GetInt())
            return faults.fail("timeline animation '" + name + "'", "must be [startFrame, endFrame], start <= end");
        // When a name is repeated, the later range replaces the earlier one.
        def.animations[name] = {range[0].GetInt(), range[1].GetInt()};
    }
    return true;
}

// back() is valid because readTrack refuses a track without keys. An animation ending at 40 and
// tracks ending at 30 and 55 give 55; with neither animations nor tracks the result is 0.
int lastUsedFrame(const TimelineDef& def) {
    int last = 0;
    for (const auto& [name, range] : def.animations) last = std::max(last, range.second);
    for (const TimelineTrack& track : def.tracks) last = std::max(last, track.keys.back().frame);
    return last;
}

bool readTimeline(const Value& v, TimelineDef& def, Faults& faults, const std::set<std::string>& names) {
    if (!v.IsObject()) return faults.fail("timeline", "must be an object");
    Fields f(v, "timeline", faults);
    f.number("fps", def.fps);
    // 0 is refused and 1000 accepted; a missing "fps" keeps the default of 60.
    if (faults.ok() && (def.fps <= 0.0f || def.fps > 1000.0f)) return f.fail("fps", "must be above 0 and at most 1000");
    // Optional, so that an absent duration can be told from an explicit 0.
    std::optional<int> duration;
    f.integer("duration", duration);
    // ok() is asked as well, because a faulty "duration" is only recorded by its reader and not
    // returned.
    if (!readAnimations(f, def, faults) || !faults.ok()) return false;
    const Value* tracks = f.find("tracks");
    if (tracks && !tracks->IsArray()) return f.fail("tracks", "must be an array");
    if (tracks) {
        def.tracks.resize(tracks->Size());
        for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i)
            if (!readTrack((*tracks)[i], def.tracks[i], faults, names)) return false;
    }
    // Comes after the animations and tracks because the fallback is worked out from them. A given
    // duration is taken as it stands, even when keys lie beyond it.
    def.duration = duration.value_or(lastUsedFrame(def));
    if (def.duration < 0) return f.fail("duration", "must not be negative");
    return true;
}

}  // namespace

bool LayoutParser::parse(const std::string& json, LayoutFile& out, std::string& error) {
    // Tested before any parsing, so an oversized text is refused by its length alone.
    if (json.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    rapidjson::Document doc;
    if (!JsonText::parse(json, doc, error, kMaxDepth)) return false;
    Faults faults;
    std::set<std::string> names;
    // Reset only after the JSON itself was accepted. A later fault leaves `out` partly filled, so
    // callers must discard it when the result is false.
    out = LayoutFile{};
    // The document itself is the root node. A true result also proves that it is an object, which
    // the FindMember call below requires.
    if (readNode(doc, out.root, faults, "root", names)) {
        auto timeline = doc.FindMember("timeline");
        if (timeline != doc.MemberEnd()) {
            out.timeline.emplace();
            // The returned value is not needed: the fault record decides. It also covers readers
            // that note a fault and carry on, as readTrack does for an "ease" that is not text.
            readTimeline(timeline->value, *out.timeline, faults, names);
        }
    }
    // Empty on success, so a message left by an earlier call is cleared.
    error = faults.first;
    return faults.ok();
}

}  // namespace eng
