/*
 * Owns the engine's services, keeps the stack of scenes and runs each frame. Requests such as
 * pushScene() and popScene() only record one pending change, and a later request replaces an
 * earlier one. applyPendingScene() carries it out at the start of mainLoop() and again before
 * drawing, so the stack does not change while a scene is updated or visited. A requested scene is
 * retained once; that reference passes from the pending slot to the stack and is released when the
 * scene leaves.
 */
#include "engine/scene/Director.h"
#include <algorithm>
#include <cassert>
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleConfigCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/BitmapFontCache.h"

namespace eng {

namespace {
// Set by the constructor and cleared by the destructor, so getInstance() gives null outside a
// Director's lifetime.
Director* gDirector = nullptr;
}

Director* Director::getInstance() { return gDirector; }

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    assert(!gDirector && "only one Director at a time");
    gDirector = this;
    // Created after gDirector is set, so getInstance() already answers while these caches are
    // built.
    _textureCache = std::make_unique<TextureCache>();
    _particleConfigCache = std::make_unique<ParticleConfigCache>();
    _bitmapFontCache = std::make_unique<BitmapFontCache>();
    // Actions advance through the scheduler, so a paused mainLoop(), which skips its update, holds
    // them still too.
    _scheduler->scheduleUpdate(_actionManager.get(), Scheduler::PRIORITY_SYSTEM, false,
                               [this](float dt) { _actionManager->update(dt); });
}

Director::~Director() {
    // Scenes first (their nodes unregister from the services), then whatever they autoreleased.
    releaseScenes();
    // Queued work may hold the last reference to a node, whose destructor unregisters from
    // all three services: it is dropped unrun while they all still exist.
    _scheduler->discardMainThreadQueue();
    _pool.clear();
    _textureCache.reset();
    // Cleared again for anything that destroying the texture cache put into the pool.
    _pool.clear();
    gDirector = nullptr;
}

void Director::releaseScenes() {
    // A pending scene has not been entered, so it is released without an exit.
    if (_pendingScene) _pendingScene->release();
    _pendingScene = nullptr;
    _pending = PendingKind::None;
    while (!_sceneStack.empty()) {
        Scene* scene = _sceneStack.back();
        _sceneStack.pop_back();
        exitScene(scene, true);
        scene->release();
    }
}

void Director::setFrameSize(const Size& pixels) { _frameSize = pixels; }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    _designSize = Size(width, height);
}

// Scales to design units and turns the y axis over, from down to up. With a 1280 x 720 frame and a
// 640 x 360 design, pixel (320, 180) becomes (160, 270). A frame without a size yet is taken at
// scale 1.
Vec2 Director::convertFrameToDesign(const Vec2& pixel) const {
    float sx = _frameSize.width > 0 ? _designSize.width / _frameSize.width : 1.0f;
    float sy = _frameSize.height > 0 ? _designSize.height / _frameSize.height : 1.0f;
    return {pixel.x * sx, _designSize.height - pixel.y * sy};
}

// --- scenes --------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    assert(_sceneStack.empty() && "runWithScene: a scene is already running");
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    // With nothing to replace, now or pending, this is an ordinary push.
    if (_sceneStack.empty() && _pending == PendingKind::None) {
        pushScene(scene);
        return;
    }
    if (!scene) return;
    // Retained before the old request is released, so asking twice for the same scene does not
    // destroy it in between.
    scene->retain();
    if (_pendingScene) _pendingScene->release();
    _pendingScene = scene;
    _pending = PendingKind::Replace;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    if (_pendingScene) _pendingScene->release();
    _pendingScene = scene;
    _pending = PendingKind::Push;
}

void Director::popScene() {
    // A scene that was requested but not entered yet is given up; the pop applies to the stack as
    // it stands.
    if (_pendingScene) _pendingScene->release();
    _pendingScene = nullptr;
    _pending = PendingKind::Pop;
}

void Director::popToRootScene() {
    if (_pendingScene) _pendingScene->release();
    _pendingScene = nullptr;
    _pending = PendingKind::PopToRoot;
}

// Answers as if the pending change had been made, so a scene just pushed is reported before it
// enters. With a pop pending, a stack of A and B gives A, and a stack of A alone gives null.
Scene* Director::getRunningScene() const {
    switch (_pending) {
        case PendingKind::Replace:
        case PendingKind::Push:
            return _pendingScene;
        case PendingKind::Pop:
            return _sceneStack.size() >= 2 ? _sceneStack[_sceneStack.size() - 2] : nullptr;
        case PendingKind::PopToRoot:
            return _sceneStack.empty() ? nullptr : _sceneStack.front();
        case PendingKind::None:
            break;
    }
    return _sceneStack.empty() ? nullptr : _sceneStack.back();
}

