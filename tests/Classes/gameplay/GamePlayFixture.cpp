/*
 * Builds and drives a headless level for the gameplay tests. SetUp puts the data folder, the fake
 * clock and the app in place; openLevel then writes a level file, makes that level current and
 * runs its scene, leaving the layer and level pointers that the waiting helpers and the tests
 * read. Those helpers step the app until the game state or the layer reports what they look for,
 * and the touch helpers send input with frames stepped in between. openLevel has to succeed before
 * waitForShot or waitForResult is called, since both dereference the layer.
 */
#include "GamePlayFixture.h"
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/OutofMovesDialog.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "support/GameSingletonReset.h"
#include "ui/Popup.h"

namespace {
// Monday 1 January 2024, 12:00 UTC.
constexpr GameClock::Seconds NOON = 1704067200 + 12 * 3600;
}  // namespace

void GamePlayFixture::SetUp() {
    env = std::make_unique<TestEnvironment>(1);
    GameClock::setTimeZone("UTC");
    GameClock::setFake(NOON);
    app = std::make_unique<eng::HeadlessApp>();
}

// Both pointers are borrowed, so they are cleared before the objects behind them are torn down.
void GamePlayFixture::TearDown() {
    layer = nullptr;
    level = nullptr;
    SpawnManager::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    app.reset();
    // Before the data folder goes: the settings store is open on it.
    GameSingletonReset::resetAll();
    GameClock::setTimeZone("");
    env.reset();
}

// The pieces are joined without escaping, so map and cannon must hold no quotes or backslashes.
std::string GamePlayFixture::levelJson(const std::string& map, int mode, int moves, int targets,
                                       const std::string& cannon) {
    return "{\"mode\": " + std::to_string(mode) + ", \"move_count\": " + std::to_string(moves) +
           ", \"target_count\": " + std::to_string(targets) + ", \"map\": \"" + map +
           "\", \"overlap\": \"\", \"cannon_bubbles\": \"" + cannon +
           "\", \"random_bubbles\": \"1_34/2_33/3_33\","
           " \"star_scores\": [1000, 3000, 5000], \"star_rewards\": [10, 20, 30]}";
}

bool GamePlayFixture::openLevel(const std::string& levelText, int number) {
    env->writeDataFile("levels/level" + std::to_string(number) + ".txt", levelText);
    LevelManager* manager = LevelManager::getInstance();
    manager->load();
    if (!manager->setCurrentLevel(number)) return false;
    level = manager->getCurrentLevel();
    // The map prepares the friend target when it opens a level.
    level->initBubbleCollection();
    eng::Scene* scene = GamePlayLayer::createScene();
    if (!scene) return false;
    app->runScene(scene);
    // createScene() hands back only the scene, so the layer is fetched from its static instance.
    layer = GamePlayLayer::_instance;
    return layer != nullptr;
}

bool GamePlayFixture::startLevel(const std::string& levelText, int number) {
    return openLevel(levelText, number) && waitForShot();
}

bool GamePlayFixture::waitForShot(int maxFrames) {
    return app->stepUntil(
        [this] {
            // A decided level or an open offer also ends the wait, so true alone does not prove
            // that a shot can be fired.
            return (GameState::_state == GameState::WAITING && layer->cannonReady && layer->currentBubble &&
                    !GameState::_isPaused && !findPopup<Popup>()) ||
                   layer->levelResult != 0 || OutofMovesDialog::_instance != nullptr;
        },
        maxFrames);
}

bool GamePlayFixture::waitForResult(int maxFrames) {
    OutofMovesDialog* answered = nullptr;
    for (int i = 0; i < maxFrames && layer->levelResult == 0; ++i) {
        OutofMovesDialog* offer = OutofMovesDialog::_instance;
        // Remembering the answered offer keeps it from being tapped again while it is still
        // closing. The limit counts passes rather than frames: a pass that taps steps 40 + 1 + 1 =
        // 42 frames.
        if (offer && offer != answered) {
            if (!tapButton(offer, "btn_close")) return false;
            // The press feedback runs before the quit: the offer goes a few frames later.
            answered = offer;
            continue;
        }
        app->step();
    }
    return layer->levelResult != 0;
}

eng::Node* GamePlayFixture::layerNode() const { return layer; }

bool GamePlayFixture::tapButton(eng::Node* popup, const std::string& name) {
    // A popup drops in for 0.45 s.
    app->step(40);
    eng::Node* button = eng::seekNodeByName(popup, name);
    if (!button) return false;
    eng::Vec2 at = button->convertToWorldSpaceAR(eng::Vec2::ZERO);
    app->touchDown(at);
    app->step();
    app->touchUp(at);
    app->step();
    return true;
}

void GamePlayFixture::fire(const eng::Vec2& aim) {
    app->touchDown(aim);
    app->step();
    // The release is one unit to the right of the press, so an aim at x 360 ends at 361.
    app->touchMove(aim + eng::Vec2(1.0f, 0.0f));
    app->step();
    app->touchUp(aim + eng::Vec2(1.0f, 0.0f));
    app->step();
}
