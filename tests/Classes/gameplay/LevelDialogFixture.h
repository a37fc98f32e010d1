#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "Classes/data/GameDataFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "level/Level.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "support/RecordingHost.h"
#include "ui/DialogKit.h"
#include "ui/Popup.h"

// A level dialog on a bare scene: fresh player data, a recording host (videos available), a
// silent audio backend whose voices the test reads back, and a plain level the test shapes.
class LevelDialogFixture : public GameDataFixture {
protected:
    static constexpr int SHOW_FRAMES = 40;   // the drop-in has landed
    static constexpr int PRESS_FRAMES = 10;  // the press feedback has run its action
    static constexpr int CLOSE_FRAMES = 30;  // the close move has ended

    void SetUp() override {
        GameDataFixture::SetUp();
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        auto backend = std::make_unique<eng::SilentAudioBackend>();
        audio = backend.get();
        eng::AudioEngine::setBackend(std::move(backend));
        app = std::make_unique<eng::HeadlessApp>();
        scene = eng::Scene::create();
        app->runScene(scene);
        level.levelNumber = 7;
        level.mode = LevelMode::RescueBirds;
        level.moveCount = 20;
        level.friendTarget = 12;
    }

    void TearDown() override {
        app.reset();
        VumoBridge::setHost(nullptr);
        BridgeRegistry::clear();
        GameDataFixture::TearDown();
    }

    template <typename T>
    T* open(T* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show(scene, 10);
        app->step(SHOW_FRAMES);
        return dialog;
    }

    static eng::Node* at(eng::Node* dialog, const std::string& path) {
        eng::Node* node = DialogKit::find(dialog->getChildByName("root"), path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    static bool shown(eng::Node* dialog, const std::string& path) {
        eng::Node* node = at(dialog, path);
        return node && node->isVisible();
    }
    static bool enabled(eng::Node* dialog, const std::string& path) {
        auto* widget = dynamic_cast<eng::ui::Widget*>(at(dialog, path));
        return widget && widget->isEnabled();
    }
    static std::string text(eng::Node* dialog, const std::string& path) {
        eng::Node* node = at(dialog, path);
        if (auto* label = dynamic_cast<eng::ui::Text*>(node)) return label->getString();
        if (auto* button = dynamic_cast<eng::ui::Button*>(node)) return button->getTitleText();
        return "<no text>";
    }

    // A finger on the button where the player sees it.
    void tap(eng::Node* dialog, const std::string& path) {
        eng::Node* node = at(dialog, path);
        if (!node) return;
        app->tap(node->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(PRESS_FRAMES);
    }
    void backKey() {
        app->pressKey(eng::KeyCode::Back);
        app->step(CLOSE_FRAMES);
    }
    // Looks among the scene's children rather than at the dialog, which a closed dialog's
    // last release may already have freed.
    bool isOpen(eng::Node* dialog) const {
        const auto& children = scene->getChildren();
        return std::find(children.begin(), children.end(), dialog) != children.end();
    }

    // The clicks played so far, in order, by their volume.
    std::vector<float> clickVolumes() const {
        std::vector<float> volumes;
        for (const auto& [id, voice] : audio->voices()) {
            if (voice.file == "sounds/click.ogg") volumes.push_back(voice.volume);
        }
        return volumes;
    }

    RecordingHost* host = nullptr;
    eng::SilentAudioBackend* audio = nullptr;
    std::unique_ptr<eng::HeadlessApp> app;
    eng::Scene* scene = nullptr;
    Level level;
};
