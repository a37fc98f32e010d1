#pragma once
#include <string>
#include <vector>

class Level;

// The rules every shipped level keeps, checked on the level as the game's own loader reads it
// (Level::init): it loads without a log line, the index lists it, its cells lie on the grid,
// it holds the targets its goal needs, the colours its weight lists deal are on its map, its
// star thresholds rise and it gives at least one move. The game's file search paths must
// already point at the data folder that holds "levels/".
class LevelLint {
public:
    // One line per broken rule of level `number`, each starting "level N: "; empty when the
    // level keeps them all. `indexed` says whether levels/index.txt lists the level.
    static std::vector<std::string> check(int number, bool indexed);

    // The rules on a level already loaded (the log lines its loading wrote are `logLines`).
    static std::vector<std::string> checkLoaded(const Level& level, const std::vector<std::string>& logLines);
};
