#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "support/TestEnvironment.h"

namespace eng {
class HeadlessApp;
}
class GamePlayLayer;
class Level;

// A level scene played headless: a fresh data folder, settings store, player data, run state
// and spawn pools per test. The level file is written as level 5 (a number the shipped index
// holds, and one without a tutorial dialog that would take the first touches), made current with its friend target drawn as the map does, then GamePlayLayer::createScene() runs:
//
//   TEST_F(MyTest, Something) {
//       startLevel(levelJson("0_0_11/1_0_11"));   // waits for state 2
//       fire(eng::Vec2(360, 900));                 // press, drag, release
//   }
class GamePlayFixture : public ::testing::Test {
protected:
    static constexpr int LEVEL_NUMBER = 5;

    void SetUp() override;
    void TearDown() override;

    // A level file; map cells are "x_y_code" with code = type * 10 + colour, joined by '/'.
    static std::string levelJson(const std::string& map, int mode = 1, int moves = 20, int targets = 1,
                                 const std::string& cannon = "1_34/2_33/3_33");
    // Makes the level current and runs its scene; false when it does not load.
    bool openLevel(const std::string& levelText, int number = LEVEL_NUMBER);
    // openLevel, then steps until play waits for a shot with the cannon loaded.
    bool startLevel(const std::string& levelText, int number = LEVEL_NUMBER);
    // The player's touch: press at `aim`, drag a little, release there.
    void fire(const eng::Vec2& aim);
    // Steps until play waits for a shot again with the cannon loaded and no dialog open (or the
    // level is over, or the out-of-moves offer is open).
    bool waitForShot(int maxFrames = 1200);
    // Steps until the level has a result, taking the quit of the out-of-moves offer.
    bool waitForResult(int maxFrames = 1200);
    // Waits until the popup has dropped in, then taps its button `name` (found at any depth);
    // false when the popup has no such button.
    bool tapButton(eng::Node* popup, const std::string& name);
    // The topmost child of the layer of type T (a dialog shown on it), or null.
    template <typename T>
    T* findPopup() const;
    eng::Node* layerNode() const;

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<eng::HeadlessApp> app;
    GamePlayLayer* layer = nullptr;
    Level* level = nullptr;
};

template <typename T>
T* GamePlayFixture::findPopup() const {
    T* found = nullptr;
    for (eng::Node* child : layerNode()->getChildren()) {
        if (auto* popup = dynamic_cast<T*>(child)) found = popup;
    }
    return found;
}
