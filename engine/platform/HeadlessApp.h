#pragma once
#include <memory>
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

class Scene;

// A whole engine run without a window: owns the Director (720 x 1280 design resolution,
// exact fit) and a NullRenderer, steps fixed 1/60 s frames and injects input through the
// same queue the desktop window writes to. Create one per test; destroy it at the end.
class HeadlessApp {
public:
    explicit HeadlessApp(const Size& frameSize = Size(720, 1280));
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    Director& director() { return _director; }
    NullRenderer& renderer() { return _renderer; }

    // Runs `scene` (or replaces the running one) and steps one frame so it has entered.
    void runScene(Scene* scene);
    // Steps `frames` frames of 1/60 s each.
    void step(int frames = 1);
    // Steps until `done()` is true or `maxFrames` have passed; returns whether it became true.
    template <typename Predicate>
    bool stepUntil(Predicate done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Input in design coordinates; delivered at the start of the next stepped frame.
    void touchDown(const Vec2& at, int id = 0);
    void touchMove(const Vec2& to, int id = 0);
    void touchUp(const Vec2& at, int id = 0);
    void touchCancel(const Vec2& at, int id = 0);
    // Press and release at one point, then one frame.
    void tap(const Vec2& at);
    // Key press and release, then one frame.
    void pressKey(KeyCode key);

    float frameInterval() const { return _director.getAnimationInterval(); }
    unsigned frames() const { return _director.getTotalFrames(); }

private:
    Director _director;
    NullRenderer _renderer;
};

}  // namespace eng
