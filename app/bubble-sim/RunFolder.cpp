/*
 * Chooses and prepares a run's writable folder. Only the temporary branch of make() fills
 * _temporary, and the destructor goes by that alone, so a folder under dataDir is kept.
 */
#include "RunFolder.h"
#include <unistd.h>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path scratchRoot() {
    std::error_code ec;
    const fs::path memory = "/dev/shm";
    if (fs::is_directory(memory, ec) && access(memory.c_str(), W_OK) == 0) return memory;
    return fs::temp_directory_path(ec);
}

}  // namespace

RunFolder::~RunFolder() {
    std::error_code ec;
    if (!_temporary.empty()) fs::remove_all(_temporary, ec);
}

bool RunFolder::make(const std::string& dataDir, const std::string& name, unsigned seed, std::string& error) {
    std::error_code ec;
    if (dataDir.empty()) {
        std::string pattern = (scratchRoot() / ("bubble-sim-" + name + "-XXXXXX")).string();
        // mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder name.
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder";
            return false;
        }
        _temporary = pattern;
        _path = pattern + "/";
        return true;
    }
    const std::string base = dataDir.back() == '/' ? dataDir : dataDir + "/";
    // With "out", "campaign" and seed 7 this is "out/campaign-seed-7/".
    _path = base + name + "-seed-" + std::to_string(seed) + "/";
    fs::remove_all(_path, ec);
    fs::create_directories(_path, ec);
    // The folder itself is tested, so errors of the two calls above need no separate check.
    if (!fs::is_directory(_path, ec)) {
        error = dataDir + ": cannot be made a folder";
        return false;
    }
    return true;
}
