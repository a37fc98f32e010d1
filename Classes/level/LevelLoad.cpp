// Level: reading the level file and its map and weight texts.
//
// A level file is refused, with one log line naming the file and the fault, whenever it holds
// something play cannot handle. The limits sit far above every shipped level (the largest file
// is 1.4 KB, nests 2 levels, has 126 map cells, 5 colour weights, 108 moves, 11 targets, star
// scores up to 39,500 and rewards up to 30) and far below what would hurt: a move budget of
// tens of thousands makes bonus time run for hours, a reward near the int limit wraps the coin
// total, and a list of millions of cells takes minutes to load and draw.
#include <rapidjson/document.h>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include "core/BubbleType.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/JsonText.h"
#include "level/Level.h"

namespace {

constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
constexpr unsigned kMaxDepth = 8;
constexpr int kMaxCells = 2048;    // per map; a board has far fewer positions
constexpr int kMaxWeights = 64;    // per colour list; there are five colours
constexpr int kMaxMoves = 999;
constexpr int kMaxTargets = 999;
constexpr int kMaxStarScore = 100000000;
constexpr int kMaxStarReward = 10000;
// Bad cells and entries: this many lines per file, then one line with the count of the rest.
constexpr int kFaultLines = 3;

// atoi's reading without its undefined behaviour on overflow.
int readInt(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The log lines of one file's bad cells: the first few in full, the rest counted.
class CellFaults {
public:
    explicit CellFaults(std::string file) : _file(std::move(file)) {}
    ~CellFaults() {
        if (_hidden > 0) eng::log("%s: %d more bad cells or entries not listed", _file.c_str(), _hidden);
    }
    CellFaults(const CellFaults&) = delete;
    CellFaults& operator=(const CellFaults&) = delete;

    void report(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (_shown >= kFaultLines) {
            ++_hidden;
            return;
        }
        ++_shown;
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        eng::log("%s: %s", _file.c_str(), line);
    }

private:
    std::string _file;
    int _shown = 0;
    int _hidden = 0;
};

std::string fileName(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "levels/level%d.txt", level);
    return name;
}

// Reads the members of the level object; the first fault is kept and ends the load.
class LevelFields {
public:
    explicit LevelFields(const rapidjson::Value& object) : _object(object) {}
    const std::string& fault() const { return _fault; }

    // A missing member reads as 0; anything but a whole number in range is a fault.
    int number(const char* key, int min, int max) {
        auto member = _object.FindMember(key);
        if (member == _object.MemberEnd()) return 0;
        return wholeNumber(member->value, key, min, max);
    }
    // A missing member reads as "".
    const char* text(const char* key) {
        auto member = _object.FindMember(key);
        if (member == _object.MemberEnd()) return "";
        if (!member->value.IsString()) {
            fail(std::string("\"") + key + "\" must be text, not " + eng::JsonText::kindOf(member->value));
            return "";
        }
        return member->value.GetString();
    }
    // The first three elements of the array under `key`, each a whole number in 0..max.
    bool stars(const char* key, int max, int32_t (&out)[Level::STAR_COUNT]) {
        auto member = _object.FindMember(key);
        if (member == _object.MemberEnd() || !member->value.IsArray() ||
            member->value.Size() < static_cast<rapidjson::SizeType>(Level::STAR_COUNT)) {
            return fail(std::string("\"") + key + "\" must be an array of at least 3 whole numbers");
        }
        for (int i = 0; i < Level::STAR_COUNT; ++i) {
            const std::string element = std::string(key) + "[" + std::to_string(i) + "]";
            out[i] = wholeNumber(member->value[static_cast<rapidjson::SizeType>(i)], element.c_str(), 0, max);
        }
        return ok();
    }
    bool fail(const std::string& fault) {
        if (_fault.empty()) _fault = fault;
        return false;
    }
    bool ok() const { return _fault.empty(); }

private:
    int wholeNumber(const rapidjson::Value& value, const char* key, int min, int max) {
        long long number = 0;
        std::string error;
        if (!eng::JsonText::wholeNumber(value, min, max, number, error)) {
            fail(std::string("\"") + key + "\" " + error);
            return 0;
        }
        return static_cast<int>(number);
    }

