/*
 * Shows one booster's lock, stock and plus sign and turns presses into arming, cancelling or
 * buying it. init binds the layout's children and hooks up the language and stock listeners; both
 * lead to refresh, which redraws the state from GameData. onPressed decides by state kept in the
 * gameplay layer, such as preparedBooster and teachBooster. onDestroy has to run before the button
 * goes, because the stock callback holds a raw pointer to it.
 */
#include "gameplay/BoosterButton.h"
#include <string>
#include "cache/SoundManager.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayLayer.h"
#include "scenes/PurchaseColorPickerDialog.h"
#include "scenes/PurchaseMagicCandyDialog.h"
#include "scenes/PurchaseRocketDialog.h"
#include "ui/DialogKit.h"
#include "ui/Util.h"

namespace {
constexpr int CLICK_SOUND = 38;
constexpr const char* LAYOUT_FILE = "new/Scene/GameScene.csb";
// Top levels that unlock the rocket, the rainbow ball and the brush.
constexpr int UNLOCK_LEVELS[BOOSTER_TYPE_COUNT] = {6, 15, 30};
constexpr float UNLOCK_FONT_SIZE = 20.0f;
constexpr float UNLOCK_LABEL_Y = 14.0f;
constexpr int UNLOCK_Z_ORDER = 5;

// The text of `key` with one number; the English pattern when the table lacks the key.
std::string localizedOr(const char* key, const char* english, int value) {
    std::string text = DialogKit::localizedFormat(key, value);
    return text.empty() ? DialogKit::format(english, value) : text;
}

void setVisible(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

Popup* createPurchaseDialog(BoosterType type) {
    switch (type) {
        case BoosterType::Missile: return PurchaseRocketDialog::create();
        case BoosterType::RainbowBall: return PurchaseMagicCandyDialog::create();
        case BoosterType::PickColor: return PurchaseColorPickerDialog::create();
    }
    return nullptr;
}
}  // namespace

bool BoosterButton::init(BoosterType type, eng::Node* button, GamePlayLayer* layer) {
    _type = type;
    _button = button;
    if (!button) {
        // Without its button the booster cannot be pressed: the button stays inert.
        eng::log("%s: no node btn_booster%d", LAYOUT_FILE, static_cast<int>(type) + 1);
        return false;
    }
    // Set only after the null check, so an unbound button keeps a null layer and onPressed returns
    // at once.
    _layer = layer;
    // A missing child is logged as "new/Scene/GameScene.csb btn_booster2: no node lbl_count".
    const std::string where = std::string(LAYOUT_FILE) + " " + button->getName();
    _locked = DialogKit::require(button, "img_locked", where.c_str());
    _image = DialogKit::require(button, "img_booster", where.c_str());
    // Null when the child is missing or is not a Text; refresh then skips the number.
    _count = dynamic_cast<eng::ui::Text*>(DialogKit::require(button, "lbl_count", where.c_str()));
    _plus = DialogKit::require(button, "btn_plus", where.c_str());
    // Must come before the first refresh, which writes the unlock text into this label.
    createUnlockLabel();
    if (auto* widget = dynamic_cast<eng::ui::Button*>(button)) {
        widget->addClickEventListener([this](eng::Ref*) { onPressed(); });
    }
    if (auto* plus = dynamic_cast<eng::ui::Button*>(_plus)) {
        plus->addClickEventListener([this, plus](eng::Ref*) { Util::doButtonClick(plus, [this] { onPlusPressed(); }); });
    }
    refresh();
    Localization::getInstance()->registerLocalized(this);
    GameData::getInstance()->setBoosterListener(type, [this] { refresh(); });
    // Tells onDestroy that there is something to undo. It is cleared there, so a second call
    // cannot give the rocket back twice.
    _listening = true;
    return true;
}

void BoosterButton::createUnlockLabel() {
    _unlock = eng::ui::Text::create("", "", UNLOCK_FONT_SIZE);
    _unlock->setName("lbl_unlock");
    _unlock->setTextColor(eng::Color4B(255, 255, 255, 255));
    _unlock->enableOutline(eng::Color4B(90, 40, 0, 255), 2);
    // The position is in the button's own space: a button 100 wide puts the label at x 50.
    _unlock->setPosition(eng::Vec2(_button->getContentSize().width / 2.0f, UNLOCK_LABEL_Y));
    _button->addChild(_unlock, UNLOCK_Z_ORDER);
}

void BoosterButton::onDestroy() {
    if (!_listening) return;
    _listening = false;
    // The stock was spent when the rocket was armed; a level left before it was fired (quit,
    // restart, lost) must not take it.
    bool armed = _type == BoosterType::Missile && _layer && _layer->preparedBooster == static_cast<int>(_type);
    // The refund comes before the check for a newer scene, since the stock has to return even when
    // the listener is no longer this button's.
    if (armed) {
        eng::log("BoosterButton: the armed rocket was not fired; it goes back to the stock");
        GameData::getInstance()->plusBoosterCount(_type, 1, true);
    }
    // A restart builds the next level scene before this one is freed: its buttons listen now.
    if (GamePlayLayer::_instance != _layer) return;
    // Reached only while this layer is still the current one. Without it, a later stock change
    // would call refresh on a destroyed button.
    GameData::getInstance()->setBoosterListener(_type, nullptr);
}

// The enum value is the index, so the table has to follow the order of BoosterType: the rocket, 0,
// gives level 6.
int BoosterButton::getUnlockLevel() const { return UNLOCK_LEVELS[static_cast<int>(_type)]; }

void BoosterButton::refresh() {
    GameData* data = GameData::getInstance();
    // The locked state leaves _shownCount as it was, so getShownCount gives the last count shown
    // while unlocked, or 0.
    if (!data->getBoosterEnabled(_type)) {
        setVisible(_locked, true);
        setVisible(_image, false);
        setVisible(_count, false);
        setVisible(_plus, false);
        setVisible(_unlock, true);
        DialogKit::setText(_unlock, localizedOr("lobby_levelpopup_title", "Level %d", getUnlockLevel()));
        return;
    }
    setVisible(_unlock, false);
    _shownCount = data->getBoosterCount(_type);
    setVisible(_locked, false);
    setVisible(_image, true);
    // Number and plus sign exclude each other: a stock of 3 shows "3", a stock of 0 shows the plus
    // sign.
    setVisible(_count, _shownCount > 0);
    setVisible(_plus, _shownCount <= 0);
    if (_count && _shownCount > 0) _count->setString(std::to_string(_shownCount));
}

void BoosterButton::onPlusPressed() {
    GamePlayLayer* layer = GamePlayLayer::_instance;
    Popup* shop = createPurchaseDialog(_type);
    if (layer && shop) shop->show(layer, GamePlayLayer::POPUP_Z_ORDER);
}

void BoosterButton::onPressed() {
    int index = static_cast<int>(_type);
    if (!_layer || _layer->friendThrowing) return;
    // While a booster is being taught, only its own button reacts; -1 means that none is.
    if (_layer->teachBooster != -1 && _layer->teachBooster != index) return;
    GameData* data = GameData::getInstance();
    // Runs before the lock and stock checks, so pressing a locked button ends the lesson display
    // as well.
    _layer->endBoosterTeach();
    // The rocket tutorial lasts until the rocket is fired.
    if (!(index == 0 && data->getBoosterCount(_type) != 0)) _layer->teachBooster = -1;
    if (!data->getBoosterEnabled(_type)) {
        _layer->showNotice(localizedOr("ingame_booster_locked", "Unlocks at level %d", getUnlockLevel()));
        return;
    }
    if (_layer->canUseBooster(_type)) {
        SoundManager::getInstance()->playEffectSound(CLICK_SOUND);
        // An empty stock leads to the purchase dialog, and nothing is armed.
        if (data->getBoosterCount(_type) < 1) {
            onPlusPressed();
            return;
        }
        _layer->prepareBooster(_type);
        // A brush whose colour choice could not open was not used.
        if (_type == BoosterType::PickColor && _layer->preparedBooster != static_cast<int>(_type)) return;
        // Taken only after prepareBooster, so that a brush whose dialog failed to open costs
        // nothing.
        data->decBoosterCount(_type);
        return;
    }
    // Reached when canUseBooster refuses. Pressing an armed rocket again takes it off and returns
    // its stock: 3 becomes 2 when armed and 3 again here. While teachBooster is still 0 the rocket
    // stays armed, so the tutorial cannot be undone halfway.
    if (_type == BoosterType::Missile && _layer->preparedBooster == 0 && _layer->teachBooster != 0) {
        _layer->cancelBooster(_type);
        data->plusBoosterCount(_type, 1, true);
    }
}
