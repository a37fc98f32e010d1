/*
 * Reduces SDL events to touches and key changes and pushes them into the Director's input queue.
 * translate() picks the mouse or the key path by event type, and its result tells whether anything
 * was queued. The mouse path and cancelTouch() share _touchDown and _lastTouch, so Moved, Ended
 * and Cancelled are queued only after a Began.
 */
#include "engine/platform/sdl/SdlInputTranslator.h"
#include <SDL.h>
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

constexpr int TOUCH_ID = 0;

KeyCode keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_MENU: return KeyCode::Menu;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_1:
        case SDLK_KP_1: return KeyCode::Digit1;
        // Any key free on a desktop would do; the function key is not pressed by accident.
        case SDLK_F12: return KeyCode::Tester;
        // translateKey() drops None, so an unmapped key queues nothing.
        default: return KeyCode::None;
    }
}

}  // namespace

Vec2 SdlInputTranslator::toDesign(int x, int y, const Director& director) const {
    // Points become pixels before the Director converts them: at scale 2, point (100, 50) is
    // passed on as pixel (200, 100).
    return director.convertFrameToDesign(Vec2(float(x) * _pointScaleX, float(y) * _pointScaleY));
}

bool SdlInputTranslator::translate(const SDL_Event& event, Director& director) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return translateMouse(event, director);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return translateKey(event, director);
        default: return false;
    }
}

bool SdlInputTranslator::translateMouse(const SDL_Event& event, Director& director) {
    InputQueue& queue = director.getInputQueue();
    if (event.type == SDL_MOUSEMOTION) {
        // Motion without a held button is mere hovering, which a touch cannot express.
        if (!_touchDown) return false;
        _lastTouch = toDesign(event.motion.x, event.motion.y, director);
        queue.pushTouch(TouchPhase::Moved, TOUCH_ID, _lastTouch);
        return true;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return false;
    Vec2 at = toDesign(event.button.x, event.button.y, director);
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A press while held or a release without a press (it began outside the window) is noise.
    if (down == _touchDown) return false;
    _touchDown = down;
    // Kept for cancelTouch(), which has no event to take a position from.
    _lastTouch = at;
    queue.pushTouch(down ? TouchPhase::Began : TouchPhase::Ended, TOUCH_ID, at);
    return true;
}

bool SdlInputTranslator::translateKey(const SDL_Event& event, Director& director) {
    // A held key therefore queues one press, however long it stays down.
    if (event.key.repeat) return false;
    KeyCode key = keyFor(event.key.keysym.sym);
    if (key == KeyCode::None) return false;
    director.getInputQueue().pushKey(key, event.type == SDL_KEYDOWN);
    return true;
}

void SdlInputTranslator::cancelTouch(Director& director) {
    if (!_touchDown) return;
    // With the flag cleared, a second call queues nothing, and a button release arriving later is
    // dropped by translateMouse().
    _touchDown = false;
    director.getInputQueue().pushTouch(TouchPhase::Cancelled, TOUCH_ID, _lastTouch);
}

}  // namespace eng
