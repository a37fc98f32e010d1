#include "scenes/QuitChallengeDialog.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/ChallengeQuitDlg.csb";
}

QuitChallengeDialog* QuitChallengeDialog::create() {
    auto* dialog = new QuitChallengeDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool QuitChallengeDialog::init() {
    _root = initWithLayout(kLayout, false);
    if (!_root) return false;
    DialogKit::setTitleOutline(DialogKit::require(_root, "lbl_title", kLayout));
    bindChoice(DialogKit::require(_root, "btn_return", kLayout), &_onReturn);
    bindChoice(DialogKit::require(_root, "btn_quit", kLayout), &_onQuit);
    FirebaseAnalyticsHelper::setCurrentDialog("challenge_quit");
    return true;
}

void QuitChallengeDialog::bindChoice(eng::Node* button, Handler* handler) {
    DialogKit::bindButton(button, [this, handler] {
        // One choice per dialog: a second press during the close would run a handler twice
        // (the quit handler pops the level scene, twice would pop the map too).
        if (_chosen) return;
        _chosen = true;
        close();
        if (*handler) (*handler)();
    });
}
