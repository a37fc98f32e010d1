/*
 * Shows a count and a picture in a notice that the player closes with its button, or that closes
 * itself when it is automatic. Call initWithCount first and setImgIcon after it, since the picture
 * is looked up in the loaded layout.
 */
#include "scenes/GetRewardDialog.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/ImageView.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/GetRewardDlg.csb";
constexpr const char* kAutoCloseKey = "auto_close";
}  // namespace

GetRewardDialog* GetRewardDialog::create() {
    auto* dialog = new GetRewardDialog();
    dialog->autorelease();
    return dialog;
}

bool GetRewardDialog::initWithCount(int count, bool automatic) {
    _root = initWithLayout(kLayout, true);
    if (!_root) return false;
    if (eng::Timeline* timeline = eng::LayoutLoader::createTimeline(kLayout)) {
        // The layout's own animation loops from frame 0; without a timeline the notice simply
        // stands still.
        _root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    DialogKit::setTitleOutline(DialogKit::find(_root, "dlg/lbl_title"));
    DialogKit::setText(DialogKit::require(_root, "dlg/lbl_cost", kLayout), DialogKit::format("%d", count));
    eng::Node* get = DialogKit::require(_root, "dlg/btn_get", kLayout);
    DialogKit::bindButton(get, [this] { close(); });
    if (automatic) {
        // An automatic notice offers no button, so the scheduled call below takes over the
        // closing.
        DialogKit::setShown(get, false);
        DialogKit::setShown(DialogKit::find(_root, "dlg/lbl_pack1_0"), false);
        // The callback is scheduled on this dialog and uses `this`; it hides "dlg/par" just before
        // the close begins.
        scheduleOnce(
            [this](float) {
                DialogKit::setShown(DialogKit::find(_root, "dlg/par"), false);
                close();
            },
            AUTO_CLOSE_DELAY, kAutoCloseKey);
    }
    return true;
}

void GetRewardDialog::setImgIcon(const std::string& image) {
    if (auto* icon = DialogKit::findAs<eng::ui::ImageView>(_root, "dlg/img_coin")) icon->loadTexture(image);
    DialogKit::setShown(DialogKit::find(_root, "dlg/par"), false);
}
