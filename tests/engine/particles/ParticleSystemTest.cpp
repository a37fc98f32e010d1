#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/RecordingRenderer.h"
#include "engine/sprites/TestImages.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

using namespace eng;

namespace {

// 0.5 s of emission, every particle lives exactly 0.25 s.
const char* kBurst = R"({ "texture": "fx/star.png", "duration": 0.5, "maxParticles": 24,
  "life": 0.25, "lifeVar": 0, "speed": 220, "speedVar": 60, "angle": 90, "angleVar": 180,
  "gravity": [0, -300], "startSize": 24, "endSize": 4,
  "startColor": [255, 255, 255, 255], "endColor": [255, 255, 255, 0] })";

// One still particle that lives long: shows where particles are kept.
const char* kStill = R"({ "texture": "fx/star.png", "duration": -1, "maxParticles": 1,
  "emissionRate": 1000, "life": 10, "speed": 0, "startSize": 10 })";

Vec2 centre(const Quad& quad) { return (quad.bl + quad.tr) * 0.5f; }

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeDataFile("fx/star.png", makePng(16, 16));
        env.writeDataFile("fx/burst.plist", kBurst);
        env.writeDataFile("fx/still.plist", kStill);
        scene = Scene::create();
        app.runScene(scene);
    }
    void TearDown() override { app.director().setRenderer(&app.renderer()); }

    TestEnvironment env;
    HeadlessApp app;
    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, MissingOrInvalidFilesGiveNullAndOneLogLine) {
    env.writeDataFile("fx/broken.plist", R"({ "life": )");
    env.writeDataFile("fx/wrong.plist", R"({ "maxParticles": "many" })");
    env.writeDataFile("fx/lifeless.plist", R"({ "life": 0 })");
    for (const char* file : {"fx/absent.plist", "fx/broken.plist", "fx/wrong.plist", "fx/lifeless.plist"}) {
        SCOPED_TRACE(file);
        LogCapture logs;
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(logs.count(file), 1);
    }
}

TEST_F(ParticleSystemTest, RemovesItselfOnceTheDurationIsOverAndTheLastParticleDied) {
    RefPtr<ParticleSystem> system(ParticleSystem::create("fx/burst.plist"));
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
    scene->addChild(system.get());
    app.step(29);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_LE(system->getParticleCount(), 24u);
    app.step(1);
    EXPECT_FALSE(system->isActive());
    app.step(13);  // the last particles were born at 0.5 s and live 0.25 s
    EXPECT_EQ(system->getParent(), scene);
    EXPECT_GT(system->getParticleCount(), 0u);
    app.step(3);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, KeptWhenAutoRemoveIsOffAndResetStartsOver) {
    ParticleSystem* system = ParticleSystem::create("fx/burst.plist");
    system->setAutoRemoveOnFinish(false);
    scene->addChild(system);
    app.step(60);
    EXPECT_EQ(system->getParent(), scene);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    app.step(5);
    EXPECT_GT(system->getParticleCount(), 0u);
    system->stopSystem();
    const std::size_t live = system->getParticleCount();
    app.step(1);
    EXPECT_LE(system->getParticleCount(), live);
    EXPECT_FALSE(system->isActive());
}

TEST_F(ParticleSystemTest, NeverDrawsFromRand) {
    std::srand(1);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(std::rand());
    std::srand(1);
    scene->addChild(ParticleSystem::create("fx/burst.plist"));
    const int drawnBefore = app.renderer().textures;
    app.step(50);
    EXPECT_GT(app.renderer().textures, drawnBefore);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::rand(), expected[std::size_t(i)]);
}

TEST_F(ParticleSystemTest, TheSameFileDrawsTheSameParticlesEveryRun) {
    auto run = [&] {
        RecordingRenderer recorder;
        app.director().setRenderer(&recorder);
        ParticleSystem* system = ParticleSystem::create("fx/burst.plist");
        system->setPosition(300, 400);
        scene->addChild(system);
        app.step(20);
        system->removeFromParent();
        app.director().setRenderer(&app.renderer());
        std::vector<Vec2> centres;
        for (const auto& call : recorder.textures) centres.push_back(centre(call.quad));
        return centres;
    };
    std::vector<Vec2> first = run();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    struct Case {
        ParticlePositionType type;
        float expectedX;
    };
    // Born at x 100 under a parent at x 50; then the emitter moves +100 and the parent +1000.
    const Case cases[] = {{ParticlePositionType::Free, 150}, {ParticlePositionType::Relative, 1150},
                          {ParticlePositionType::Grouped, 1250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Node* holder = Node::create();
        holder->setPosition(50, 0);
        scene->addChild(holder);
        ParticleSystem* system = ParticleSystem::create("fx/still.plist");
        system->setPositionType(c.type);
        system->setPosition(100, 0);
        holder->addChild(system);
        app.step(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        system->setPosition(200, 0);
        holder->setPosition(1050, 0);
        RecordingRenderer recorder;
        app.director().setRenderer(&recorder);
        app.step(1);
        app.director().setRenderer(&app.renderer());
        ASSERT_EQ(recorder.textures.size(), 1u);
        EXPECT_FLOAT_EQ(centre(recorder.textures[0].quad).x, c.expectedX);
        holder->removeFromParent();
    }
}

}  // namespace
