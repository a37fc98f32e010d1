#include "engine/sprites/SpriteFrameCache.h"
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <memory>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"

namespace eng {

namespace {

std::unique_ptr<SpriteFrameCache>& holder() {
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}

// "rect": [x, y, width, height] with a positive size lying inside the texture.
bool readFrameRect(const rapidjson::Value& entry, const Texture2D& texture, Rect& rect) {
    if (!entry.IsObject() || !entry.HasMember("rect")) return false;
    const rapidjson::Value& r = entry["rect"];
    if (!r.IsArray() || r.Size() != 4) return false;
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!r[i].IsNumber()) return false;
    }
    rect = Rect(r[0].GetFloat(), r[1].GetFloat(), r[2].GetFloat(), r[3].GetFloat());
    return rect.origin.x >= 0 && rect.origin.y >= 0 && rect.size.width > 0 && rect.size.height > 0 &&
           rect.getMaxX() <= float(texture.getPixelsWide()) && rect.getMaxY() <= float(texture.getPixelsHigh());
}

// An atlas without a "texture" key uses the image beside it: "a/b.plist" -> "a/b.png".
std::string defaultTextureName(const std::string& atlasName) {
    std::size_t dot = atlasName.find_last_of('.');
    std::size_t slash = atlasName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return atlasName + ".png";
    return atlasName.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!holder()) holder().reset(new SpriteFrameCache());
    return holder().get();
}

void SpriteFrameCache::destroyInstance() { holder().reset(); }

TextureCache* SpriteFrameCache::textureCache() {
    Director* director = Director::getInstance();
    return director ? director->getTextureCache() : nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasName) {
    std::string text;
    if (!FileUtils::getInstance()->getContents(atlasName, text)) {
        log("SpriteFrameCache: atlas not found: \"%s\"", atlasName.c_str());
        return false;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("frames") || !doc["frames"].IsObject()) {
        log("SpriteFrameCache: malformed atlas \"%s\": %s", atlasName.c_str(),
            doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError()) : "no \"frames\" object");
        return false;
    }
    std::string textureName = defaultTextureName(atlasName);
    if (doc.HasMember("texture") && doc["texture"].IsString()) textureName = doc["texture"].GetString();
    TextureCache* textures = textureCache();
    Texture2D* texture = textures ? textures->addImage(textureName) : nullptr;
    if (!texture) {
        log("SpriteFrameCache: atlas \"%s\" has no usable texture \"%s\"", atlasName.c_str(), textureName.c_str());
        return false;
    }
    for (auto it = doc["frames"].MemberBegin(); it != doc["frames"].MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        Rect rect;
        if (!readFrameRect(it->value, *texture, rect)) {
            log("SpriteFrameCache: atlas \"%s\": bad frame \"%s\" skipped", atlasName.c_str(), name.c_str());
            continue;
        }
        bool rotated = it->value.HasMember("rotated") && it->value["rotated"].IsBool() && it->value["rotated"].GetBool();
        _frames[name] = Entry{SpriteFrame::create(texture, rect, rotated), atlasName};
    }
    _loadedAtlases.insert(atlasName);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasName) const {
    return _loadedAtlases.count(atlasName) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = Entry{frame, std::string()};
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second.frame.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    TextureCache* textures = textureCache();
    if (name.empty() || !textures || !FileUtils::getInstance()->isFileExist(name)) {
        log("SpriteFrameCache: no sprite frame or image named \"%s\"", name.c_str());
        return nullptr;
    }
    // addImage logs its own line when the file is not an image.
    return SpriteFrame::createWithTexture(textures->addImage(name));
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& atlasName) {
    for (auto it = _frames.begin(); it != _frames.end();) {
        it = it->second.atlas == atlasName ? _frames.erase(it) : std::next(it);
    }
    _loadedAtlases.erase(atlasName);
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedAtlases.clear();
}

}  // namespace eng
