// levellint: checks the rules every shipped level keeps, on the levels as the game loads them.
//
// Usage: levellint <levels folder> [--levels A-B]
//
// Prints one line per broken rule ("level N: ...") and exits 1 when there is any; the folder is
// the one holding index.txt and the level files. Without --levels it checks every level the
// index lists and every level file beyond it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>
#include "LevelLint.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "level/LevelManager.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> gIndexLines;

void collectIndexLine(const char* line) { gIndexLines.push_back(line); }

int highestLevelFile(const fs::path& folder) {
    static const std::regex pattern("level([1-9][0-9]*)\\.txt");
    int highest = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, pattern)) highest = std::max(highest, std::stoi(match[1]));
    }
    return highest;
}

bool parseRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        first = last = std::atoi(text.c_str());
    } else {
        first = std::atoi(text.substr(0, dash).c_str());
        last = std::atoi(text.substr(dash + 1).c_str());
    }
    return first >= 1 && last >= first;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--levels")) {
        std::fprintf(stderr, "usage: %s <levels folder> [--levels A-B]\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "levellint: %s is not a folder\n", argv[1]);
        return 2;
    }
    eng::FileUtils::getInstance()->setSearchPaths({folder.parent_path().string() + "/"});
    LevelManager* manager = LevelManager::getInstance();
    eng::setLogSink(collectIndexLine);
    manager->load();
    eng::setLogSink(nullptr);
    int first = 1;
    int last = std::max(manager->levelCount, highestLevelFile(folder));
    if (argc == 4 && !parseRange(argv[3], first, last)) {
        std::fprintf(stderr, "levellint: --levels '%s' is not a range A-B\n", argv[3]);
        return 2;
    }
    int broken = 0;
    for (const std::string& line : gIndexLines) {
        std::printf("levels/index.txt: %s\n", line.c_str());
        ++broken;
    }
    for (int number = first; number <= last; ++number) {
        const bool indexed = number <= manager->levelCount && manager->indexList[number - 1] == number;
        for (const std::string& line : LevelLint::check(number, indexed)) {
            std::printf("%s\n", line.c_str());
            ++broken;
        }
    }
    LevelManager::destroyInstance();
    eng::FileUtils::destroyInstance();
    if (broken > 0) {
        std::printf("levellint: %d broken rules in levels %d..%d\n", broken, first, last);
        return 1;
    }
    std::printf("levellint: levels %d..%d keep every rule\n", first, last);
    return 0;
}
