// Writes "index.txt" for a folder of level files "level1.txt", "level2.txt", ...
//
// The index holds raw little-endian int32 values: the level count, then one entry per level.
// The game's levels are numbered without gaps, so the count is the length of the unbroken run
// level1..levelN; a file beyond a gap is reported and left out. Entry i is the level number
// i + 1.
//
// Usage: levelindex <folder>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::set<int> levelNumbers(const fs::path& folder) {
    static const std::regex pattern("level([1-9][0-9]*)\\.txt");
    std::set<int> numbers;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::smatch match;
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(name, match, pattern)) numbers.insert(std::stoi(match[1]));
    }
    return numbers;
}

void putInt32(std::vector<char>& out, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <levels folder>\n", argv[0]);
        return 2;
    }
    fs::path folder(argv[1]);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "levelindex: %s is not a folder\n", argv[1]);
        return 1;
    }
    std::set<int> numbers = levelNumbers(folder);
    int32_t count = 0;
    while (numbers.count(count + 1)) ++count;
    for (int number : numbers) {
        if (number > count) std::fprintf(stderr, "levelindex: level%d.txt follows a gap, left out\n", number);
    }

    std::vector<char> bytes;
    putInt32(bytes, count);
    for (int32_t i = 0; i < count; ++i) putInt32(bytes, i + 1);
    fs::path indexPath = folder / "index.txt";
    std::ofstream out(indexPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "levelindex: cannot write %s\n", indexPath.string().c_str());
        return 1;
    }
    std::printf("levelindex: %s lists %d levels\n", indexPath.string().c_str(), count);
    return 0;
}
