// Level: reading the level file and its map and weight texts.
#include <rapidjson/document.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "level/Level.h"

namespace {

// atoi's reading without its undefined behaviour on overflow.
int readInt(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int intMember(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt()) return 0;
    return member->value.GetInt();
}

const char* stringMember(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString()) return "";
    return member->value.GetString();
}

// The array under `key` when it holds at least three integers first, else null.
const rapidjson::Value* starArray(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray()) return nullptr;
    const rapidjson::Value& array = member->value;
    if (array.Size() < static_cast<rapidjson::SizeType>(Level::STAR_COUNT)) return nullptr;
    for (rapidjson::SizeType i = 0; i < static_cast<rapidjson::SizeType>(Level::STAR_COUNT); ++i) {
        if (!array[i].IsInt()) return nullptr;
    }
    return &array;
}

// Calls fn(entryStart) for each '/'-separated entry: after each entry, continue right after
// the next '/' from the entry's start; stop when there is none or it is the last character.
template <typename Fn>
void forEachEntry(const char* text, Fn&& fn) {
    if (!text || *text == '\0') return;
    const char* position = text;
    while (true) {
        fn(position);
        const char* slash = std::strchr(position, '/');
        if (!slash) return;
        position = slash + 1;
        if (*position == '\0') return;
    }
}

// The entry's text up to the next '/', for log lines.
std::string entryText(const char* entry) {
    const char* slash = std::strchr(entry, '/');
    return slash ? std::string(entry, slash) : std::string(entry);
}

// The '_' of this weight entry, or null when the entry ends first.
const char* weightSeparator(const char* entry) {
    for (const char* p = entry; *p != '\0' && *p != '/'; ++p) {
        if (*p == '_') return p;
    }
    return nullptr;
}

struct WeightEntry {
    BubbleColor color;
    int weight;
};

// Keeps weights adding up to exactly 100; otherwise every entry but the last gets its share
// truncated in single precision and the last gets what is left of 100.
void normalise(const List<WeightEntry>& entries, List<BubblePro>& out) {
    long long sum = 0;
    for (const WeightEntry& entry : entries) sum += entry.weight;
    int given = 0;
    for (int32_t i = 0; i < entries.count; ++i) {
        int weight = entries[i].weight;
        if (sum != 100) {
            weight = i + 1 < entries.count
                         ? static_cast<int>(static_cast<float>(entries[i].weight) * 100.0f / static_cast<float>(sum))
                         : 100 - given;
        }
        given += weight;
        out.add(BubblePro{entries[i].color, static_cast<int16_t>(weight)});
    }
}

}  // namespace

bool Level::init(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "levels/level%d.txt", level);
    std::string text;
    if (!eng::FileUtils::getInstance()->getContents(name, text)) {
        eng::log("level file %s: missing or unreadable", name);
        return false;
    }
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        eng::log("level file %s: not a JSON object", name);
        return false;
    }
    const rapidjson::Value* scores = starArray(document, "star_scores");
    const rapidjson::Value* rewards = starArray(document, "star_rewards");
    if (!scores || !rewards) {
        eng::log("level file %s: \"star_scores\" or \"star_rewards\" is not an array of three integers", name);
        return false;
    }

    levelNumber = level;
    mode = static_cast<LevelMode>(intMember(document, "mode"));
    moveCount = intMember(document, "move_count");
    targetCount = intMember(document, "target_count");
    maxRow = 0;
    parseMap(stringMember(document, "map"), bubbles);
    parseMap(stringMember(document, "overlap"), overlapBubbles);
    parseBubblesPro(stringMember(document, "cannon_bubbles"), cannonBubbles);
    parseBubblesPro(stringMember(document, "random_bubbles"), randomBubbles);
    for (int i = 0; i < STAR_COUNT; ++i) {
        starScores[i] = (*scores)[i].GetInt();
        starRewards[i] = (*rewards)[i].GetInt();
    }

    clearCallbacks();
    isChallenge = false;
    hasFoxGift = false;
    initConstruct();
    reset();
    return true;
}

void Level::parseMap(const char* text, List<BubbleDesc>& out) {
    out.clear();
    forEachEntry(text, [&](const char* cell) {
        BubbleDesc desc;
        if (!desc.Parse(cell)) {
            eng::log("level %d: map cell \"%s\" lacks its '_' separators, ignored", levelNumber,
                     entryText(cell).c_str());
            return;
        }
        // The factory makes nothing of a type above 26 and the per-colour arrays hold colours
        // 0..5 only, so such a cell could never become a bubble.
        if (desc.type > BUBBLE_TYPE_MAX || !isValidBubbleColor(desc.color)) {
            eng::log("level %d: map cell \"%s\" has no such type or colour, ignored", levelNumber,
                     entryText(cell).c_str());
            return;
        }
        out.add(desc);
        if (desc.row > maxRow) maxRow = desc.row;
    });
}

void Level::parseBubblesPro(const char* text, List<BubblePro>& out) {
    out.clear();
    List<WeightEntry> entries;
    forEachEntry(text, [&](const char* entry) {
        const char* separator = weightSeparator(entry);
        if (!separator) {
            eng::log("level %d: colour weight \"%s\" lacks its '_', ignored", levelNumber, entryText(entry).c_str());
            return;
        }
        int colorDigit = readInt(entry) % 10;
        int weight = readInt(separator + 1);
        if (colorDigit == 0 || weight <= 0) return;
        // Digits 6..9 (and negative numbers) name no colour and would index past the
        // six per-colour quotas.
        if (!isValidBubbleColor(colorDigit)) {
            eng::log("level %d: colour weight \"%s\" has no such colour, ignored", levelNumber,
                     entryText(entry).c_str());
            return;
        }
        entries.add(WeightEntry{static_cast<BubbleColor>(colorDigit), weight});
    });
    normalise(entries, out);
}

void Level::initConstruct() {
    if (mode != LevelMode::RescueTopBirds) return;
    for (BubbleDesc& desc : bubbles) {
        if (desc.row == 0 && desc.type == static_cast<uint8_t>(BubbleType::Simple)) {
            desc.type = static_cast<uint8_t>(BubbleType::Feather);
        }
    }
}
