#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace eng {

HeadlessApp::HeadlessApp(const Size& frameSize) {
    _director.setFrameSize(frameSize);
    _director.setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
    _director.setAnimationInterval(1.0f / 60.0f);
    _director.setRenderer(&_renderer);
}

HeadlessApp::~HeadlessApp() {
    _director.setRenderer(nullptr);
    // The sprite frames name this app's textures. (Parsed layouts are kept for the next app:
    // they are dropped when FileUtils forgets its lookups, as a new test's files make it.)
    SpriteFrameCache::destroyInstance();
}

void HeadlessApp::runScene(Scene* scene) {
    if (_director.getRunningScene()) {
        _director.replaceScene(scene);
    } else {
        _director.runWithScene(scene);
    }
    step();
}

void HeadlessApp::step(int frames) {
    for (int i = 0; i < frames; ++i) _director.mainLoop();
}

void HeadlessApp::touchDown(const Vec2& at, int id) { _director.getInputQueue().pushTouch(TouchPhase::Began, id, at); }
void HeadlessApp::touchMove(const Vec2& to, int id) { _director.getInputQueue().pushTouch(TouchPhase::Moved, id, to); }
void HeadlessApp::touchUp(const Vec2& at, int id) { _director.getInputQueue().pushTouch(TouchPhase::Ended, id, at); }
void HeadlessApp::touchCancel(const Vec2& at, int id) {
    _director.getInputQueue().pushTouch(TouchPhase::Cancelled, id, at);
}

void HeadlessApp::tap(const Vec2& at) {
    touchDown(at);
    touchUp(at);
    step();
}

void HeadlessApp::pressKey(KeyCode key) {
    _director.getInputQueue().pushKey(key, true);
    _director.getInputQueue().pushKey(key, false);
    step();
}

}  // namespace eng
