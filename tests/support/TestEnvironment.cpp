/*
 * Gives a test its own temporary folder tree and points a fresh FileUtils singleton at it. The
 * constructor creates the data folder before setting the paths, the file helpers work inside that
 * tree, and the destructor drops the singleton before deleting the files.
 */
#include "support/TestEnvironment.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include "engine/files/FileUtils.h"

namespace fs = std::filesystem;

TestEnvironment::TestEnvironment(unsigned seed) {
    std::string pattern = (fs::temp_directory_path() / "bubbletest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real folder name.
    if (!mkdtemp(pattern.data())) std::abort();
    _root = pattern + "/";
    _writablePath = _root + "writable/";
    _dataPath = _root + "data/";
    fs::create_directories(_dataPath);
    eng::FileUtils::destroyInstance();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setWritablePath(_writablePath);
    files->setSearchPaths({_dataPath, BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
    std::srand(seed);
}

TestEnvironment::~TestEnvironment() {
    eng::FileUtils::destroyInstance();
    // With an error code, remove_all reports failure without throwing a filesystem error out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(_root, ec);
}

void TestEnvironment::writeDataFile(const std::string& name, const std::string& contents) const {
    fs::path path = fs::path(_dataPath) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string TestEnvironment::readWritableFile(const std::string& name) const {
    std::ifstream in(_writablePath + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
