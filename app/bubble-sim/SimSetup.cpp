#include "SimSetup.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <system_error>
#include "SimCommandLine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "level/Level.h"
#include "level/LevelManager.h"

namespace fs = std::filesystem;

namespace {

// The level loader reads no level file larger than this.
constexpr std::size_t MAX_LEVEL_FILE_BYTES = 1 << 20;

std::string gCaptured;

void captureLine(const char* line) {
    if (gCaptured.empty()) gCaptured = line;
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

void putInt32(std::string& out, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

SimSetup::~SimSetup() {
    if (_inMemory) eng::SettingsStore::setDefaultPath("");
    if (_tempRoot.empty()) return;
    std::error_code ec;
    fs::remove_all(_tempRoot, ec);
}

std::vector<std::string> SimSetup::searchPaths(const std::string& programDir, const std::string& sourceAssets,
                                               const std::string& generatedAssets) {
    std::vector<std::string> paths;
    std::string beside = programDir.empty() ? "" : withSlash(programDir) + "assets";
    if (isDirectory(beside)) {
        paths.push_back(withSlash(beside));
        return paths;
    }
    if (isDirectory(sourceAssets)) paths.push_back(withSlash(sourceAssets));
    if (isDirectory(generatedAssets)) paths.push_back(withSlash(generatedAssets));
    return paths;
}

bool SimSetup::makeTemporaryRoot(std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "bubble-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder in " + fs::temp_directory_path().string();
        return false;
    }
    _tempRoot = withSlash(pattern);
    return true;
}

bool SimSetup::stageLevelFile(const std::string& file, std::string& error) {
    // A device or a FIFO is refused before it is opened, so `--level /dev/zero` never hangs;
    // nothing larger than the level loader's own limit is read either.
    std::string text;
    std::string fault;
    if (!eng::FileUtils::readFile(file, text, MAX_LEVEL_FILE_BYTES, &fault)) {
        error = file + ": cannot be read (" + fault + ")";
        return false;
    }
    std::error_code ec;
    static const std::regex numbered("level([1-9][0-9]{0,5})\\.txt");
    std::smatch match;
    std::string name = fs::path(file).filename().string();
    _levelNumber = std::regex_match(name, match, numbered) ? std::stoi(match[1]) : 1;
    _overlay = _tempRoot + "level-file/";
    fs::create_directories(_overlay + "levels", ec);
    std::ofstream level(_overlay + "levels/level" + std::to_string(_levelNumber) + ".txt", std::ios::binary);
    level << text;
    // The index lists levels 1..N; only level N has a file here, and only it is played.
    std::string index;
    putInt32(index, _levelNumber);
    for (int i = 1; i <= _levelNumber; ++i) putInt32(index, i);
    std::ofstream indexFile(_overlay + "levels/index.txt", std::ios::binary);
    indexFile << index;
    if (!level || !indexFile) {
        error = "cannot write into " + _overlay;
        return false;
    }
    return true;
}

bool SimSetup::checkLevelLoads(const std::string& name, std::string& error) const {
    LevelManager* manager = LevelManager::getInstance();
    manager->load();
    const int count = manager->levelCount;
    LevelManager::destroyInstance();
    if (_levelNumber > count) {
        error = name + ": no such level (levels/index.txt lists " + std::to_string(count) + ")";
        return false;
    }
    gCaptured.clear();
    eng::setLogSink(captureLine);
    Level level;
    const bool loaded = level.init(_levelNumber);
    eng::setLogSink(nullptr);
    if (!loaded) {
        error = name + ": " + (gCaptured.empty() ? std::string("does not load") : gCaptured);
        return false;
    }
    return true;
}

bool SimSetup::prepare(const SimOptions& options, const std::vector<std::string>& dataRoots, std::string& error) {
    if (dataRoots.empty()) {
        error = "no game data: neither an assets folder beside the program nor the source tree's assets exist";
        return false;
    }
    if (!makeTemporaryRoot(error)) return false;
    std::vector<std::string> paths = dataRoots;
    std::string name;
    if (options.levelIsNumber) {
        _levelNumber = options.levelNumber;
        name = "levels/level" + std::to_string(_levelNumber) + ".txt";
    } else {
        if (!stageLevelFile(options.level, error)) return false;
        paths.insert(paths.begin(), _overlay);
        name = options.level;
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths(paths);
    _dataRoot = options.dataDir.empty() ? _tempRoot + "data/" : withSlash(options.dataDir);
    // Without --data nobody looks at a run's settings afterwards: a new store in memory per run
    // starts each one as a new player, without a database file and its log made, synced and
    // removed again on every run.
    _inMemory = options.dataDir.empty();
    if (_inMemory) eng::SettingsStore::setDefaultPath(eng::SettingsStore::IN_MEMORY);
    std::error_code ec;
    fs::create_directories(_dataRoot, ec);
    if (!isDirectory(_dataRoot)) {
        error = options.dataDir + ": cannot be made a folder";
        return false;
    }
    files->setWritablePath(_dataRoot);
    return checkLevelLoads(name, error);
}

std::string SimSetup::runDataDir(unsigned seed) const {
    // Nothing of a run in memory reaches its folder, so the runs share the one made at prepare().
    if (_inMemory) return _dataRoot;
    std::string dir = _dataRoot + "seed-" + std::to_string(seed) + "/";
    // A run starts as a new player even when --data already holds an earlier run's files.
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return isDirectory(dir) ? dir : "";
}
