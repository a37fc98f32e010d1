#pragma once
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace eng {
class Event;
}  // namespace eng

// A side panel that slides in beside the screen content and pushes the content aside by the
// same distance; closing slides both back, removes the panel and lets the content hear
// touches and keys again.
class SlideLayer : public eng::Layer {
public:
    static constexpr float SLIDE_DISTANCE = 557.0f;
    static constexpr float SLIDE_DURATION = 0.35f;

    static SlideLayer* create();

    // Adds the panel to `content`'s parent at `z` and slides both.
    void show(eng::Node* content, int z);
    void close();
    void onEnterTransitionDidFinish() override;

    // True slides to the right (+x), false to the left.
    void setDirection(bool direction) { _direction = direction; }
    bool getDirection() const { return _direction; }
    eng::Node* getContent() const { return _content.get(); }
    bool isClosing() const { return _closing; }

protected:
    SlideLayer() = default;
    void onKeyReleased(eng::KeyCode key, eng::Event* event);

    float _slideDistance = SLIDE_DISTANCE;
    bool _direction = true;
    eng::RefPtr<eng::Node> _content;

private:
    void finishClose();

    eng::RefPtr<eng::EventListenerKeyboard> _keyListener;
    bool _closing = false;
};
