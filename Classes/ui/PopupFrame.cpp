/*
 * Holds a queue of popups and lets the close of one trigger the next, through a listener added
 * just before each is shown. _firstShown tells whether entry 0 is already on screen, which also
 * decides who owns its reference.
 */
#include "ui/PopupFrame.h"
#include "engine/base/Log.h"
#include "ui/Popup.h"

PopupFrame::~PopupFrame() { removeAllRegisteredPopups(); }

void PopupFrame::registerPopupToShow(Popup* popup) {
    if (!popup) {
        eng::log("PopupFrame::registerPopupToShow: null popup ignored");
        return;
    }
    popup->retain();
    _popups.add(popup);
    if (_popups.count == 1) showNextRegisteredPopup();
}

void PopupFrame::showNextRegisteredPopup() {
    while (!_popups.empty() && !_firstShown) {
        Popup* popup = _popups[0];
        if (_popupParent) {
            std::weak_ptr<PopupFrame*> frame = _self;
            popup->addCloseListener([frame, popup](int) {
                if (auto alive = frame.lock()) (*alive)->notifyPopupClose(popup);
            });
            popup->show(_popupParent, 0, nullptr);
            _firstShown = true;
        } else {
            _popups.removeAt(0);
        }
        // Shown, the popup now lives through its parent; dropped for lack of one, it loses the
        // queue's reference.
        popup->release();
    }
}

void PopupFrame::notifyPopupClose(Popup* popup) {
    if (_popups.empty() || _popups[0] != popup) return;
    _popups.removeAt(0);
    _firstShown = false;
    showNextRegisteredPopup();
}

void PopupFrame::removeAllRegisteredPopups() {
    // A shown first entry gave up its reference in showNextRegisteredPopup, so releasing starts at
    // 1.
    for (int32_t i = _firstShown ? 1 : 0; i < _popups.count; ++i) _popups[i]->release();
    _popups.clear();
    _firstShown = false;
}
