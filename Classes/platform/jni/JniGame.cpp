#include "platform/jni/JniGame.h"
#include <memory>
#include <mutex>
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "platform/NativeEntry.h"
#include "platform/VumoBridge.h"
#include "scenes/AppDelegate.h"
#include "sim/GameDriver.h"

namespace {

struct Run {
    std::unique_ptr<eng::HeadlessApp> app;
    // Never launched: it only finds buttons and injects taps into our Director.
    std::unique_ptr<GameDriver> driver;
};

std::mutex& gateMutex() {
    static std::mutex mutex;
    return mutex;
}
// Written under the gate on the game thread, read under it by callbacks.
bool gOpen = false;
// Game thread only. Never destroyed: a Java process may exit with the game still running,
// and the Director must not be torn down by exit handlers after the services it uses.
Run& run() {
    static Run* r = new Run();
    return *r;
}

void setGate(bool open) {
    std::lock_guard<std::mutex> lock(gateMutex());
    gOpen = open;
}

}  // namespace

bool JniGame::create(const std::string& writablePath, const std::vector<std::string>& searchPaths) {
    if (run().app) {
        eng::log("JniGame: the game already runs, second start ignored");
        return false;
    }
    AppDelegate* delegate = NativeEntry::getDelegate();
    if (!delegate) {
        eng::log("JniGame: the native entry point has not run, nothing to launch");
        return false;
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setWritablePath(writablePath);
    files->setSearchPaths(searchPaths);
    {
        // The Director appears under the gate, so a callback never sees it half made.
        std::lock_guard<std::mutex> lock(gateMutex());
        run().app = std::make_unique<eng::HeadlessApp>();
    }
    run().driver = std::make_unique<GameDriver>(run().app->director());
    if (!delegate->applicationDidFinishLaunching()) {
        destroy();
        return false;
    }
    setGate(true);
    return true;
}

void JniGame::step(int frames) {
    if (run().app) run().app->step(frames);
}

void JniGame::pause() {
    AppDelegate* delegate = NativeEntry::getDelegate();
    if (run().app && delegate) delegate->applicationDidEnterBackground();
}

void JniGame::resume() {
    AppDelegate* delegate = NativeEntry::getDelegate();
    if (run().app && delegate) delegate->applicationWillEnterForeground();
}

void JniGame::tap(float x, float y) {
    if (run().app) run().app->tap(eng::Vec2(x, y));
}

void JniGame::drag(float fromX, float fromY, float toX, float toY, int frames) {
    if (run().driver) run().driver->drag(eng::Vec2(fromX, fromY), eng::Vec2(toX, toY), frames);
}

bool JniGame::tapButton(const std::string& name) {
    if (!run().driver) return false;
    if (run().driver->tapButton(name)) return true;
    eng::log("JniGame: no button \"%s\" on screen", name.c_str());
    return false;
}

std::string JniGame::topDialog() { return run().driver ? run().driver->topDialogClass() : std::string(); }

void JniGame::pressKey(int code) {
    if (run().app) run().app->pressKey(static_cast<eng::KeyCode>(code));
}

int JniGame::movesLeft() {
    GamePlayLayer* layer = run().app ? GamePlayLayer::_instance : nullptr;
    return layer && layer->level ? layer->level->remainMove : -1;
}

int JniGame::jewels() {
    GameData* data = run().app ? GameData::getInstance() : nullptr;
    return data ? data->getJewel() : -1;
}

int JniGame::lives() {
    GameData* data = run().app ? GameData::getInstance() : nullptr;
    return data ? data->getEnergy() : -1;
}

void JniGame::destroy() {
    setGate(false);
    if (!run().app) return;
    run().driver.reset();
    eng::Director& director = run().app->director();
    // The delegate uninstalls the host while the Director still lives.
    NativeEntry::shutdown();
    director.popToRootScene();
    run().app->step();
    director.replaceScene(eng::Scene::create());
    run().app->step();
    AppDelegate::releaseServices();
    std::lock_guard<std::mutex> lock(gateMutex());
    run().app.reset();
}

bool JniGame::isRunning() {
    std::lock_guard<std::mutex> lock(gateMutex());
    return gOpen;
}

bool JniGame::throughGate(const char* what, const std::function<void()>& post) {
    std::lock_guard<std::mutex> lock(gateMutex());
    if (!gOpen) {
        eng::log("host callback %s dropped: the game is not running", what);
        return false;
    }
    post();
    return true;
}
