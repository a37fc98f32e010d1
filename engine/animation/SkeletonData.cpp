/*
 * Turns a skeleton's JSON and its atlas text into one object that holds the picture name, size,
 * setup name and animations. load() reads both files and passes their text to createWithText(),
 * which allocates the object and has parse() fill it. parse() stops at the first fault and may
 * leave fields half filled; createWithText() then logs the fault and deletes the object, so
 * callers get a complete skeleton or null.
 */
#include "engine/animation/SkeletonData.h"
#include <rapidjson/document.h>
#include <cmath>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/JsonText.h"

namespace eng {

namespace {

using Value = rapidjson::Value;

// The shipped skeletons are under 9 KB, nest 4 levels and last at most a few seconds; these
// bounds only keep a damaged file from stalling the game or waiting for hours.
constexpr std::size_t kMaxBytes = std::size_t(1) << 20;
constexpr unsigned kMaxDepth = 16;
constexpr std::size_t kMaxAnimations = 1000;
// The error texts below spell out 3600 and 100000 as digits, so a change to either limit has to be
// made there too.
constexpr double kMaxDuration = 3600.0;
constexpr double kMaxSize = 100000.0;

// The order of the tests matters: rapidjson allows Size() and indexing only on an array, and
// GetDouble() only on a number. Zero passes, as it stands for the picture's own size.
bool validSize(const Value& s) {
    return s.IsArray() && s.Size() == 2 && s[0].IsNumber() && s[1].IsNumber() && s[0].GetDouble() >= 0 &&
           s[1].GetDouble() >= 0 && s[0].GetDouble() <= kMaxSize && s[1].GetDouble() <= kMaxSize;
}

// Cuts at the first CR or LF, then trims spaces and tabs: "  a.png \r\nb" gives "a.png". Text that
// begins with a line break gives "", as later lines are not searched.
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    const auto begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find_last_not_of(" \t") - begin + 1);
}

bool readAnimation(const std::string& name, const Value& v, SkeletonAnimationInfo& out, std::string& error) {
    // FindMember() needs an object, so anything else gets an empty iterator, which is never
    // compared because IsObject() is tested first. The lower bound is checked as a float, the
    // stored type: 1e-60 is above 0 as a double but rounds to 0 and is refused.
    auto duration = v.IsObject() ? v.FindMember("duration") : Value::ConstMemberIterator();
    if (!v.IsObject() || duration == v.MemberEnd() || !duration->value.IsNumber() || duration->value.GetFloat() <= 0.0f ||
        duration->value.GetDouble() > kMaxDuration) {
        error = "animation \"" + name + "\" needs a \"duration\" above 0 and at most 3600";
        return false;
    }
    out.duration = duration->value.GetFloat();
    auto motion = v.FindMember("motion");
    if (motion != v.MemberEnd()) {
        if (!motion->value.IsString()) {
            error = "animation \"" + name + "\": \"motion\" must be text";
            return false;
        }
        // An unknown motion name is no error: it becomes None and the picture stays still.
        out.motion = motionFromName(motion->value.GetString());
    }
    if (auto image = v.FindMember("image"); image != v.MemberEnd()) {
        // The comma operator stores the message first and then makes false the returned value;
        // parse() uses the same form.
        if (!image->value.IsString()) return error = "animation \"" + name + "\": \"image\" must be text", false;
        out.image = image->value.GetString();
    }
    if (auto size = v.FindMember("size"); size != v.MemberEnd()) {
        const Value& s = size->value;
        if (!validSize(s)) return error = "animation \"" + name + "\": \"size\" must be [width, height] of 0..100000", false;
        out.size = Size(s[0].GetFloat(), s[1].GetFloat());
    }
    return true;
}

}  // namespace

SkeletonData* SkeletonData::load(const std::string& jsonFile, const std::string& atlasFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string json, atlas, fault;
    // The atlas is read first, so when both files are missing the log names the atlas.
    if (!files->getContents(atlasFile, atlas, kMaxBytes, &fault)) {
        log("SkeletonData: cannot read \"%s\" (%s)", atlasFile.c_str(), fault.c_str());
        return nullptr;
    }
    if (!files->getContents(jsonFile, json, kMaxBytes, &fault)) {
        log("SkeletonData: cannot read \"%s\" (%s)", jsonFile.c_str(), fault.c_str());
        return nullptr;
    }
    return createWithText(jsonFile, json, atlas);
}

SkeletonData* SkeletonData::createWithText(const std::string& jsonFile, const std::string& json,
                                           const std::string& atlas) {
    std::string error;
    auto* data = new SkeletonData();
    if (!data->parse(json, atlas, error)) {
        log("SkeletonData: \"%s\": %s", jsonFile.c_str(), error.c_str());
        // Not yet autoreleased, so it is deleted directly.
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool SkeletonData::parse(const std::string& json, const std::string& atlas, std::string& error) {
    rapidjson::Document doc;
    // load() has already capped the file, but text given straight to createWithText() has not been
    // measured.
    if (json.size() > kMaxBytes) return error = "larger than " + std::to_string(kMaxBytes) + " bytes", false;
    if (!JsonText::parse(json, doc, error, kMaxDepth)) return false;
    if (!doc.IsObject()) return error = "not a JSON object", false;
    _image = firstLine(atlas);
    // Names taken from the JSON are copied as C strings and end at a NUL, while the atlas line
    // would keep one inside. The test runs before "image" is read, so such an atlas fails even
    // when the skeleton names its own picture.
    if (_image.find('\0') != std::string::npos) return error = "the atlas's first line holds a NUL byte", false;
    if (auto image = doc.FindMember("image"); image != doc.MemberEnd()) {
        if (!image->value.IsString()) return error = "\"image\" must be text", false;
        _image = image->value.GetString();
    }
    if (_image.empty()) return error = "no image: neither the skeleton nor the atlas names one", false;
    if (auto size = doc.FindMember("size"); size != doc.MemberEnd()) {
        const Value& s = size->value;
        if (!validSize(s)) return error = "\"size\" must be [width, height] of 0..100000", false;
        _size = Size(s[0].GetFloat(), s[1].GetFloat());
    }
    auto animations = doc.FindMember("animations");
    if (animations == doc.MemberEnd() || !animations->value.IsObject())
        return error = "\"animations\" must be an object of animations", false;
    if (animations->value.MemberCount() > kMaxAnimations)
        return error = "more than " + std::to_string(kMaxAnimations) + " animations", false;
    for (auto it = animations->value.MemberBegin(); it != animations->value.MemberEnd(); ++it) {
        // operator[] makes the entry with its defaults and readAnimation() fills it in place, so
        // keys the file omits keep those defaults.
        if (!readAnimation(it->name.GetString(), it->value, _animations[it->name.GetString()], error)) return false;
    }
    if (auto setup = doc.FindMember("setup"); setup != doc.MemberEnd()) {
        if (!setup->value.IsString()) return error = "\"setup\" must be text", false;
        _setup = setup->value.GetString();
        // Checked last because the name must be among the animations read above; an empty one
        // counts as no setup.
        if (!_setup.empty() && !hasAnimation(_setup)) return error = "setup animation \"" + _setup + "\" is not listed", false;
    }
    return true;
}

// The pointer stays valid for as long as this object lives, since the map does not change after
// parse(); SkeletonAnimation keeps it in its entries.
const SkeletonAnimationInfo* SkeletonData::findAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : &it->second;
}

}  // namespace eng
