#pragma once
#include <functional>
#include <string>
#include "data/ILocalized.h"
#include "ui/Popup.h"

// What the dialogs around a level share: the dark mask, one layout added as the root, the
// language listener, and a close that happens once. A second close (a double tap, the back
// key during the close, a timer firing late) is ignored, so close listeners run once and no
// button pays or grants twice.
class LevelDialog : public Popup, public ILocalized {
public:
    static const eng::Color4B MASK_COLOR;

    void close(eng::FiniteTimeAction* action = nullptr) override;
    bool isClosing() const { return _closing; }
    eng::Node* getRoot() const { return _root; }

protected:
    LevelDialog() = default;

    // Mask, back-key flag, the layout (an empty root when the file cannot be read, so the
    // dialog still opens), and the registration with the language manager.
    bool initDialog(const char* layout, bool backKeyCloses);
    // The child at `path` of the layout, logging one line naming the layout when it is absent.
    eng::Node* require(const std::string& path) const;
    // A listener button: click sound, press feedback, then the dialog closes and `listener`
    // runs. Ignored once the dialog is closing.
    void bindListener(eng::Node* button, std::function<void()> listener);
    // The usual button (click sound, press feedback) whose action is skipped once closing.
    void bindAction(eng::Node* button, std::function<void()> action);

    const char* _layout = "";
    eng::Node* _root = nullptr;

private:
    bool _closing = false;
};
