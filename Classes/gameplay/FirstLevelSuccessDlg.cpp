/*
 * Builds the gift dialog from its layout and pays GIFT_COINS from the btn_get handler, so showing
 * the dialog adds no coins by itself.
 */
#include "gameplay/FirstLevelSuccessDlg.h"
#include "data/GameData.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/FirstLevelSucessDlg.csb";
}  // namespace

FirstLevelSuccessDlg* FirstLevelSuccessDlg::create() {
    auto* dialog = new FirstLevelSuccessDlg();
    // Autorelease has not been called yet, so a failed dialog is deleted directly and the caller
    // gets null.
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool FirstLevelSuccessDlg::init() {
    if (!initDialog(kLayout, true)) return false;
    DialogKit::setTitleOutline(require("lbl_title"));
    bindAction(require("btn_get"), [this] {
        GameData::getInstance()->plusCoin(GIFT_COINS);
        close();
    });
    return true;
}

FirstLevelSuccessDlg::~FirstLevelSuccessDlg() = default;

// The gift's texts are the layout's own.
void FirstLevelSuccessDlg::onLanguageChanged() {}
