#include "engine/animation/SkeletonData.h"
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {

using Value = rapidjson::Value;

std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    const auto begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find_last_not_of(" \t") - begin + 1);
}

bool readAnimation(const std::string& name, const Value& v, SkeletonAnimationInfo& out, std::string& error) {
    auto duration = v.IsObject() ? v.FindMember("duration") : Value::ConstMemberIterator();
    if (!v.IsObject() || duration == v.MemberEnd() || !duration->value.IsNumber() || duration->value.GetFloat() <= 0.0f) {
        error = "animation \"" + name + "\" needs a \"duration\" above 0";
        return false;
    }
    out.duration = duration->value.GetFloat();
    auto motion = v.FindMember("motion");
    if (motion != v.MemberEnd()) {
        if (!motion->value.IsString()) {
            error = "animation \"" + name + "\": \"motion\" must be text";
            return false;
        }
        out.motion = motionFromName(motion->value.GetString());
    }
    if (auto image = v.FindMember("image"); image != v.MemberEnd()) {
        if (!image->value.IsString()) return error = "animation \"" + name + "\": \"image\" must be text", false;
        out.image = image->value.GetString();
    }
    if (auto size = v.FindMember("size"); size != v.MemberEnd()) {
        const Value& s = size->value;
        if (!s.IsArray() || s.Size() != 2 || !s[0].IsNumber() || !s[1].IsNumber())
            return error = "animation \"" + name + "\": \"size\" must be [width, height]", false;
        out.size = Size(s[0].GetFloat(), s[1].GetFloat());
    }
    return true;
}

}  // namespace

SkeletonData* SkeletonData::load(const std::string& jsonFile, const std::string& atlasFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string json, atlas, error;
    if (!files->getContents(atlasFile, atlas)) {
        log("SkeletonData: cannot read \"%s\"", atlasFile.c_str());
        return nullptr;
    }
    if (!files->getContents(jsonFile, json)) {
        log("SkeletonData: cannot read \"%s\"", jsonFile.c_str());
        return nullptr;
    }
    auto* data = new SkeletonData();
    if (!data->parse(json, atlas, error)) {
        log("SkeletonData: \"%s\": %s", jsonFile.c_str(), error.c_str());
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool SkeletonData::parse(const std::string& json, const std::string& atlas, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        error = "JSON error at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) return error = "not a JSON object", false;
    _image = firstLine(atlas);
    if (auto image = doc.FindMember("image"); image != doc.MemberEnd()) {
        if (!image->value.IsString()) return error = "\"image\" must be text", false;
        _image = image->value.GetString();
    }
    if (_image.empty()) return error = "no image: neither the skeleton nor the atlas names one", false;
    if (auto size = doc.FindMember("size"); size != doc.MemberEnd()) {
        const Value& s = size->value;
        if (!s.IsArray() || s.Size() != 2 || !s[0].IsNumber() || !s[1].IsNumber() || s[0].GetFloat() < 0 || s[1].GetFloat() < 0)
            return error = "\"size\" must be [width, height]", false;
        _size = Size(s[0].GetFloat(), s[1].GetFloat());
    }
    auto animations = doc.FindMember("animations");
    if (animations == doc.MemberEnd() || !animations->value.IsObject())
        return error = "\"animations\" must be an object of animations", false;
    for (auto it = animations->value.MemberBegin(); it != animations->value.MemberEnd(); ++it) {
        if (!readAnimation(it->name.GetString(), it->value, _animations[it->name.GetString()], error)) return false;
    }
    if (auto setup = doc.FindMember("setup"); setup != doc.MemberEnd()) {
        if (!setup->value.IsString()) return error = "\"setup\" must be text", false;
        _setup = setup->value.GetString();
        if (!_setup.empty() && !hasAnimation(_setup)) return error = "setup animation \"" + _setup + "\" is not listed", false;
    }
    return true;
}

const SkeletonAnimationInfo* SkeletonData::findAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : &it->second;
}

}  // namespace eng
