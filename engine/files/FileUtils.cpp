#include "engine/files/FileUtils.h"
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {
FileUtils* gInstance = nullptr;
// Shared by every instance, so a new instance never repeats an old one's generation.
std::uint64_t gLookupGenerations = 0;

// As std::filesystem::is_regular_file (links followed), without building a path object.
bool isRegularFile(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Opens without blocking (a FIFO would otherwise wait for a writer), then checks what was
// opened, so a name swapped for a device between the check and the read is still refused.
// The size is checked before reading and again while reading, for a file that grows.
template <typename Container>
bool readWhole(const std::string& fullPath, Container& out, std::size_t maxBytes, std::string* fault) {
    out.clear();
    auto refuse = [fault](std::string why) {
        if (fault) *fault = std::move(why);
        return false;
    };
    if (fullPath.empty()) return refuse("missing");
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(errno == ENOENT ? "missing" : "cannot be opened");
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (ok && static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return refuse(tooLarge);
    }
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (out.size() + static_cast<std::size_t>(got) > maxBytes) {
            ::close(fd);
            out.clear();
            return refuse(tooLarge);
        }
        out.insert(out.end(), buffer, buffer + got);
    }
    ::close(fd);
    if (!ok) {
        out.clear();
        return refuse("cannot be read");
    }
    return true;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!gInstance) gInstance = new FileUtils();
    return gInstance;
}

void FileUtils::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

FileUtils::FileUtils() : _lookupGeneration(++gLookupGenerations), _writablePath("./") {}

void FileUtils::forgetLookups() const {
    _found.clear();
    _lookupGeneration = ++gLookupGenerations;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    forgetLookups();
    // Built apart first: `paths` may be the list returned by getSearchPaths().
    std::vector<std::string> fresh;
    fresh.reserve(paths.size());
    for (const std::string& p : paths) fresh.push_back(withSlash(p));
    _searchPaths = std::move(fresh);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    forgetLookups();
    std::string p = withSlash(path);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name.c_str()) ? name : "";
    const auto known = _found.find(name);
    if (known != _found.end()) return known->second;
    return _found.emplace(name, searchFor(name)).first->second;
}

std::string FileUtils::searchFor(const std::string& name) const {
    // Each candidate is put together in one kept buffer: a name's first lookup tries every
    // search path, and a level's first pop looks up several effects and sounds at once.
    for (const std::string& dir : _searchPaths) {
        _candidate.assign(dir).append(name);
        if (isRegularFile(_candidate.c_str())) return _candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::pathForReading(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    if (name.front() == '/') return name;
    if (std::string found = fullPathForFilename(name); !found.empty()) return found;
    for (const std::string& dir : _searchPaths) {
        if (fs::exists(dir + name, ec)) return dir + name;
    }
    return "";
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    return getContents(name, out, DEFAULT_MAX_BYTES, nullptr);
}

bool FileUtils::getContents(const std::string& name, std::string& out, std::size_t maxBytes,
                            std::string* fault) const {
    return readWhole(pathForReading(name), out, maxBytes, fault);
}

bool FileUtils::getBytes(const std::string& name, std::vector<unsigned char>& out) const {
    return getBytes(name, out, DEFAULT_MAX_BYTES, nullptr);
}

bool FileUtils::getBytes(const std::string& name, std::vector<unsigned char>& out, std::size_t maxBytes,
                         std::string* fault) const {
    return readWhole(pathForReading(name), out, maxBytes, fault);
}

bool FileUtils::readFile(const std::string& path, std::string& out, std::size_t maxBytes, std::string* fault) {
    return readWhole(path, out, maxBytes, fault);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    getContents(name, text);
    return text;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withSlash(path);
    createDirectories(_writablePath);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    // The file may lie in a search path and may have been looked for before.
    forgetLookups();
    std::string temp = fullPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, fullPath, ec);
    return !ec;
}

bool FileUtils::createDirectories(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

}  // namespace eng
