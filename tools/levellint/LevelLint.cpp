/*
 * Looks for contradictions in a level's data and returns one line of text per finding. check()
 * loads the level while a log sink gathers the loader's messages, then hands both to
 * checkLoaded(), which runs the cell, target and colour checks and adds its own on scores and
 * moves. The checks append to one shared list and do not stop one another, so a single pass can
 * report several problems. The sink writes through a global pointer, so two calls of check() must
 * not overlap.
 */
#include "LevelLint.h"
#include <set>
#include <utility>
#include "core/BubbleType.h"
#include "engine/base/Log.h"
#include "level/Level.h"

namespace {

// Where collectLine stores messages; the sink is a plain function and can carry no state of its
// own. It is set only while check() loads a level.
std::vector<std::string>* gLines = nullptr;

void collectLine(const char* line) {
    if (gLines) gLines->push_back(line);
}

// Even rows hold columns 0 to 10 and odd rows 0 to 9. There is no lower limit to the map, so a
// large row number passes.
bool onGrid(int col, int row) { return row >= 0 && col >= 0 && col < (row % 2 == 0 ? 11 : 10); }

// Both range tests here rely on the order of the BubbleType values: a type inserted between the
// two ends is accepted without any change in this code.
bool isMapType(int type) {
    return (type >= static_cast<int>(BubbleType::Simple) && type <= static_cast<int>(BubbleType::Tornado)) ||
           type == static_cast<int>(BubbleType::Feather);
}

bool isOverlayType(int type) {
    return type >= static_cast<int>(BubbleType::Straw) && type <= static_cast<int>(BubbleType::MuddySlime);
}

// The extra cells of a boss, as (column, row) offsets for the parity of its row.
std::vector<std::pair<int, int>> bossOffsets(int type, int row) {
    // Odd rows sit half a cell to the right, so the two cells below (c, r) are c - 1 and c for an
    // even row, c and c + 1 for an odd one. A medium boss at (5, 4) adds (4, 5), (5, 5) and (5,
    // 6); at (5, 3) it adds (5, 4), (6, 4) and (5, 5). The large shapes take all six neighbours.
    const bool even = row % 2 == 0;
    switch (static_cast<BubbleType>(type)) {
    case BubbleType::WhiteBossSmall: return even ? std::vector<std::pair<int, int>>{{-1, 1}, {0, 1}}
                                                 : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}};
    case BubbleType::WhiteBossMedium: return even ? std::vector<std::pair<int, int>>{{-1, 1}, {0, 1}, {0, 2}}
                                                  : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 2}};
    case BubbleType::WhiteBossLarge:
    case BubbleType::Fox:
        return even ? std::vector<std::pair<int, int>>{{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}}
                    : std::vector<std::pair<int, int>>{{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}};
    default: return {};
    }
}

std::string cellName(int col, int row) { return std::to_string(col) + "_" + std::to_string(row); }

void checkCells(const Level& level, const std::string& head, std::vector<std::string>& out) {
    // `taken` holds the cells the map lists, `children` those that bosses add around their own
    // cell. An overlay needs a listed cell; one that lies only on a boss's extra cell is reported.
    std::set<std::pair<int, int>> taken;
    std::set<std::pair<int, int>> children;
    for (const BubbleDesc& desc : level.bubbles) {
        const std::pair<int, int> at{desc.col, desc.row};
        if (!onGrid(desc.col, desc.row)) out.push_back(head + "map cell " + cellName(desc.col, desc.row) + " is off the grid");
        if (!isMapType(desc.type)) {
            out.push_back(head + "map cell " + cellName(desc.col, desc.row) + " has type " + std::to_string(desc.type) +
                          ", which no map may hold");
        }
        if (!taken.insert(at).second) out.push_back(head + "two map cells at " + cellName(desc.col, desc.row));
        for (const auto& [dx, dy] : bossOffsets(desc.type, desc.row)) {
            const int col = desc.col + dx;
            const int row = desc.row + dy;
            if (!onGrid(col, row)) {
                out.push_back(head + "the boss at " + cellName(desc.col, desc.row) + " reaches off the grid at " +
                              cellName(col, row));
            }
            children.insert({col, row});
        }
    }
    // This waits until all cells are read, because a boss may be listed before or after the bubble
    // it covers.
    for (const auto& child : children) {
        if (taken.count(child)) {
            out.push_back(head + "map cell " + cellName(child.first, child.second) + " lies under a boss");
        }
    }
    for (const BubbleDesc& desc : level.overlapBubbles) {
        if (!isOverlayType(desc.type)) {
            out.push_back(head + "overlay " + cellName(desc.col, desc.row) + " has type " + std::to_string(desc.type) +
                          ", not a cage, shell or slime");
        } else if (!taken.count({desc.col, desc.row})) {
            out.push_back(head + "overlay " + cellName(desc.col, desc.row) + " has no bubble under it");
        }
    }
}

