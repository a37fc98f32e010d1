#pragma once
#include "ui/Popup.h"

// The fox gift period hint: the time left, refreshed once a second until it runs out.
// Layout "new/Scene/FoxGiftHintDlg.csb".
class FoxGiftHintDlg : public Popup {
public:
    static FoxGiftHintDlg* create();
    bool init() override;
    void update(float dt) override;
    // Shows the time left; false once it is 0 or less (the updates stop).
    bool refreshTime();

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    FoxGiftHintDlg() = default;

private:
    eng::Node* _root = nullptr;
    float _accum = 0.0f;
};
