/*
 * Gives level dialogs their common opening and closing. initDialog sets the mask, layout and
 * language registration, and must run before require, which searches the root it creates. Buttons
 * bound here check the closing flag that close sets, so none of them acts after the first close.
 */
#include "gameplay/LevelDialog.h"
#include "data/Localization.h"
#include "engine/layout/LayoutLoader.h"
#include "ui/DialogKit.h"
#include "ui/ScaledLayer.h"

const eng::Color4B LevelDialog::MASK_COLOR(0, 0, 0, 120);

bool LevelDialog::initDialog(const char* layout, bool backKeyCloses) {
    if (!initWithMask(true, MASK_COLOR)) return false;
    setBackKeyEnabled(backKeyCloses);
    // Kept as a bare pointer for the messages of require, so the text must outlive the dialog. A
    // constant string does.
    _layout = layout;
    // The loader has logged why; an empty dialog still lets the player go on.
    _root = eng::LayoutLoader::createNode(layout);
    if (!_root) _root = eng::Node::create();
    pro::ScaledLayer::addRootChild(this, _root, 0);
    Localization::getInstance()->registerLocalized(this);
    return true;
}

void LevelDialog::close(eng::FiniteTimeAction* action) {
    if (_closing) return;
    _closing = true;
    Popup::close(action);
}

eng::Node* LevelDialog::require(const std::string& path) const { return DialogKit::require(_root, path, _layout); }

void LevelDialog::bindListener(eng::Node* button, std::function<void()> listener) {
    bindAction(button, [this, listener = std::move(listener)] {
        // The dialog is already marked as closing when the listener runs, so a close from inside
        // the listener does nothing.
        close();
        if (listener) listener();
    });
}

void LevelDialog::bindAction(eng::Node* button, std::function<void()> action) {
    DialogKit::bindButton(button, [this, action = std::move(action)] {
        if (!_closing && action) action();
    });
}
