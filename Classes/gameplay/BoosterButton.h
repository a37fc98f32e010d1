#pragma once
#include "core/BoosterType.h"
#include "data/ILocalized.h"

namespace eng {
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
class Node;
}
class GamePlayLayer;

// One booster button of the bottom bar ("btn_booster1".."btn_booster3"): shows the booster's
// lock and stock and starts its use. A plain member of the gameplay layer.
class BoosterButton : public ILocalized {
public:
    // Binds the button's children, shows the state and follows GameData's stock changes.
    bool init(BoosterType type, eng::Node* button, GamePlayLayer* layer);
    void refresh();
    // The unlock level's text follows the language.
    void onLanguageChanged() override { refresh(); }
    // The button was pressed.
    void onPressed();
    // "btn_plus" was pressed: the booster's purchase dialog.
    void onPlusPressed();
    // Drops GameData's stock listener while it is still this button's (a newer level scene may
    // have installed its own); the layer calls it before it goes. A rocket still armed then
    // was never fired: its stock is given back.
    void onDestroy();
    // The top level that unlocks this booster.
    int getUnlockLevel() const;

    BoosterType getType() const { return _type; }
    eng::Node* getButton() const { return _button; }
    int getShownCount() const { return _shownCount; }
    // "lbl_unlock": the level that unlocks the booster, shown on the locked button.
    eng::ui::Text* getUnlockLabel() const { return _unlock; }

private:
    void createUnlockLabel();

    BoosterType _type = BoosterType::Missile;
    GamePlayLayer* _layer = nullptr;
    eng::Node* _button = nullptr;
    eng::Node* _locked = nullptr;
    eng::Node* _image = nullptr;
    eng::ui::Text* _count = nullptr;
    eng::Node* _plus = nullptr;
    eng::ui::Text* _unlock = nullptr;
    int _shownCount = 0;
    bool _listening = false;
};
