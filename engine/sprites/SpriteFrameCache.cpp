/*
 * Loads JSON atlases into a map of named sprite frames and answers lookups by name. Loading reads
 * the text, parses it into a plain Atlas, gets the texture and only then checks each rectangle
 * against the texture's size, so a failure before that last step leaves the cache as it was. Each
 * entry remembers the atlas it came from, which is what lets one atlas be unloaded alone. Lookups
 * that miss the map fall back to whole images through the Director's texture cache.
 */
#include "engine/sprites/SpriteFrameCache.h"
#include <rapidjson/document.h>
#include <cmath>
#include <memory>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/JsonText.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"

namespace eng {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
std::unique_ptr<SpriteFrameCache>& holder() {
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}

// The shipped atlases are under 2 KB with a few dozen frames nesting 4 levels.
constexpr std::size_t kMaxBytes = std::size_t(4) << 20;
constexpr unsigned kMaxDepth = 16;
constexpr std::size_t kMaxFrames = 10000;
// Bad frames: this many lines per atlas, then one line with the count of the rest.
constexpr int kFaultLines = 3;
// No texture is this large; the bound keeps the rectangle's sums finite.
constexpr double kMaxCoordinate = 1e6;

// "rect": [x, y, width, height] with a positive size.
bool readFrameRect(const rapidjson::Value& entry, Rect& rect) {
    if (!entry.IsObject() || !entry.HasMember("rect")) return false;
    const rapidjson::Value& r = entry["rect"];
    if (!r.IsArray() || r.Size() != 4) return false;
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!r[i].IsNumber() || std::fabs(r[i].GetDouble()) > kMaxCoordinate) return false;
    }
    rect = Rect(r[0].GetFloat(), r[1].GetFloat(), r[2].GetFloat(), r[3].GetFloat());
    // [10, 20, 64, 32] passes, while a negative origin or a zero width or height is refused.
    return rect.origin.x >= 0 && rect.origin.y >= 0 && rect.size.width > 0 && rect.size.height > 0;
}

bool insideTexture(const Rect& rect, const Texture2D& texture) {
    // Touching the far edge is allowed: x 96 with width 32 ends at 128 and fits a texture 128
    // wide. The rectangle is in stored pixels, so a rotated frame needs no swap here.
    return rect.getMaxX() <= float(texture.getPixelsWide()) && rect.getMaxY() <= float(texture.getPixelsHigh());
}

// An atlas without a "texture" key uses the image beside it: "a/b.plist" -> "a/b.png".
std::string defaultTextureName(const std::string& atlasName) {
    std::size_t dot = atlasName.find_last_of('.');
    std::size_t slash = atlasName.find_last_of('/');
    // A dot before the last slash belongs to a folder: "v1.2/fruit" becomes "v1.2/fruit.png", not
    // "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return atlasName + ".png";
    return atlasName.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // After destroyInstance the next call starts an empty cache, so a pointer from an earlier call
    // must not be kept across it.
    if (!holder()) holder().reset(new SpriteFrameCache());
    return holder().get();
}

void SpriteFrameCache::destroyInstance() { holder().reset(); }

TextureCache* SpriteFrameCache::textureCache() {
    Director* director = Director::getInstance();
    // Without a Director there is no texture cache, and callers have to handle the null.
    return director ? director->getTextureCache() : nullptr;
}

