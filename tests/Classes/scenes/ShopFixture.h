#pragma once
#include <memory>
#include <string>
#include "Classes/data/GameDataFixture.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "scenes/FirstBuyThingsDlg.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/LifeShopDialog.h"
#include "scenes/PendingGrants.h"
#include "scenes/PiggyBankDlg.h"
#include "scenes/StoreProducts.h"
#include "support/RecordingHost.h"
#include "ui/DialogKit.h"

// A running game with no map: a plain scene to show dialogs on, the player data in a fresh
// store, a recording host and the store products installed as at start-up.
class ShopFixture : public GameDataFixture {
protected:
    static constexpr int kShowFrames = 40;   // the drop-in has landed
    static constexpr int kFlightFrames = 240; // every reward flight has landed (4 s)

    void SetUp() override {
        GameDataFixture::SetUp();
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        startGame();
    }

    void TearDown() override {
        stopGame();
        // A dialog that outlived its scene would leave its class-wide pointer dangling.
        EXPECT_EQ(JewelShopDialog::_instance, nullptr);
        EXPECT_EQ(LifeShopDialog::_instance, nullptr);
        EXPECT_EQ(PiggyBankDlg::_instance, nullptr);
        EXPECT_EQ(FirstBuyThingsDlg::_instance, nullptr);
        VumoBridge::setHost(nullptr);
        GameDataFixture::TearDown();
    }

    void startGame() {
        PendingGrants::reset();
        app = std::make_unique<eng::HeadlessApp>();
        scene = eng::Scene::create();
        app->runScene(scene);
        data();
        StoreProducts::install();
    }

    void stopGame() {
        // Frames belong to this run's textures: none may reach the next test.
        eng::SpriteFrameCache::destroyInstance();
        app.reset();
        BridgeRegistry::clear();
        PendingGrants::reset();
    }

    // The process dies: nothing of this run is finished or written any more (the dialogs'
    // in-memory state is forgotten before the scene goes), then the game starts again.
    void killAndRestart() {
        PendingGrants::reset();
        stopGame();
        restart();
        startGame();
    }

    template <typename T>
    T* open(T* dialog, int z = 10) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show(scene, z);
        app->step(kShowFrames);
        return dialog;
    }

    // The first dialog of type T on the scene, or null.
    template <typename T>
    T* shown() const {
        for (eng::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    static eng::Node* at(eng::Node* root, const std::string& path) { return DialogKit::find(root, path); }
    static std::string textOf(eng::Node* root, const std::string& path) {
        auto* label = dynamic_cast<eng::ui::Text*>(at(root, path));
        return label ? label->getString() : "<no label " + path + ">";
    }

    void tapNode(eng::Node* target) {
        ASSERT_NE(target, nullptr);
        app->tap(target->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(10);  // the press feedback and the click
    }

    // The host reports a purchase; the answer reaches the game in the next frame.
    void hostPays(const std::string& productId, bool success = true) {
        VumoBridge::onNativePayFinish(productId, success);
        app->step(1);
    }

    void flightsLand() { app->step(kFlightFrames); }

    RecordingHost* host = nullptr;
    std::unique_ptr<eng::HeadlessApp> app;
    eng::Scene* scene = nullptr;
};
