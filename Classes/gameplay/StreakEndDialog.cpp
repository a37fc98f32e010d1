#include "gameplay/StreakEndDialog.h"

namespace {
constexpr const char* kLayout = "new/Scene/StreakEndDlg.csb";
}  // namespace

StreakEndDialog* StreakEndDialog::create() {
    auto* dialog = new StreakEndDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool StreakEndDialog::init() {
    if (!initDialog(kLayout, true)) return false;
    // Until the level flow gives its handlers, both buttons only close the warning.
    bindListener(require("btn_close"), nullptr);
    bindListener(require("btn_return"), nullptr);
    return true;
}

StreakEndDialog::~StreakEndDialog() = default;

void StreakEndDialog::setOnReturnHandler(std::function<void()> handler) {
    bindListener(require("btn_return"), std::move(handler));
}

void StreakEndDialog::setOnQuitHandler(std::function<void()> handler) {
    bindListener(require("btn_close"), std::move(handler));
}

// The warning's texts are the layout's own.
void StreakEndDialog::onLanguageChanged() {}
