#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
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

// Varied lives, sizes, spins, colours and a sideways pull: every part of a particle's motion.
const char* kSwirl = R"({ "texture": "fx/star.png", "duration": 0.4, "maxParticles": 30,
  "life": 0.3, "lifeVar": 0.2, "speed": 150, "speedVar": 50, "angle": 90, "angleVar": 180,
  "gravity": [40, -200], "posVar": [6, 3], "startSize": 20, "startSizeVar": 5, "endSize": 2,
  "startSpin": 0, "startSpinVar": 90, "endSpin": 360, "endSpinVar": 30,
  "startColor": [250, 200, 100, 255], "endColor": [10, 40, 255, 0] })";

Vec2 centre(const Quad& quad) { return (quad.bl + quad.tr) * 0.5f; }

std::vector<RecordingRenderer::TextureCall> drawOf(ParticleSystem& system) {
    RecordingRenderer recorder;
    system.draw(recorder, AffineTransform::IDENTITY, DrawState());
    return recorder.textures;
}

void expectSameDraw(const std::vector<RecordingRenderer::TextureCall>& late,
                    const std::vector<RecordingRenderer::TextureCall>& eager) {
    ASSERT_EQ(late.size(), eager.size());
    for (std::size_t i = 0; i < late.size(); ++i) {
        SCOPED_TRACE(i);
        const Quad& a = late[i].quad;
        const Quad& b = eager[i].quad;
        // Exact: the same arithmetic in the same order, not merely close.
        EXPECT_TRUE(a.bl == b.bl && a.br == b.br && a.tl == b.tl && a.tr == b.tr);
        EXPECT_TRUE(late[i].color == eager[i].color);
    }
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeDataFile("fx/star.png", makePng(16, 16));
        env.writeDataFile("fx/burst.plist", kBurst);
        env.writeDataFile("fx/still.plist", kStill);
        env.writeDataFile("fx/swirl.plist", kSwirl);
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

TEST_F(ParticleSystemTest, ADeadParticleTakesTheLastOnesPlaceInTheDrawOrder) {
    // One still particle born per update, each at the emitter's place of that update, each
    // living 3.6 updates: from the fifth update on, the oldest dies as the newest is born.
    ParticleConfig config;
    config.texture = "fx/star.png";
    config.maxParticles = 4;
    config.emissionRate = 60.0f;
    config.life = 0.06f;
    config.speed = 0.0f;
    config.startSize = 10.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    std::vector<float> bornAt;
    for (int update = 1; update <= 8; ++update) {
        system->setPosition(10.0f * float(update), 0.0f);
        app.step(1);
    }
    for (const RecordingRenderer::TextureCall& call : drawOf(*system)) bornAt.push_back(centre(call.quad).x / 10.0f);
    // Born 1..4; then 1 dies and 4 takes its place before 5 is added; 2 dies (5 moves up),
    // then 3 (6 moves up), then 4 (7 moves up), each before the next birth.
    EXPECT_EQ(bornAt, (std::vector<float>{7, 5, 6, 8}));
}

// Nothing draws a headless run, so particles move only when drawn; drawn late they must sit
// exactly where particles drawn after every update sit, and live, die and end on the same
// updates (the count and the end never wait for a draw).
TEST_F(ParticleSystemTest, ParticlesDrawnLateSitExactlyWhereParticlesDrawnEveryUpdateSit) {
    struct Case {
        const char* name;
        std::vector<float> dts;
        unsigned drawEvery;  // updates between the late system's draws (0: only at the end)
    };
    // Each ends while particles still live (burst: lives to 0.75 s; swirl: to 0.9 s at most).
    std::vector<float> steady(40, 1.0f / 60.0f);
    std::vector<float> uneven;
    for (int i = 0; i < 30; ++i) uneven.push_back(i % 3 == 0 ? 1.0f / 30.0f : i % 5 == 0 ? 0.0f : 1.0f / 60.0f);
    // More distinct steps than are kept for a draw: the oldest are applied on the way.
    std::vector<float> distinct;
    for (int i = 0; i < 150; ++i) distinct.push_back(0.002f + float(i) * 0.00001f);
    const Case cases[] = {{"steady", steady, 7}, {"steady, drawn at the end", steady, 0},
                          {"uneven", uneven, 4}, {"distinct", distinct, 0}};
    for (const char* file : {"fx/burst.plist", "fx/swirl.plist"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ", " + c.name);
            RefPtr<ParticleSystem> late(ParticleSystem::create(file));
            RefPtr<ParticleSystem> eager(ParticleSystem::create(file));
            ASSERT_TRUE(late && eager);
            late->setPosition(120, 340);
            eager->setPosition(120, 340);
            bool drewSome = false;
            for (std::size_t i = 0; i < c.dts.size(); ++i) {
                late->update(c.dts[i]);
                eager->update(c.dts[i]);
                const std::vector<RecordingRenderer::TextureCall> eagerDraw = drawOf(*eager);
                ASSERT_EQ(late->getParticleCount(), eager->getParticleCount()) << "update " << i;
                ASSERT_EQ(late->isActive(), eager->isActive()) << "update " << i;
                const bool last = i + 1 == c.dts.size();
                if (last || (c.drawEvery > 0 && (i + 1) % c.drawEvery == 0)) {
                    SCOPED_TRACE(i);
                    expectSameDraw(drawOf(*late), eagerDraw);
                    drewSome = drewSome || !eagerDraw.empty();
                }
            }
            EXPECT_TRUE(drewSome);
        }
    }
}

