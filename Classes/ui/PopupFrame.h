#pragma once
#include <cstdint>
#include <memory>
#include "core/List.h"

class Popup;
namespace eng {
class Node;
}

// Queues popups for a screen and shows them one at a time, in order of registration, on the
// parent node. The first queued popup is the one on screen; closing it shows the next.
// Popups waiting in the queue are retained by it; the one on screen lives through its parent.
class PopupFrame {
public:
    PopupFrame() = default;
    virtual ~PopupFrame();
    PopupFrame(const PopupFrame&) = delete;
    PopupFrame& operator=(const PopupFrame&) = delete;

    // Not retained: the frame is normally mixed into the parent itself. Null drops popups.
    void setPopupParent(eng::Node* parent) { _popupParent = parent; }
    eng::Node* getPopupParent() const { return _popupParent; }

    void registerPopupToShow(Popup* popup);
    void showNextRegisteredPopup();
    void notifyPopupClose(Popup* popup);
    int32_t getRegisteredPopupCount() const { return _popups.count; }
    // Empties the queue without closing the popup on screen.
    void removeAllRegisteredPopups();

private:
    eng::Node* _popupParent = nullptr;
    // Every entry but a shown first one holds a reference.
    List<Popup*> _popups;
    bool _firstShown = false;
    // Close listeners reach the frame through this, so a popup that closes after the frame
    // is gone tells nobody.
    std::shared_ptr<PopupFrame*> _self = std::make_shared<PopupFrame*>(this);
};
