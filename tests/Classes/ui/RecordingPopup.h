#pragma once
#include <vector>
#include "ui/Popup.h"

// A popup that records its show and close notifications, the reasons its listeners heard and
// its own destruction (into counters the test owns, so they outlive the popup).
class RecordingPopup : public Popup {
public:
    struct Record {
        int shown = 0;
        int closed = 0;
        int destroyed = 0;
        std::vector<int> reasons;
    };

    static RecordingPopup* create(Record& record, bool defaultActions = true) {
        auto* popup = new RecordingPopup(record, defaultActions);
        if (!popup->initWithMask(true, eng::Color4B(0, 0, 0, 120))) {
            delete popup;
            return nullptr;
        }
        popup->setBackKeyEnabled(true);
        popup->addCloseListener([&record](int reason) { record.reasons.push_back(reason); });
        popup->autorelease();
        return popup;
    }
    ~RecordingPopup() override { ++_record.destroyed; }

    void onShow() override { ++_record.shown; }
    void onClose() override {
        ++_record.closed;
        Popup::onClose();
    }
    // Without default actions the popup falls back to instant show and hide.
    eng::FiniteTimeAction* getDefaultShowAction() override {
        return _defaultActions ? Popup::getDefaultShowAction() : nullptr;
    }
    eng::FiniteTimeAction* getDefaultCloseAction() override {
        return _defaultActions ? Popup::getDefaultCloseAction() : nullptr;
    }

private:
    RecordingPopup(Record& record, bool defaultActions) : _record(record), _defaultActions(defaultActions) {}
    Record& _record;
    bool _defaultActions;
};

// Frames the default drop-in (0.45 s) and lift-out (0.35 s) need, with a frame to spare.
constexpr int kShowFrames = 28;
constexpr int kCloseFrames = 22;
