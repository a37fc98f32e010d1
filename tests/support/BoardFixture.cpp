/*
 * Builds and takes down the world a board test runs in: data folder, app, scene with its layers,
 * level and board. A test passes level text to makeBoard, which writes it to a file, loads it
 * through Level and fills a Board that reports to the fake host. The order in TearDown matters,
 * because the pooled bubbles and scene nodes depend on the app.
 */
#include "support/BoardFixture.h"
#include "board/Board.h"
#include "bubbles/SpawnManager.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "level/Level.h"
#include "support/GameSingletonReset.h"

namespace {
constexpr int FIXTURE_LEVEL = 900;
// Lies between the physics layer at 1 and the effect layer at 6, so effects draw over the board.
constexpr int BOARD_Z_ORDER = 4;
}  // namespace

void BoardFixture::SetUp() {
    env = std::make_unique<TestEnvironment>(1);
    app = std::make_unique<eng::HeadlessApp>();
    scene = eng::Scene::createWithPhysics();
    gameNode = eng::Layer::create();
    scene->addChild(gameNode);
    eng::Layer* physicsParent = eng::Layer::create();
    eng::Layer* effectLayer = eng::Layer::create();
    gameNode->addChild(physicsParent, 1);
    gameNode->addChild(effectLayer, 6);
    host.physicsParent = physicsParent;
    host.effectLayer = effectLayer;
    app->runScene(scene);
}

void BoardFixture::TearDown() {
    board = nullptr;
    // The host is a member and outlives the app, so its references to scene nodes are dropped
    // before the app goes.
    host.physicsParent.reset();
    host.effectLayer.reset();
    // Pooled bubbles are nodes tied to the app's Director, so they are released while it still
    // exists.
    SpawnManager::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    app.reset();
    level.reset();
    // Tests that run a table of boards call TearDown and SetUp between cases.
    GameSingletonReset::resetAll();
    env.reset();
}

// The strings go into the JSON unescaped, so map and overlap must not contain quotes or
// backslashes.
std::string BoardFixture::levelJson(const std::string& map, int mode, const std::string& overlap, int moves,
                                    int targets) {
    return "{\"mode\": " + std::to_string(mode) + ", \"move_count\": " + std::to_string(moves) +
           ", \"target_count\": " + std::to_string(targets) + ", \"map\": \"" + map + "\", \"overlap\": \"" +
           overlap +
           "\", \"cannon_bubbles\": \"1_34/2_33/3_33\", \"random_bubbles\": \"1_34/2_33/3_33\","
           " \"star_scores\": [1000, 3000, 5000], \"star_rewards\": [10, 20, 30]}";
}

Level* BoardFixture::loadLevel(const std::string& levelText) {
    env->writeDataFile("levels/level" + std::to_string(FIXTURE_LEVEL) + ".txt", levelText);
    level = std::make_unique<Level>();
    if (!level->init(FIXTURE_LEVEL)) {
        // Leaves no half-loaded level behind: after a failure both the member and the result are
        // null.
        level.reset();
        return nullptr;
    }
    return level.get();
}

Board* BoardFixture::makeBoard(const std::string& levelText) {
    if (!loadLevel(levelText)) return nullptr;
    board = Board::create(&host);
    if (!board || !board->initWithLevel(level.get(), &host)) return nullptr;
    // The board joins the scene only once it is filled, so a failed load adds nothing to it.
    gameNode->addChild(board, BOARD_Z_ORDER);
    return board;
}