// A negative `onlyRow` counts all rows. A boss adds 1 however many cells it covers.
int countTypes(const Level& level, std::initializer_list<BubbleType> types, int onlyRow = -1) {
    int count = 0;
    for (const BubbleDesc& desc : level.bubbles) {
        if (onlyRow >= 0 && desc.row != onlyRow) continue;
        for (BubbleType type : types) count += desc.type == static_cast<int>(type);
    }
    return count;
}

void checkTargets(const Level& level, const std::string& head, std::vector<std::string>& out) {
    const int need = level.targetCount;
    if (need < 1) {
        // Any count would meet a goal below 1, so comparing further would say nothing.
        out.push_back(head + "target_count " + std::to_string(need) + " is not a goal");
        return;
    }
    int have = 0;
    std::string what;
    switch (level.mode) {
    case LevelMode::RescueBirds:
        have = countTypes(level, {BubbleType::WhiteChick, BubbleType::WhiteBossSmall, BubbleType::WhiteBossMedium,
                                  BubbleType::WhiteBossLarge});
        what = "trapped birds";
        break;
    case LevelMode::RescueTopBirds:
        have = countTypes(level, {BubbleType::Feather}, 0);
        what = "birds on the top line";
        break;
    case LevelMode::DefeatChomper:
        have = countTypes(level, {BubbleType::SpiderWhite});
        // This is separate from the comparison with the goal below: two chompers with a goal of 1
        // give this line only, none at all gives both.
        if (have != 1) out.push_back(head + "a chomper level holds " + std::to_string(have) + " chompers, not 1");
        what = "chompers";
        break;
    case LevelMode::BeatWeasel:
        have = countTypes(level, {BubbleType::Fox});
        what = "weasels";
        break;
    default: out.push_back(head + "mode " + std::to_string(static_cast<int>(level.mode)) + " is not a goal"); return;
    }
    if (have < need) {
        out.push_back(head + "the goal needs " + std::to_string(need) + " " + what + ", the map holds " +
                      std::to_string(have));
    }
}

void checkColours(const Level& level, const std::string& head, std::vector<std::string>& out) {
    std::set<int> onMap;
    for (const BubbleDesc& desc : level.bubbles) {
        // Colour 0 does not count as a colour on the map, so a list entry that weighs it is
        // reported.
        if (desc.color != 0) onMap.insert(desc.color);
    }
    // Only the cannon list has to have entries; an empty random list passes.
    if (level.cannonBubbles.count == 0) out.push_back(head + "\"cannon_bubbles\" deals no colour");
    const std::pair<const char*, const List<BubblePro>*> lists[] = {{"cannon_bubbles", &level.cannonBubbles},
                                                                    {"random_bubbles", &level.randomBubbles}};
    for (const auto& [name, list] : lists) {
        for (const BubblePro& entry : *list) {
            if (!onMap.count(static_cast<int>(entry.color))) {
                out.push_back(head + "\"" + name + "\" weighs colour " + std::to_string(static_cast<int>(entry.color)) +
                              ", which the map does not use");
            }
        }
    }
}

}  // namespace

std::vector<std::string> LevelLint::checkLoaded(const Level& level, const std::vector<std::string>& logLines) {
    const std::string head = "level " + std::to_string(level.levelNumber) + ": ";
    std::vector<std::string> out;
    for (const std::string& line : logLines) out.push_back(head + "loading logs \"" + line + "\"");
    checkCells(level, head, out);
    checkTargets(level, head, out);
    checkColours(level, head, out);
    // The thresholds must be above zero and strictly rising: 100, 200, 200 is reported.
    if (!(0 < level.starScores[0] && level.starScores[0] < level.starScores[1] && level.starScores[1] < level.starScores[2])) {
        out.push_back(head + "star thresholds " + std::to_string(level.starScores[0]) + ", " +
                      std::to_string(level.starScores[1]) + ", " + std::to_string(level.starScores[2]) + " do not rise");
    }
    if (level.moveCount < 1) out.push_back(head + "move budget " + std::to_string(level.moveCount) + " is below 1");
    return out;
}

std::vector<std::string> LevelLint::check(int number, bool indexed) {
    std::vector<std::string> lines;
    // The target is set before the sink is installed and cleared after it is removed, so no
    // message arrives without a list, and no pointer to the local `lines` is left behind.
    gLines = &lines;
    eng::setLogSink(collectLine);
    Level level;
    const bool loaded = level.init(number);
    eng::setLogSink(nullptr);
    gLines = nullptr;
    std::vector<std::string> out;
    if (!indexed) out.push_back("level " + std::to_string(number) + ": levels/index.txt does not list it");
    if (!loaded) {
        // Only the first logged message is quoted as the cause, and the level's contents are not
        // examined after a failed load.
        out.push_back("level " + std::to_string(number) + ": does not load" + (lines.empty() ? "" : " (" + lines[0] + ")"));
        return out;
    }
    for (std::string& line : checkLoaded(level, lines)) out.push_back(std::move(line));
    return out;
}
