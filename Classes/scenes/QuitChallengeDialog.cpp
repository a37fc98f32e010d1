#include "scenes/QuitChallengeDialog.h"
#include "engine/layout/LayoutLoader.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "ui/DialogKit.h"
#include "ui/ScaledLayer.h"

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
    if (!initWithMask(true, eng::Color4B(0, 0, 0, 120))) return false;
    _root = eng::LayoutLoader::createNode(kLayout);
    if (!_root) return false;
    pro::ScaledLayer::addRootChild(this, _root, 0);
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
