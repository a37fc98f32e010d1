/*
 * Moves a panel and the content beside it by equal steps, out on show and back on close or the
 * back key. A reference to the content is held from show until finishClose, which runs once the
 * return slide has ended.
 */
#include "ui/SlideLayer.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

using namespace eng;

SlideLayer* SlideLayer::create() {
    SlideLayer* layer = new SlideLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

void SlideLayer::show(Node* content, int z) {
    if (!content || !content->getParent()) {
        log("SlideLayer::show: content is missing or has no parent, panel not shown");
        return;
    }
    _content = content;
    _closing = false;
    content->getParent()->addChild(this, z);
    const Vec2 delta(_direction ? _slideDistance : -_slideDistance, 0.0f);
    content->runAction(MoveBy::create(SLIDE_DURATION, delta));
    runAction(MoveBy::create(SLIDE_DURATION, delta));
}

void SlideLayer::close() {
    // A second close while sliding back would push the content past its place.
    if (_closing || !_content) return;
    _closing = true;
    // The exact opposite of the step in show, so both end where they began; this holds only if
    // direction and distance stay unchanged while the panel is open.
    const Vec2 delta(_direction ? -_slideDistance : _slideDistance, 0.0f);
    _content->runAction(MoveBy::create(SLIDE_DURATION, delta));
    runAction(Sequence::create(MoveBy::create(SLIDE_DURATION, delta), CallFunc::create([this] { finishClose(); })));
}

void SlideLayer::finishClose() {
    // Leaving the parent may drop the last reference to the panel, which still has work to do.
    retain();
    autorelease();
    removeFromParent();
    getEventDispatcher()->resumeEventListenersForTarget(_content.get(), true);
    // Cleared last, since the listener call needs the content; with it empty, a further close does
    // nothing.
    _content.reset();
}

void SlideLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A panel shown again keeps its registered listener, so one key release is not handled twice.
    if (_keyListener && _keyListener->isRegistered()) return;
    _keyListener = EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener.get(), this);
}

void SlideLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::Back && key != KeyCode::Backspace) return;
    // Stopped even when close returns early, so a second press during the slide does not travel
    // on.
    event->stopPropagation();
    close();
}
