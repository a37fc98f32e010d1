#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Classes/data/GameDataFixture.h"
#include "bubbles/SpawnManager.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/BgSegment.h"
#include "scenes/LevelSelectScene.h"
#include "ui/DialogKit.h"

// The world map over a level index of the test's own size. Every level n of the index gets a
// small level file of mode (n % 4) + 1, so the map's pictures and start dialogs have real
// levels behind them. The clock stands on a Friday noon (no win-streak or fox gift period)
// and the wheel in state 1, so no greeting dialog is queued unless a test asks for one.
class LevelSelectMapFixture : public GameDataFixture {
protected:
    // Enter transition, then the loading cover opening (1.0 s), with frames to spare.
    static constexpr int kEnterFrames = 90;

    void SetUp() override {
        GameDataFixture::SetUp();
        GameClock::setFake(dayAt(5, 12));
        settings()->setIntegerForKey("currentspinnerstate", 1);
    }

    void TearDown() override {
        SpawnManager::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        app.reset();
        GameDataFixture::TearDown();
    }

    static int modeOf(int level) { return level % 4 + 1; }

    void writeLevels(int count) {
        std::string bytes;
        auto put = [&bytes](int32_t value) {
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
        };
        put(count);
        for (int level = 1; level <= count; ++level) put(level);
        env->writeDataFile("levels/index.txt", bytes);
        for (int level = 1; level <= count; ++level) {
            env->writeDataFile("levels/level" + std::to_string(level) + ".txt",
                               "{\"mode\": " + std::to_string(modeOf(level)) +
                                   ", \"move_count\": 20, \"target_count\": 1, \"map\": \"0_0_11/1_0_12\", "
                                   "\"overlap\": \"\", \"cannon_bubbles\": \"1_50/2_50\", \"random_bubbles\": "
                                   "\"1_34/2_33/3_33\", \"star_scores\": [1000, 3000, 5000], \"star_rewards\": [10, 20, 30]}");
        }
    }

    void storeTopLevel(int level) { settings()->setIntegerForKey("toplevel", level); }

    // One Director at a time: the last map's app goes first.
    LevelSelectScene* openMap() {
        app.reset();
        app = std::make_unique<eng::HeadlessApp>();
        app->runScene(LevelSelectScene::createScene());
        map = LevelSelectScene::_instance;
        return map;
    }
    LevelSelectScene* enterMap() {
        openMap();
        app->step(kEnterFrames);
        return map;
    }

    LevelButton* buttonOf(int level) {
        BgSegment* segment = map->findSegmentShowing(level);
        return segment ? segment->getButton(level - segment->getFirstLevel()) : nullptr;
    }
    static std::string pictureOf(const LevelButton* button) {
        const eng::SpriteFrame* frame = button->getButton()->getCurrentFrame();
        return frame && frame->getTexture() ? frame->getTexture()->getPath() : "";
    }
    static std::string textOf(eng::Node* node) {
        auto* text = dynamic_cast<eng::ui::Text*>(node);
        return text ? text->getString() : "<no text>";
    }
    // A holder's height on the screen.
    static float screenY(const LevelButton* button) {
        return button->getHolder()->convertToWorldSpaceAR(eng::Vec2::ZERO).y;
    }

    std::unique_ptr<eng::HeadlessApp> app;
    LevelSelectScene* map = nullptr;
};

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
