#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/SpriteFrame.h"

namespace eng {

class TextureCache;

// Named sprite frames from atlas files (JSON: "texture" and "frames" with "rect" and
// "rotated"). A thin singleton: created on first use, destroyed by whoever ends the run
// (`destroyInstance`), so no frame outlives the test or the app that loaded it. Textures
// come from the live Director's texture cache. Main thread only.
class SpriteFrameCache {
public:
    // An atlas file as written, before its texture is known: the frames in file order, a
    // frame whose entry is malformed marked as such (it is skipped and logged when loaded).
    struct AtlasFrame {
        std::string name;
        Rect rect;
        bool rotated = false;
        bool wellFormed = false;
    };
    struct Atlas {
        std::string texture;  // "" when the file names none
        std::vector<AtlasFrame> frames;
    };
    // False with `error` naming the fault when the text is not an atlas (not JSON, nested too
    // deep, over the size or frame limits, no "frames" object).
    static bool parseAtlas(const std::string& text, Atlas& out, std::string& error);

    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads every frame of the atlas; a name already loaded is replaced. False, with one log
    // line, when the file is missing or malformed or its texture cannot be loaded; frames
    // with a bad entry are skipped (one line each) and the others still load.
    bool addSpriteFramesWithFile(const std::string& atlasName);
    bool isSpriteFramesWithFileLoaded(const std::string& atlasName) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame called `name`; a name no loaded atlas holds falls back to the image file of
    // that name, whole (the fallback is not cached, so the texture cache can drop it).
    // Null, with one log line, when neither exists.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The cached frame only, no fallback and no log.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& atlasName);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    static TextureCache* textureCache();

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string atlas;
    };
    std::map<std::string, Entry> _frames;
    std::set<std::string> _loadedAtlases;
};

}  // namespace eng
