#include "engine/files/FileUtils.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {
FileUtils* gInstance = nullptr;

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

template <typename Container>
bool readWhole(const std::string& fullPath, Container& out) {
    out.clear();
    if (fullPath.empty()) return false;
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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

FileUtils::FileUtils() : _writablePath("./") {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const std::string& p : paths) _searchPaths.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : "";
    for (const std::string& dir : _searchPaths) {
        std::string candidate = dir + name;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    return readWhole(fullPathForFilename(name), out);
}

bool FileUtils::getBytes(const std::string& name, std::vector<unsigned char>& out) const {
    return readWhole(fullPathForFilename(name), out);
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
