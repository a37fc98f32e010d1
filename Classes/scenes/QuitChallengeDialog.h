#pragma once
#include <functional>
#include "ui/Popup.h"

// Asks a player leaving a challenge level whether to go back to it or give it up.
// Layout "new/Scene/ChallengeQuitDlg.csb" with "lbl_title", "btn_return" and "btn_quit".
class QuitChallengeDialog : public Popup {
public:
    using Handler = std::function<void()>;

    static QuitChallengeDialog* create();
    bool init() override;

    // Each runs once its button has started the dialog's close; only the first press counts.
    void setOnReturnHandler(Handler handler) { _onReturn = std::move(handler); }
    void setOnQuitHandler(Handler handler) { _onQuit = std::move(handler); }

    eng::Node* getRoot() const { return _root; }

protected:
    QuitChallengeDialog() = default;

private:
    void bindChoice(eng::Node* button, Handler* handler);

    eng::Node* _root = nullptr;
    Handler _onReturn;
    Handler _onQuit;
    bool _chosen = false;
};
