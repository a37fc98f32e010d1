#pragma once
#include <functional>
#include <vector>
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace eng {
class Event;
class FiniteTimeAction;
}  // namespace eng

// A modal dialog: a dimming mask beneath it, a drop-in from one screen above, touches claimed
// so nothing beneath hears them, the back key (when allowed) and close listeners told the
// reason once it has left its parent. It lives as long as the node it is shown on holds it.
class Popup : public eng::Layer {
public:
    using CloseListener = std::function<void(int reason)>;

    static constexpr int MASK_Z_ORDER = -10000;
    static constexpr int REASON_NONE = -1;
    static constexpr int REASON_BACK_KEY = -2;
    static constexpr int REASON_CLOSED = 0;
    static constexpr eng::Color4B DEFAULT_MASK{0, 0, 0, 120};

    // A hidden mask of (0, 0, 0, 120).
    static Popup* create();
    static Popup* createWithMask(bool visible, const eng::Color4B& color);
    bool initWithMask(bool visible, const eng::Color4B& color);
    // The opening most dialogs share: a shown mask, the back key as asked, and `layout` added as
    // the root, scaled to the screen. Null when the layout cannot be read (the loader has
    // logged why): such a dialog is not opened, since nothing in it could close it.
    eng::Node* initWithLayout(const char* layout, bool backKeyCloses, const eng::Color4B& mask = DEFAULT_MASK);

    // `action` null: the default show action, or an instant show when that is null too.
    void show(eng::Node* parent, int z, eng::FiniteTimeAction* action = nullptr);
    // `action` null: the default close action, or an instant hide when that is null too.
    virtual void close(eng::FiniteTimeAction* action = nullptr);
    virtual void onShow();
    virtual void onClose();
    virtual void onBeforeShow();
    virtual eng::FiniteTimeAction* getDefaultShowAction();
    virtual eng::FiniteTimeAction* getDefaultCloseAction();

    void onEnterTransitionDidFinish() override;

    // Appends to the listeners told, in order, after the popup has closed.
    void addCloseListener(CloseListener listener);
    // Makes `listener` the only one.
    void setCloseListener(CloseListener listener);
    std::size_t getCloseListenerCount() const { return _closeListeners.size(); }

    void setBackKeyEnabled(bool enabled) { _backKeyEnabled = enabled; }
    bool isBackKeyEnabled() const { return _backKeyEnabled; }
    int getCloseReason() const { return _closeReason; }
    eng::LayerColor* getMask() const { return _mask; }

    // How many popups exist right now, shown or not: a driver that looks for an open dialog
    // on every frame skips its walk of the scene when there is none.
    static int getLiveCount() { return s_liveCount; }

protected:
    Popup() { ++s_liveCount; }
    ~Popup() override { --s_liveCount; }
    void onKeyReleased(eng::KeyCode key, eng::Event* event);

    eng::LayerColor* _mask = nullptr;
    bool _backKeyEnabled = false;
    int _closeReason = REASON_NONE;
    std::vector<CloseListener> _closeListeners;

private:
    static inline int s_liveCount = 0;

    void registerInputListeners();
    void finishClose();

    eng::RefPtr<eng::EventListenerKeyboard> _keyListener;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _touchListener;
};
