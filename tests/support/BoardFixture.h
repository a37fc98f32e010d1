#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "engine/platform/HeadlessApp.h"
#include "level/Level.h"
#include "support/FakeBoardHost.h"
#include "support/TestEnvironment.h"

namespace eng {
class Layer;
class Scene;
}
class Board;

// A board on a headless level scene, driven by a recording gameplay layer. Each test gets a
// fresh app, data folder, seeded rand(), run state, spawn pools and level:
//
//   class MyBoardTest : public BoardFixture {};
//   TEST_F(MyBoardTest, Something) {
//       Board* board = makeBoard(levelJson("0_0_11/1_0_11"));  // two red plain bubbles
//       app->step(10);
//   }
//
// Map cells are "x_y_code" with code = type * 10 + colour, joined by '/'.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level file: the map, its overlays (same cell syntax, type * 10), the mode, the moves
    // and the target count; three colours in "random_bubbles" and "cannon_bubbles".
    static std::string levelJson(const std::string& map, int mode = 1, const std::string& overlap = "",
                                 int moves = 20, int targets = 1);
    // Loads the level text as level 900 and fills a new board from it (added to the scene's
    // gameplay node at z-order 4). Null when the level does not load.
    Board* makeBoard(const std::string& levelText);
    // Only the level, for tests that make their own board.
    Level* loadLevel(const std::string& levelText);

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<eng::HeadlessApp> app;
    FakeBoardHost host;
    std::unique_ptr<Level> level;
    eng::Scene* scene = nullptr;
    // Stand-in of the gameplay layer: the board's parent.
    eng::Layer* gameNode = nullptr;
    Board* board = nullptr;
};
