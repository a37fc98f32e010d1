#pragma once
#include <memory>
#include <vector>
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/events/InputQueue.h"
#include "engine/events/Touch.h"

namespace eng {

class ActionManager;
class BitmapFontCache;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class ParticleConfigCache;

enum class ResolutionPolicy { ExactFit };

// Owns the frame loop and the engine services of one run of the game. There is exactly one
// live Director at a time: the app (or a test) constructs it and destroys it at the end;
// getInstance() returns it. Scene changes requested during a frame are applied after that
// frame's updates, before drawing, so the caller's stack frames never see a dead scene.
class Director {
public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The live director, or null outside a run.
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    TextureCache* getTextureCache() const { return _textureCache.get(); }
    ParticleConfigCache* getParticleConfigCache() const { return _particleConfigCache.get(); }
    BitmapFontCache* getBitmapFontCache() const { return _bitmapFontCache.get(); }
    InputQueue& getInputQueue() { return _inputQueue; }

    // --- window and design resolution --------------------------------------------------------
    // The window's drawable size in pixels.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    // Exact fit stretches the design space over the whole window, so the visible area is
    // the whole design space; layouts undo the distortion themselves.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getWinSize() const { return _designSize; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Window pixels (origin top-left, y down) to design units (origin bottom-left, y up).
    Vec2 convertFrameToDesign(const Vec2& pixel) const;

    void setAnimationInterval(float seconds) { _animationInterval = seconds; }
    float getAnimationInterval() const { return _animationInterval; }

    // --- scenes --------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    // Exits and releases every scene now, the pending one too. A game shuts down its scenes
    // this way before its own services, so what a scene saves on its way out still has them.
    void releaseScenes();
    // The scene on top of the stack once pending changes are applied (null when none).
    Scene* getRunningScene() const;
    std::size_t getSceneStackSize() const { return _sceneStack.size(); }

    // --- the frame -----------------------------------------------------------------------------
    // One frame of `dt` seconds: deliver queued input, run the scheduler (unless paused),
    // apply a pending scene change, draw, drain the autorelease pool.
    void mainLoop(float dt);
    void mainLoop() { mainLoop(_animationInterval); }
    unsigned getTotalFrames() const { return _totalFrames; }

    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    void setClearColor(const Color4B& color) { _clearColor = color; }

    // Background: updates and actions stop; input and the main-thread queue still run.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    // Asks the app loop to stop after this frame.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

private:
    enum class PendingKind { None, Replace, Push, Pop, PopToRoot };
    void deliverInput();
    void applyPendingScene();
    void enterScene(Scene* scene);
    void exitScene(Scene* scene, bool cleanup);
    void drawScene();

    AutoreleasePool _pool;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<TextureCache> _textureCache;
    std::unique_ptr<ParticleConfigCache> _particleConfigCache;
    std::unique_ptr<BitmapFontCache> _bitmapFontCache;
    InputQueue _inputQueue;
    std::vector<std::unique_ptr<Touch>> _touches;

    Size _frameSize{720, 1280};
    Size _designSize{720, 1280};
    float _animationInterval = 1.0f / 60.0f;

    std::vector<Scene*> _sceneStack;
    PendingKind _pending = PendingKind::None;
    Scene* _pendingScene = nullptr;

    Renderer* _renderer = nullptr;
    Color4B _clearColor = Color4B::BLACK;
    unsigned _totalFrames = 0;
    bool _paused = false;
    bool _ending = false;
};

}  // namespace eng