TEST_F(ParticleSystemTest, AnUndrawnSystemEndsAndRemovesItselfOnTheUpdateADrawnOneDoes) {
    Node* holders[2] = {Node::create(), Node::create()};
    ParticleSystem* systems[2] = {ParticleSystem::create("fx/swirl.plist"), ParticleSystem::create("fx/swirl.plist")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(systems[i]);
        holders[i]->addChild(systems[i]);
        scene->addChild(holders[i]);
    }
    // Only the second is ever drawn.
    holders[0]->setVisible(false);
    RecordingRenderer recorder;
    app.director().setRenderer(&recorder);
    int removedAt[2] = {-1, -1};
    for (int frame = 1; frame <= 60 && (removedAt[0] < 0 || removedAt[1] < 0); ++frame) {
        app.step(1);
        for (int i = 0; i < 2; ++i) {
            if (removedAt[i] < 0 && holders[i]->getChildrenCount() == 0) removedAt[i] = frame;
        }
    }
    EXPECT_FALSE(recorder.textures.empty());
    // 0.4 s of emission and lives up to 0.5 s: gone between 0.4 and 0.9 s.
    EXPECT_GT(removedAt[1], 24);
    EXPECT_LE(removedAt[1], 55);
    EXPECT_EQ(removedAt[0], removedAt[1]);
}

void forgetFileLookups() {
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths(std::vector<std::string>(files->getSearchPaths()));
}

// A level run's Director is new, but the effects it plays are the last run's: they are parsed
// once for the process, until the file lookups are forgotten. A file that could not be parsed
// is never kept.
TEST(ParticleConfigCacheTest, AnEffectParsedForOneRunIsReadAgainOnlyOnceTheFileLookupsAreForgotten) {
    TestEnvironment env;
    env.writeDataFile("fx/still.plist", kStill);
    env.writeDataFile("fx/late.plist", R"({ "life": )");
    {
        HeadlessApp firstRun;
        ASSERT_TRUE(RefPtr<ParticleSystem>(ParticleSystem::create("fx/still.plist")));
        LogCapture logs;
        EXPECT_EQ(ParticleSystem::create("fx/late.plist"), nullptr);
    }
    // Changed behind FileUtils' back.
    env.writeDataFile("fx/still.plist", R"({ "maxParticles": 3, "life": 2 })");
    env.writeDataFile("fx/late.plist", R"({ "maxParticles": 5, "life": 1 })");
    HeadlessApp nextRun;
    RefPtr<ParticleSystem> kept(ParticleSystem::create("fx/still.plist"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getConfig().maxParticles, 1);
    RefPtr<ParticleSystem> mended(ParticleSystem::create("fx/late.plist"));
    ASSERT_TRUE(mended);
    EXPECT_EQ(mended->getConfig().maxParticles, 5);
    // This Director keeps what it was given; the next one reads the file again.
    forgetFileLookups();
    EXPECT_EQ(RefPtr<ParticleSystem>(ParticleSystem::create("fx/still.plist"))->getConfig().maxParticles, 1);
}

TEST(ParticleConfigCacheTest, ANewDirectorAfterForgottenLookupsReadsTheFileAgain) {
    TestEnvironment env;
    env.writeDataFile("fx/still.plist", kStill);
    {
        HeadlessApp firstRun;
        ASSERT_TRUE(RefPtr<ParticleSystem>(ParticleSystem::create("fx/still.plist")));
    }
    env.writeDataFile("fx/still.plist", R"({ "maxParticles": 3, "life": 2 })");
    forgetFileLookups();
    HeadlessApp nextRun;
    RefPtr<ParticleSystem> reread(ParticleSystem::create("fx/still.plist"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->getConfig().maxParticles, 3);
}

// The systems of one file share its parsed config: a change made to one system stays its own.
TEST_F(ParticleSystemTest, ChangingOneSystemOfAFileLeavesTheOthersAsTheFileSays) {
    RefPtr<ParticleSystem> changed(ParticleSystem::create("fx/burst.plist"));
    RefPtr<ParticleSystem> other(ParticleSystem::create("fx/burst.plist"));
    ASSERT_TRUE(changed && other);
    changed->setPositionType(ParticlePositionType::Grouped);
    changed->setDuration(-1.0f);
    RefPtr<ParticleSystem> later(ParticleSystem::create("fx/burst.plist"));
    ASSERT_TRUE(later);
    EXPECT_EQ(changed->getPositionType(), ParticlePositionType::Grouped);
    EXPECT_EQ(changed->getDuration(), -1.0f);
    for (ParticleSystem* system : {other.get(), later.get()}) {
        EXPECT_EQ(system->getPositionType(), ParticlePositionType::Free);
        EXPECT_EQ(system->getDuration(), 0.5f);
        EXPECT_EQ(system->getConfig().texture, "fx/star.png");
    }
}

}  // namespace