void Director::enterScene(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::exitScene(Scene* scene, bool cleanup) {
    // Scenes covered by a push have exited already, so when they are removed later only the
    // cleanup is left to do.
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    if (cleanup) scene->cleanup();
}

void Director::applyPendingScene() {
    // A scene's enter or exit may ask for another change; apply those in turn.
    for (int guard = 0; guard < 8 && _pending != PendingKind::None; ++guard) {
        PendingKind kind = _pending;
        Scene* next = _pendingScene;
        // Emptied before any scene callback runs, so a request made inside one is kept for the
        // next round and not wiped out.
        _pending = PendingKind::None;
        _pendingScene = nullptr;
        switch (kind) {
            case PendingKind::Push:
                // No cleanup here, because the covered scene stays on the stack and is entered
                // again after a pop.
                if (!_sceneStack.empty()) exitScene(_sceneStack.back(), false);
                _sceneStack.push_back(next);
                enterScene(next);
                break;
            case PendingKind::Replace: {
                // Asked for before the first scene entered, or after the last one was popped.
                if (_sceneStack.empty()) {
                    _sceneStack.push_back(next);
                    enterScene(next);
                    break;
                }
                Scene* old = _sceneStack.back();
                // The new scene takes the place before the old one exits, and the old one is
                // released only after its exit and cleanup are done.
                _sceneStack.back() = next;
                exitScene(old, true);
                old->release();
                enterScene(next);
                break;
            }
            case PendingKind::Pop: {
                if (_sceneStack.empty()) break;
                Scene* old = _sceneStack.back();
                _sceneStack.pop_back();
                exitScene(old, true);
                old->release();
                if (!_sceneStack.empty()) {
                    enterScene(_sceneStack.back());
                } else {
                    end();
                }
                break;
            }
            case PendingKind::PopToRoot: {
                // With the root already on top, nothing exits or enters again.
                if (_sceneStack.size() <= 1) break;
                while (_sceneStack.size() > 1) {
                    Scene* old = _sceneStack.back();
                    _sceneStack.pop_back();
                    exitScene(old, true);
                    old->release();
                }
                // The scenes in between were never entered on the way down; only the root is.
                enterScene(_sceneStack.back());
                break;
            }
            case PendingKind::None:
                break;
        }
    }
}

// --- the frame -----------------------------------------------------------------------------

void Director::deliverInput() {
    // Taken as one batch, so events queued while these are dispatched are not part of it.
    std::vector<InputEvent> events = _inputQueue.drain();
    for (const InputEvent& event : events) {
        Scene* scene = _sceneStack.empty() ? nullptr : _sceneStack.back();
        if (event.kind == InputEvent::Kind::Key) {
            _eventDispatcher->dispatchKey(scene, event.key, event.pressed);
            continue;
        }
        auto found = std::find_if(_touches.begin(), _touches.end(),
                                  [&](const std::unique_ptr<Touch>& t) { return t->getId() == event.touchId; });
        if (event.phase == TouchPhase::Began) {
            if (found != _touches.end()) continue;  // a second press of a held finger is noise
            _touches.push_back(std::make_unique<Touch>(event.touchId, event.location));
            _eventDispatcher->dispatchTouch(scene, TouchPhase::Began, _touches.back().get());
            continue;
        }
        // A move or an end for a finger that is not held is dropped.
        if (found == _touches.end()) continue;
        (*found)->moveTo(event.location);
        // On any phase but a move the touch leaves the list before dispatch, and this local
        // pointer keeps it alive until the handlers return. The erase invalidates `found`, so it
        // is read below only for a move.
        std::unique_ptr<Touch> touch = event.phase == TouchPhase::Moved ? nullptr : std::move(*found);
        if (touch) _touches.erase(found);
        _eventDispatcher->dispatchTouch(scene, event.phase, touch ? touch.get() : found->get());
    }
}

void Director::drawScene() {
    // Without a renderer the frame still updates but draws nothing.
    if (!_renderer) return;
    _renderer->beginFrame(_clearColor);
    if (!_sceneStack.empty()) _sceneStack.back()->visit(*_renderer, AffineTransform::IDENTITY, DrawState{});
    _renderer->endFrame();
}

void Director::mainLoop(float dt) {
    applyPendingScene();
    deliverInput();
    if (_paused) {
        // Work queued for the main thread still runs while paused; only the timed update stops.
        _scheduler->drainMainThreadQueue();
    } else {
        _scheduler->update(dt);
    }
    // A change asked for during input or update takes effect now, so the new scene is the one
    // drawn.
    applyPendingScene();
    drawScene();
    ++_totalFrames;
    // Emptied last, so objects autoreleased during the frame live until it has been drawn.
    _pool.clear();
}

}  // namespace eng
