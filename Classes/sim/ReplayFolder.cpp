/*
 * Names and rotates the input logs of one folder. newLogPath makes the folder, prunes it, lists
 * what is left and builds a name one number higher; it creates no file, so the number counts as
 * taken only once the caller has written one. numberOf decides what is a log, for listing and
 * removal alike.
 */
#include "sim/ReplayFolder.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* EXTENSION = ".jsonl";
constexpr std::size_t NUMBER_DIGITS = 6;

}  // namespace

ReplayFolder::ReplayFolder(std::string dir) : _dir(std::move(dir)) {
    if (!_dir.empty() && _dir.back() != '/') _dir += '/';
}

long long ReplayFolder::numberOf(const std::string& name) {
    const std::string extension = EXTENSION;
    // The size test comes first so the subtraction cannot wrap: a name must be longer than 6 + 6 =
    // 12 characters before its last six are compared.
    if (name.size() <= NUMBER_DIGITS + extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
        return -1;
    }
    if (name.find("-level") != NUMBER_DIGITS) return -1;
    long long number = 0;
    for (std::size_t i = 0; i < NUMBER_DIGITS; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

std::vector<std::string> ReplayFolder::logs() const {
    std::vector<std::pair<long long, std::string>> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(_dir, ec)) {
        const std::string name = entry.path().filename().string();
        const long long number = numberOf(name);
        if (number >= 0 && entry.is_regular_file(ec)) found.emplace_back(number, _dir + name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto& [number, path] : found) paths.push_back(path);
    return paths;
}

void ReplayFolder::prune(int keep) const {
    std::vector<std::string> paths = logs();
    std::error_code ec;
    // keep is added to i because subtracting it from the size would wrap in a folder with fewer
    // logs. With keep 19, 22 logs lose indices 0 to 2 and 5 logs lose none.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < paths.size(); ++i) fs::remove(paths[i], ec);
}

std::string ReplayFolder::newLogPath(int level, long long clock, std::string& error) const {
    std::error_code ec;
    fs::create_directories(_dir, ec);
    if (!fs::is_directory(_dir, ec)) {
        error = _dir + ": the folder of the input logs cannot be made";
        return "";
    }
    prune(KEEP - 1);
    const std::vector<std::string> paths = logs();
    const long long next =
        paths.empty() ? 1 : numberOf(fs::path(paths.back()).filename().string()) % 999999 + 1;
    const std::time_t when = static_cast<std::time_t>(clock);
    std::tm local{};
    localtime_r(&when, &local);
    char name[96];
    std::snprintf(name, sizeof name, "%06lld-level%d-%04d%02d%02d-%02d%02d%02d%s", next, level, local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, EXTENSION);
    return _dir + name;
}
