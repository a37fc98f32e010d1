#include "gameplay/BoosterButton.h"
#include <string>
#include "cache/SoundManager.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayLayer.h"

namespace {
constexpr int CLICK_SOUND = 38;

void setVisible(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
}  // namespace

bool BoosterButton::init(BoosterType type, eng::Node* button, GamePlayLayer* layer) {
    _type = type;
    _layer = layer;
    _button = button;
    if (!button) return false;
    _locked = button->getChildByName("img_locked");
    _image = button->getChildByName("img_booster");
    _count = button->getChildByName<eng::ui::Text>("lbl_count");
    _plus = button->getChildByName("btn_plus");
    if (auto* widget = dynamic_cast<eng::ui::Button*>(button)) {
        widget->addClickEventListener([this](eng::Ref*) { onPressed(); });
    }
    refresh();
    GameData::getInstance()->setBoosterListener(type, [this] { refresh(); });
    return true;
}

void BoosterButton::refresh() {
    GameData* data = GameData::getInstance();
    if (!data->getBoosterEnabled(_type)) {
        setVisible(_locked, true);
        setVisible(_image, false);
        setVisible(_count, false);
        setVisible(_plus, false);
        return;
    }
    _shownCount = data->getBoosterCount(_type);
    setVisible(_locked, false);
    setVisible(_image, true);
    setVisible(_count, _shownCount > 0);
    setVisible(_plus, _shownCount <= 0);
    if (_count && _shownCount > 0) _count->setString(std::to_string(_shownCount));
}

void BoosterButton::onPressed() {
    int index = static_cast<int>(_type);
    if (!_layer || _layer->friendThrowing) return;
    if (_layer->teachBooster != -1 && _layer->teachBooster != index) return;
    GameData* data = GameData::getInstance();
    // The rocket tutorial lasts until the rocket is fired.
    if (!(index == 0 && data->getBoosterCount(_type) != 0)) _layer->teachBooster = -1;
    if (!data->getBoosterEnabled(_type)) return;
    if (_layer->canUseBooster(_type)) {
        SoundManager::getInstance()->playEffectSound(CLICK_SOUND);
        if (data->getBoosterCount(_type) < 1) {
            // The purchase dialogs of the shop are not part of the level scene yet.
            eng::log("BoosterButton: no stock of booster %d", index);
            return;
        }
        _layer->prepareBooster(_type);
        data->decBoosterCount(_type);
        return;
    }
    if (_type == BoosterType::Missile && _layer->preparedBooster == 0 && _layer->teachBooster != 0) {
        _layer->cancelBooster(_type);
        data->plusBoosterCount(_type, 1, true);
    }
}
