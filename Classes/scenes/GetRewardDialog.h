#pragma once
#include <string>
#include "ui/Popup.h"

// The gift notice of the quest list: the gift's picture and count; automatic, it closes
// itself after 1.8 s. It grants nothing. Layout "new/Scene/GetRewardDlg.csb".
class GetRewardDialog : public Popup {
public:
    static constexpr float AUTO_CLOSE_DELAY = 1.8f;

    // Constructed only; the caller initialises it with the initWith... call below.
    static GetRewardDialog* create();
    bool initWithCount(int count, bool automatic);
    // "dlg"/"img_coin" shows `image`; "dlg"/"par" is hidden.
    void setImgIcon(const std::string& image);

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    GetRewardDialog() = default;

private:
    eng::Node* _root = nullptr;
};