    const rapidjson::Value& _object;
    std::string _fault;
};

// The '/'-separated entries of a list text: at most one more than its '/' count.
int entryBound(const char* text) {
    int bound = 1;
    for (const char* p = text; *p != '\0'; ++p) bound += *p == '/';
    return bound;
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

// The entry's text up to the next '/', for log lines (at most 40 characters of it).
std::string entryText(const char* entry) {
    const char* slash = std::strchr(entry, '/');
    std::string text = slash ? std::string(entry, slash) : std::string(entry);
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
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

// The list under `key` holds at most `max` entries (a trailing '/' aside).
bool withinBound(const char* key, const char* text, int max, const char* what, std::string& fault) {
    if (entryBound(text) <= max + 1) return true;
    fault = std::string("\"") + key + "\" has more than " + std::to_string(max) + " " + what;
    return false;
}

// Two bubbles at one position would leave the earlier bubble on the board under the later one,
// outside every group: in "map" the later cell takes the earlier one's place in the list. (In
// "overlap" the board itself replaces an overlay by a later one at the same bubble.)
bool readMap(Level& level, const char* key, const char* text, List<BubbleDesc>& out, CellFaults& faults,
             std::string& fault) {
    const bool bubbleMap = std::strcmp(key, "map") == 0;
    out.clear();
    if (!withinBound(key, text, kMaxCells, "cells", fault)) return false;
    std::unordered_map<int, int32_t> byPosition;
    forEachEntry(text, [&](const char* cell) {
        BubbleDesc desc;
        if (!desc.Parse(cell)) {
            faults.report("%s cell \"%s\" lacks its '_' separators, ignored", key, entryText(cell).c_str());
            return;
        }
        // The factory makes nothing of a type above 26 and the per-colour arrays hold colours
        // 0..5 only, so such a cell could never become a bubble.
        if (desc.type > BUBBLE_TYPE_MAX || !isValidBubbleColor(desc.color)) {
            faults.report("%s cell \"%s\" has no such type or colour, ignored", key, entryText(cell).c_str());
            return;
        }
        // A boss's cell belongs to its boss, which places it; on its own it would be a bubble
        // no rule ever removes, and the turn would wait for it for ever.
        if (bubbleMap && desc.type == static_cast<int>(BubbleType::BossChild)) {
            faults.report("%s cell \"%s\" is a boss's cell without its boss, ignored", key, entryText(cell).c_str());
            return;
        }
        const int position = (static_cast<uint8_t>(desc.col) << 8) | static_cast<uint8_t>(desc.row);
        auto [known, fresh] = byPosition.emplace(position, out.count);
        if (fresh || !bubbleMap) {
            out.add(desc);
        } else {
            faults.report("two map cells at %d_%d (column %d, row %d); the later \"%s\" is kept", desc.col, desc.row,
                          desc.col, desc.row, entryText(cell).c_str());
            out[known->second] = desc;
        }
        if (desc.row > level.maxRow) level.maxRow = desc.row;
    });
    return true;
}

bool readWeights(const char* key, const char* text, List<BubblePro>& out, CellFaults& faults, std::string& fault) {
    out.clear();
    if (!withinBound(key, text, kMaxWeights, "entries", fault)) return false;
    List<WeightEntry> entries;
    forEachEntry(text, [&](const char* entry) {
        const char* separator = weightSeparator(entry);
        if (!separator) {
            faults.report("%s entry \"%s\" lacks its '_', ignored", key, entryText(entry).c_str());
            return;
        }
        int colorDigit = readInt(entry) % 10;
        int weight = readInt(separator + 1);
        if (colorDigit == 0 || weight <= 0) return;
        // Digits 6..9 (and negative numbers) name no colour and would index past the
        // six per-colour quotas.
        if (!isValidBubbleColor(colorDigit)) {
            faults.report("%s entry \"%s\" has no such colour, ignored", key, entryText(entry).c_str());
            return;
        }
        entries.add(WeightEntry{static_cast<BubbleColor>(colorDigit), weight});
    });
    normalise(entries, out);
    return true;
}

}  // namespace

bool Level::init(int level) {
    const std::string name = fileName(level);
    std::string text, fault;
    if (!eng::FileUtils::getInstance()->getContents(name, text, kMaxFileBytes, &fault)) {
        eng::log("level file %s: %s", name.c_str(), fault.c_str());
        return false;
    }
    return initWithText(level, text);
}

bool Level::initWithText(int level, const std::string& text) {
    const std::string name = fileName(level);
    rapidjson::Document document;
    std::string fault;
    if (!eng::JsonText::parse(text, document, fault, kMaxDepth)) {
        eng::log("level file %s: %s", name.c_str(), fault.c_str());
        return false;
    }
    if (!document.IsObject()) {
        eng::log("level file %s: not a JSON object", name.c_str());
        return false;
    }
    LevelFields fields(document);
    const int newMode = fields.number("mode", 0, LEVEL_MODE_COUNT - 1);
    const int newMoves = fields.number("move_count", 0, kMaxMoves);
    const int newTargets = fields.number("target_count", 0, kMaxTargets);
    const char* map = fields.text("map");
    const char* overlap = fields.text("overlap");
    const char* cannon = fields.text("cannon_bubbles");
    const char* random = fields.text("random_bubbles");
    int32_t scores[STAR_COUNT] = {};
    int32_t rewards[STAR_COUNT] = {};
    if (fields.ok()) fields.stars("star_scores", kMaxStarScore, scores);
    if (fields.ok()) fields.stars("star_rewards", kMaxStarReward, rewards);
    if (!fields.ok()) {
        eng::log("level file %s: %s", name.c_str(), fields.fault().c_str());
        return false;
    }
    // Checked before any list is read, so a refused file logs only its one line.
    if (!withinBound("map", map, kMaxCells, "cells", fault) ||
        !withinBound("overlap", overlap, kMaxCells, "cells", fault) ||
        !withinBound("cannon_bubbles", cannon, kMaxWeights, "entries", fault) ||
        !withinBound("random_bubbles", random, kMaxWeights, "entries", fault)) {
        eng::log("level file %s: %s", name.c_str(), fault.c_str());
        return false;
    }

    levelNumber = level;
    mode = static_cast<LevelMode>(newMode);
    moveCount = newMoves;
    targetCount = newTargets;
    maxRow = 0;
    {
        CellFaults faults(name);
        readMap(*this, "map", map, bubbles, faults, fault);
        readMap(*this, "overlap", overlap, overlapBubbles, faults, fault);
        readWeights("cannon_bubbles", cannon, cannonBubbles, faults, fault);
        readWeights("random_bubbles", random, randomBubbles, faults, fault);
    }
    for (int i = 0; i < STAR_COUNT; ++i) {
        starScores[i] = scores[i];
        starRewards[i] = rewards[i];
    }

    clearCallbacks();
    isChallenge = false;
    hasFoxGift = false;
    initConstruct();
    reset();
    return true;
}

void Level::parseMap(const char* text, List<BubbleDesc>& out) {
    CellFaults faults(fileName(levelNumber));
    std::string fault;
    if (!readMap(*this, &out == &overlapBubbles ? "overlap" : "map", text ? text : "", out, faults, fault)) {
        eng::log("%s: %s", fileName(levelNumber).c_str(), fault.c_str());
    }
}

void Level::parseBubblesPro(const char* text, List<BubblePro>& out) {
    CellFaults faults(fileName(levelNumber));
    std::string fault;
    const char* key = &out == &randomBubbles ? "random_bubbles" : "cannon_bubbles";
    if (!readWeights(key, text ? text : "", out, faults, fault)) {
        eng::log("%s: %s", fileName(levelNumber).c_str(), fault.c_str());
    }
}

void Level::initConstruct() {
    if (mode != LevelMode::RescueTopBirds) return;
    for (BubbleDesc& desc : bubbles) {
        if (desc.row == 0 && desc.type == static_cast<uint8_t>(BubbleType::Simple)) {
            desc.type = static_cast<uint8_t>(BubbleType::Feather);
        }
    }
}
