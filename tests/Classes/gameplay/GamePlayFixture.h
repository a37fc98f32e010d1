#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "engine/base/Vec2.h"
#include "support/TestEnvironment.h"

namespace eng {
class HeadlessApp;
}
class GamePlayLayer;
class Level;

// A level scene played headless: a fresh data folder, settings store, player data, run state
// and spawn pools per test. The level file is written as level 3 (a number the shipped index
// holds), made current with its friend target drawn as the map does, then GamePlayLayer::createScene() runs:
//
//   TEST_F(MyTest, Something) {
//       startLevel(levelJson("0_0_11/1_0_11"));   // waits for state 2
//       fire(eng::Vec2(360, 900));                 // press, drag, release
//   }
class GamePlayFixture : public ::testing::Test {
protected:
    static constexpr int LEVEL_NUMBER = 3;

    void SetUp() override;
    void TearDown() override;

    // A level file; map cells are "x_y_code" with code = type * 10 + colour, joined by '/'.
    static std::string levelJson(const std::string& map, int mode = 1, int moves = 20, int targets = 1,
                                 const std::string& cannon = "1_34/2_33/3_33");
    // Makes the level current and runs its scene; false when it does not load.
    bool openLevel(const std::string& levelText);
    // openLevel, then steps until play waits for a shot with the cannon loaded.
    bool startLevel(const std::string& levelText);
    // The player's touch: press at `aim`, drag a little, release there.
    void fire(const eng::Vec2& aim);
    // Steps until play waits for a shot again with the cannon loaded (or the level is over).
    bool waitForShot(int maxFrames = 1200);

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<eng::HeadlessApp> app;
    GamePlayLayer* layer = nullptr;
    Level* level = nullptr;
};
