#include "ui/Popup.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBounce.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "ui/ScaledLayer.h"

using namespace eng;

namespace {

constexpr float kShowDuration = 0.45f;
constexpr float kCloseDuration = 0.35f;
// The mask is centred on the window and scaled by 4 about its own middle, so that it still
// covers the whole screen while the popup it belongs to is a full screen above or below its
// place. A colour layer normally places and scales from its bottom-left corner, which would
// leave the left and lower halves of the screen undimmed.
constexpr float kMaskScale = 4.0f;

float windowHeight() { return Director::getInstance()->getWinSize().height; }

}  // namespace

Popup* Popup::create() { return createWithMask(false, DEFAULT_MASK); }

Popup* Popup::createWithMask(bool visible, const Color4B& color) {
    Popup* popup = new Popup();
    if (popup->initWithMask(visible, color)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool Popup::initWithMask(bool visible, const Color4B& color) {
    if (!Layer::init()) return false;
    const Size& win = Director::getInstance()->getWinSize();
    _mask = LayerColor::create(color);
    _mask->setIgnoreAnchorPointForPosition(false);
    _mask->setAnchorPoint(Vec2(0.5f, 0.5f));
    _mask->setPosition(win.width * 0.5f, win.height * 0.5f);
    _mask->setScale(kMaskScale);
    _mask->setVisible(visible);
    addChild(_mask, MASK_Z_ORDER);
    return true;
}

Node* Popup::initWithLayout(const char* layout, bool backKeyCloses, const Color4B& mask) {
    if (!initWithMask(true, mask)) return nullptr;
    setBackKeyEnabled(backKeyCloses);
    Node* root = LayoutLoader::createNode(layout);
    if (root) pro::ScaledLayer::addRootChild(this, root, 0);
    return root;
}

void Popup::show(Node* parent, int z, FiniteTimeAction* action) {
    if (!parent) {
        log("Popup::show: no parent node, popup not shown");
        return;
    }
    onBeforeShow();
    if (!action) action = getDefaultShowAction();
    if (!action) action = Show::create();
    parent->addChild(this, z);
    runAction(Sequence::create(action, CallFunc::create([this] { onShow(); })));
}

void Popup::close(FiniteTimeAction* action) {
    if (!action) action = getDefaultCloseAction();
    if (!action) action = Hide::create();
    runAction(Sequence::create(action, CallFunc::create([this] { finishClose(); })));
}

void Popup::finishClose() {
    // Leaving the parent may drop the last reference; the listeners still need this popup,
    // so it lives on until the end of the frame.
    retain();
    autorelease();
    removeFromParent();
    onClose();
}

void Popup::onShow() {}

void Popup::onClose() {
    if (_closeReason == REASON_NONE) _closeReason = REASON_CLOSED;
    // A copy: a listener may add listeners or show another popup.
    const std::vector<CloseListener> listeners = _closeListeners;
    for (const CloseListener& listener : listeners) {
        if (!listener) {
            log("Popup::onClose: empty close listener skipped");
            continue;
        }
        listener(_closeReason);
    }
}

void Popup::onBeforeShow() { setPosition(0.0f, windowHeight()); }

FiniteTimeAction* Popup::getDefaultShowAction() {
    return EaseBounceIn::create(MoveBy::create(kShowDuration, Vec2(0.0f, -windowHeight())));
}

FiniteTimeAction* Popup::getDefaultCloseAction() {
    return EaseBounceOut::create(MoveBy::create(kCloseDuration, Vec2(0.0f, windowHeight())));
}

void Popup::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    registerInputListeners();
}

void Popup::registerInputListeners() {
    // Shown again after a close, the popup keeps the listeners it already has.
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!_keyListener || !_keyListener->isRegistered()) {
        _keyListener = EventListenerKeyboard::create();
        _keyListener->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
        dispatcher->addEventListenerWithSceneGraphPriority(_keyListener.get(), this);
    }
    if (!_touchListener || !_touchListener->isRegistered()) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
        dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    }
}

void Popup::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::Back && key != KeyCode::Backspace) return;
    event->stopPropagation();
    if (!_backKeyEnabled) return;
    _closeReason = REASON_BACK_KEY;
    close(nullptr);
}

void Popup::addCloseListener(CloseListener listener) { _closeListeners.push_back(std::move(listener)); }

void Popup::setCloseListener(CloseListener listener) {
    _closeListeners.clear();
    _closeListeners.push_back(std::move(listener));
}
