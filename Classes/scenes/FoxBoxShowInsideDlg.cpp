/*
 * Shows up to five rewards in the fixed places of a layout, hides the places left over and centres
 * the rest. Construction and filling are separate steps, and a false result from initWithRewards
 * means the dialog must not be shown.
 */
#include "scenes/FoxBoxShowInsideDlg.h"
#include <algorithm>
#include "engine/ui/ImageView.h"
#include "scenes/OpenRewardDialog.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/FoxGiftBoxInsideDlg.csb";
}

FoxBoxShowInsideDlg* FoxBoxShowInsideDlg::create() {
    auto* dialog = new FoxBoxShowInsideDlg();
    dialog->autorelease();
    return dialog;
}

bool FoxBoxShowInsideDlg::initWithRewards(int count, const RewardItem* items) {
    _root = initWithLayout(kLayout, false);
    if (!_root) return false;
    DialogKit::setTitleOutline(DialogKit::find(_root, "lbl_title"));
    // A null list counts as empty, and a count of 7 is cut to the 5 places of the layout.
    const int shown = items ? std::clamp(count, 0, MAX_GIFTS) : 0;
    eng::Node* slots[MAX_GIFTS] = {};
    for (int i = 0; i < MAX_GIFTS; ++i) {
        eng::Node* gift = DialogKit::require(_root, DialogKit::format("gift%d", i + 1), kLayout);
        slots[i] = gift;
        DialogKit::setShown(gift, i < shown);
        // Hidden places are skipped before `items` is read, so the list is not read past its end.
        if (i >= shown) continue;
        if (auto* image = DialogKit::findAs<eng::ui::ImageView>(gift, "img")) {
            image->loadTexture(OpenRewardDialog::imageForKind(items[i].kind));
        }
        DialogKit::setText(DialogKit::find(gift, "label"), DialogKit::format("%d", items[i].amount));
    }
    DialogKit::centreShown(slots, MAX_GIFTS, shown);
    DialogKit::bindButton(DialogKit::require(_root, "btn_return", kLayout), [this] { close(); });
    return true;
}
