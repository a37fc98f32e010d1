// Loading a level with a large map: read, JSON parse, map and weight parsing, reset.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/files/FileUtils.h"
#include "level/Level.h"

namespace {

// A full field of `rows` lines (11 cells on even lines, 10 on odd ones) plus a cage on every
// fifth cell, written once to a temporary data folder.
class LargeLevelFile {
public:
    // The stream is a local, so it is flushed and closed when the constructor returns; the level
    // file is complete before a caller can load it.
    explicit LargeLevelFile(int rows) {
        _folder = std::filesystem::temp_directory_path() / ("levelbench-" + std::to_string(rows));
        std::filesystem::create_directories(_folder / "levels");
        std::string map, overlap;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < (row % 2 == 0 ? 11 : 10); ++col) {
                std::string cell = std::to_string(col) + "_" + std::to_string(row) + "_";
                // The code runs over 11 to 15 along the diagonals: col 3, row 4 gives 7 % 5 = 2,
                // so the cell reads "3_4_13/".
                map += cell + std::to_string(10 + (col + row) % 5 + 1) + "/";
                if ((col + row) % 5 == 0) overlap += cell + "200/";
                ++_cells;
            }
        }
        std::ofstream out(_folder / "levels" / "level1.txt");
        out << "{\"mode\":1,\"move_count\":40,\"target_count\":5,\"map\":\"" << map << "\",\"overlap\":\""
            << overlap << "\",\"cannon_bubbles\":\"1_20/2_20/3_20/4_20/5_20\","
            << "\"random_bubbles\":\"1_30/2_30/3_40\",\"star_scores\":[1000,2000,3000],"
            << "\"star_rewards\":[10,20,30]}";
        eng::FileUtils::getInstance()->setSearchPaths({_folder.string()});
    }
    ~LargeLevelFile() {
        // The singleton's search path points into the folder, so it goes before the folder does.
        eng::FileUtils::destroyInstance();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_folder, ec);
    }
    int cells() const { return _cells; }

private:
    std::filesystem::path _folder;
    int _cells = 0;
};

void BM_LevelInitLargeMap(benchmark::State& state) {
    LargeLevelFile file(static_cast<int>(state.range(0)));
    // A fixed seed makes any draw from std::rand repeat from one run to the next.
    std::srand(1);
    for (auto _ : state) {
        // Built and destroyed inside the loop, so each iteration starts from an empty Level and
        // its tear-down is timed too.
        Level level;
        bool loaded = level.init(1);
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(level.bubbles.count);
    }
    state.counters["cells"] = file.cells();
    state.SetItemsProcessed(state.iterations() * file.cells());
}
// 16 rows is 168 cells, 40 rows 420, 100 rows 1050.
BENCHMARK(BM_LevelInitLargeMap)->Arg(16)->Arg(40)->Arg(100);

// The same 16-row shape of 168 cells, but built in memory, so file reading and JSON stay out of
// the figure.
void BM_ParseMapOnly(benchmark::State& state) {
    std::string map;
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < (row % 2 == 0 ? 11 : 10); ++col) {
            map += std::to_string(col) + "_" + std::to_string(row) + "_" + std::to_string(11 + col % 5) + "/";
        }
    }
    // One Level serves all iterations; its construction is not timed.
    Level level;
    for (auto _ : state) {
        level.parseMap(map.c_str(), level.bubbles);
        benchmark::DoNotOptimize(level.bubbles.items);
    }
    state.SetItemsProcessed(state.iterations() * level.bubbles.count);
}
BENCHMARK(BM_ParseMapOnly);

}  // namespace