bool SpriteFrameCache::parseAtlas(const std::string& text, Atlas& out, std::string& error) {
    out = Atlas{};
    // The size is checked before parsing, so oversized text costs no parse. The comma expression
    // sets `error` and returns false.
    if (text.size() > kMaxBytes) return error = "larger than " + std::to_string(kMaxBytes) + " bytes", false;
    rapidjson::Document doc;
    if (!JsonText::parse(text, doc, error, kMaxDepth)) return false;
    if (!doc.IsObject() || !doc.HasMember("frames") || !doc["frames"].IsObject()) {
        error = "no \"frames\" object";
        return false;
    }
    const rapidjson::Value& frames = doc["frames"];
    if (frames.MemberCount() > kMaxFrames) return error = "more than " + std::to_string(kMaxFrames) + " frames", false;
    if (doc.HasMember("texture") && doc["texture"].IsString()) out.texture = doc["texture"].GetString();
    out.frames.reserve(frames.MemberCount());
    for (auto it = frames.MemberBegin(); it != frames.MemberEnd(); ++it) {
        AtlasFrame frame;
        frame.name = it->name.GetString();
        frame.wellFormed = readFrameRect(it->value, frame.rect);
        // wellFormed comes first because it proves the entry is an object, which HasMember
        // requires. A "rotated" value that is not a boolean counts as false.
        frame.rotated = frame.wellFormed && it->value.HasMember("rotated") && it->value["rotated"].IsBool() &&
                        it->value["rotated"].GetBool();
        out.frames.push_back(std::move(frame));
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasName) {
    std::string text, fault;
    if (!FileUtils::getInstance()->getContents(atlasName, text, kMaxBytes, &fault)) {
        log("SpriteFrameCache: atlas not found: \"%s\" (%s)", atlasName.c_str(), fault.c_str());
        return false;
    }
    Atlas atlas;
    if (!parseAtlas(text, atlas, fault)) {
        log("SpriteFrameCache: malformed atlas \"%s\": %s", atlasName.c_str(), fault.c_str());
        return false;
    }
    const std::string textureName = atlas.texture.empty() ? defaultTextureName(atlasName) : atlas.texture;
    TextureCache* textures = textureCache();
    Texture2D* texture = textures ? textures->addImage(textureName) : nullptr;
    if (!texture) {
        log("SpriteFrameCache: atlas \"%s\" has no usable texture \"%s\"", atlasName.c_str(), textureName.c_str());
        return false;
    }
    int badFrames = 0;
    for (const AtlasFrame& frame : atlas.frames) {
        if (!frame.wellFormed || !insideTexture(frame.rect, *texture)) {
            // With five bad frames, three get a line of their own and the closing line reports 2
            // more.
            if (++badFrames <= kFaultLines)
                log("SpriteFrameCache: atlas \"%s\": bad frame \"%s\" skipped", atlasName.c_str(), frame.name.c_str());
            continue;
        }
        // Replacing an entry also replaces its atlas name, so unloading the earlier atlas no
        // longer removes this frame. Sprites holding the old frame keep it through their own
        // reference.
        _frames[frame.name] = Entry{SpriteFrame::create(texture, frame.rect, frame.rotated), atlasName};
    }
    if (badFrames > kFaultLines)
        log("SpriteFrameCache: atlas \"%s\": %d more bad frames skipped", atlasName.c_str(), badFrames - kFaultLines);
    // Reached even when frames were skipped, so "loaded" means that the file parsed and its
    // texture was found, not that every frame is present.
    _loadedAtlases.insert(atlasName);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasName) const {
    return _loadedAtlases.count(atlasName) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // No atlas name is recorded, so unloading a named atlas leaves this frame in place.
    if (frame) _frames[name] = Entry{frame, std::string()};
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second.frame.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    // Cached frames are tried first, so an atlas frame wins over an image file of the same name.
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    TextureCache* textures = textureCache();
    // A picture loaded before needs no look through the file system (falling fruit and
    // bursts ask for theirs many times a frame).
    if (Texture2D* loaded = textures && !name.empty() ? textures->getTextureForKey(name) : nullptr)
        return SpriteFrame::createWithTexture(loaded);
    // The existence check makes an unknown name produce this one line instead of a second one from
    // addImage.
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
        // erase returns the following iterator, so the loop never advances one that has been
        // erased.
        it = it->second.atlas == atlasName ? _frames.erase(it) : std::next(it);
    }
    _loadedAtlases.erase(atlasName);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both containers are emptied together, otherwise an atlas would still be reported as loaded
    // with its frames gone.
    _frames.clear();
    _loadedAtlases.clear();
}

}  // namespace eng
