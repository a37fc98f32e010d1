// Checks the generated stand-in pack against the generator's manifest: every listed file is
// there, pictures have the size their recipe asks for, and atlas frames stay in their texture.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kGenerated = BUBBLE_GENERATED_ASSETS;
const std::string kManifest = std::string(BUBBLE_SOURCE_ASSETS) + "/../tools/assetgen/manifest.json";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file that cannot be opened reads as empty text, which is a parse error, so a missing file and
// a malformed one both return false. The root must also be an object, since the tests look up
// members on it by name.
bool parseJson(const std::string& path, rapidjson::Document& doc) {
    doc.Parse(readFile(path).c_str());
    return !doc.HasParseError() && doc.IsObject();
}

// Width and height from the IHDR chunk, which a valid PNG always has first.
bool pngSize(const std::string& path, int& width, int& height) {
    const std::string bytes = readFile(path);
    // The 24 bytes are the 8-byte signature, the chunk's 4-byte length and 4-byte type, then 4
    // bytes each of width and height. Checking the size first keeps be32 inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    // PNG stores integers with the high byte first: bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300. The
    // cast to uint8_t stops a byte above 127 from being sign-extended where char is signed.
    auto be32 = [&bytes](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return static_cast<int>(v);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// A manifest name with "%d" and a "range" stands for one file per number.
std::vector<std::string> namesOf(const rapidjson::Value& entry) {
    const std::string name = entry["name"].GetString();
    if (!entry.HasMember("range")) return {name};
    std::vector<std::string> names;
    // Both ends of the range are included: "b%d.png" with [1, 3] gives b1.png, b2.png and b3.png.
    // The name must hold "%d", or replace throws on the position find returns.
    for (int n = entry["range"][0].GetInt(); n <= entry["range"][1].GetInt(); ++n) {
        std::string one = name;
        one.replace(one.find("%d"), 2, std::to_string(n));
        names.push_back(one);
    }
    return names;
}

void expectPicture(const std::string& name, const rapidjson::Value& recipe) {
    int width = 0, height = 0;
    // A fatal failure leaves just this helper, so the caller's loop still checks the remaining
    // pictures. The sizes are not compared when no header could be read.
    ASSERT_TRUE(pngSize(kGenerated + "/" + name, width, height)) << name;
    EXPECT_EQ(width, recipe["size"][0].GetInt()) << name;
    EXPECT_EQ(height, recipe["size"][1].GetInt()) << name;
}

class AssetPackTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can index the manifest
    // without checking that it loaded.
    void SetUp() override { ASSERT_TRUE(parseJson(kManifest, manifest)) << kManifest; }
    rapidjson::Document manifest;
};

TEST_F(AssetPackTest, EveryListedPictureExistsWithItsSize) {
    for (const auto& image : manifest["images"].GetArray()) {
        for (const std::string& name : namesOf(image)) expectPicture(name, image);
    }
    for (const auto& skeleton : manifest["skeletons"].GetArray()) {
        // One skeleton entry stands for a picture, an .atlas and a .json that share this base
        // path.
        const std::string base = std::string("EFFECT/") + skeleton["name"].GetString();
        expectPicture(base + ".png", skeleton);
        EXPECT_TRUE(std::filesystem::exists(kGenerated + "/" + base + ".atlas")) << base;
        rapidjson::Document json;
        ASSERT_TRUE(parseJson(kGenerated + "/" + base + ".json", json)) << base;
        for (const auto& anim : skeleton["animations"].GetArray()) {
            // An animation is an array: its name at 0, its duration at 1 and, when there is a
            // fourth element, a recipe at 3 whose size the animation's own picture must have.
            const std::string animName = anim[0].GetString();
            // This has to be fatal, because rapidjson's operator[] must not be used to read a
            // member that is absent.
            ASSERT_TRUE(json["animations"].HasMember(animName.c_str())) << base << " " << animName;
            EXPECT_DOUBLE_EQ(json["animations"][animName.c_str()]["duration"].GetDouble(), anim[1].GetDouble());
            if (anim.Size() > 3) expectPicture(base + "/" + animName + ".png", anim[3]);
        }
        // The setup name in the generated file must be one of that file's own animations.
        EXPECT_TRUE(json["animations"].HasMember(json["setup"].GetString())) << base;
    }
}

TEST_F(AssetPackTest, AtlasFramesLieInsideTheirTexture) {
    for (const auto& atlas : manifest["atlases"].GetArray()) {
        const std::string name = atlas["name"].GetString();
        rapidjson::Document plist;
        ASSERT_TRUE(parseJson(kGenerated + "/" + name, plist)) << name;
        int texWidth = 0, texHeight = 0;
        // The size comes from the picture itself, so the rectangles are checked against the real
        // texture and not against a number stated in the plist.
        ASSERT_TRUE(pngSize(kGenerated + "/" + plist["texture"].GetString(), texWidth, texHeight)) << name;
        for (const auto& frame : atlas["frames"].GetArray()) {
            const char* frameName = frame["name"].GetString();
            ASSERT_TRUE(plist["frames"].HasMember(frameName)) << name << " " << frameName;
            const auto& rect = plist["frames"][frameName]["rect"];
            const int x = rect[0].GetInt(), y = rect[1].GetInt(), w = rect[2].GetInt(), h = rect[3].GetInt();
            EXPECT_EQ(w, frame["size"][0].GetInt()) << frameName;
            EXPECT_EQ(h, frame["size"][1].GetInt()) << frameName;
            // A frame may touch the right or bottom edge: in a texture 64 wide, x = 54 with w = 10
            // reaches 64 and passes, while x = 55 fails.
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= texWidth && y + h <= texHeight) << name << " " << frameName;
        }
    }
}

TEST_F(AssetPackTest, DescriptionsExistAndSoundsAreAllOrNone) {
    for (const char* section : {"particles", "fonts"}) {
        for (const auto& entry : manifest[section].GetArray()) {
            rapidjson::Document json;
            // This failure is not fatal, so the other entries are still checked; the IsObject test
            // below then keeps HasMember from being called on a document that did not parse to an
            // object.
            EXPECT_TRUE(parseJson(kGenerated + "/" + entry["name"].GetString(), json)) << entry["name"].GetString();
            if (json.IsObject() && json.HasMember("texture")) {
                EXPECT_TRUE(std::filesystem::exists(kGenerated + "/" + json["texture"].GetString()));
            }
        }
    }
    // Without sox the generator writes no sound at all (the game then plays silently).
    size_t present = 0;
    // The files are counted first and judged once, since a single missing sound is wrong only when
    // others are present.
    for (const auto& sound : manifest["sounds"].GetArray()) {
        present += std::filesystem::exists(kGenerated + "/" + sound["name"].GetString()) ? 1 : 0;
    }
    EXPECT_TRUE(present == 0 || present == manifest["sounds"].Size()) << present << " sounds";
}

}  // namespace
