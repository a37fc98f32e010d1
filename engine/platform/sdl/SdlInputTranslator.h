#pragma once
#include "engine/base/Vec2.h"

union SDL_Event;

namespace eng {

class Director;

// Turns SDL mouse and keyboard events into the Director's input queue. The left mouse button
// is touch 0: press -> Began, motion while held -> Moved, release -> Ended, in design
// coordinates. Escape (and a device's back key) is KeyCode::Back, Backspace is
// KeyCode::Backspace; the digit key 1 and F12 are the testers' keys of the level scene and the
// map. Keys report press and release, never key repeats.
class SdlInputTranslator {
public:
    // Drawable pixels per window point in each direction (2 on a high-density display):
    // SDL reports the mouse in points, the Director converts pixels.
    void setPointScale(float x, float y) {
        _pointScaleX = x;
        _pointScaleY = y;
    }

    // True when `event` was input and went into the queue.
    bool translate(const SDL_Event& event, Director& director);
    // Cancels a held touch at its last place (the window lost focus before the release).
    void cancelTouch(Director& director);
    bool isTouchDown() const { return _touchDown; }

private:
    Vec2 toDesign(int x, int y, const Director& director) const;
    bool translateMouse(const SDL_Event& event, Director& director);
    bool translateKey(const SDL_Event& event, Director& director);

    float _pointScaleX = 1.0f;
    float _pointScaleY = 1.0f;
    bool _touchDown = false;
    Vec2 _lastTouch;
};

}  // namespace eng
