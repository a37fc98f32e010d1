/*
 * Drives one level place on the map through nodes that the layout owns. setLevel chooses between
 * hidden, gift box and goal picture and stores the level in the button's tag, which getLevel and
 * the click handler read back. Goal pictures come from a cache shared by the buttons, while
 * refreshButton touches only the gift countdown and is cheap enough to repeat.
 */
#include "scenes/LevelButton.h"
#include <cstdio>
#include <string>
#include <unordered_map>
#include "core/LevelMode.h"
#include "data/GameData.h"
#include "engine/ui/Button.h"
#include "level/LevelManager.h"
#include "ui/DialogKit.h"
#include "ui/ScaledLayer.h"
#include "ui/Util.h"

namespace {

using eng::ui::Widget;

// Level number -> goal. Reading a level file for each button each time a segment is
// relabelled would parse the same files over and over while the player scrolls.
std::unordered_map<int, LevelMode>& modeCache() {
    static std::unordered_map<int, LevelMode> cache;
    return cache;
}

LevelMode levelMode(int level) {
    auto& cache = modeCache();
    const auto found = cache.find(level);
    if (found != cache.end()) return found->second;
    // Levels count from 1 here and from 0 in getLevel, hence the -1.
    const std::unique_ptr<Level> loaded = LevelManager::getInstance()->getLevel(level - 1);
    const LevelMode mode = loaded ? loaded->mode : LevelMode::None;
    // A level that did not load is remembered as None too, so its file is not tried again until
    // clearModeCache.
    cache.emplace(level, mode);
    return mode;
}

}  // namespace

LevelButton::LevelButton(eng::Node* holder, SelectHandler onSelect) : _holder(holder) {
    pro::ScaledLayer::adjustNodeScale(holder, pro::ScaledLayer::Fit);
    _button = DialogKit::findAs<eng::ui::Button>(holder, "btn");
    _label = DialogKit::find(holder, "label");
    for (int i = 0; i < 3; ++i) _stars[i] = DialogKit::find(holder, "star" + std::to_string(i + 1));
    _time = DialogKit::find(holder, "lbl_time");
    if (_button && onSelect) {
        _button->addClickEventListener([onSelect = std::move(onSelect)](eng::Ref* sender) { onSelect(sender); });
    }
}

void LevelButton::clearModeCache() { modeCache().clear(); }

bool LevelButton::isFoxGiftLevel(int level) {
    const GameData* data = GameData::getInstance();
    // With top level 20 in the gift period, 32 and 48 show a box and 16 does not. A box on the map
    // is not yet an open one: the scene shows the gifts only when the level equals the top level.
    return data->isFoxLevelGiftBoxDuration() && level % 16 == 0 && level >= data->getTopLevel();
}

// A tag of 0 or below means that no level has been set.
int LevelButton::getLevel() const { return _button && _button->getTag() > 0 ? _button->getTag() : 0; }

void LevelButton::setLevel(int level) {
    GameData* data = GameData::getInstance();
    const bool reached = level <= data->getTopLevel();
    DialogKit::setEnabled(_button, reached);
    const int stars = reached ? data->getLevelStar(level) : 0;
    // Two stars show "star1" and "star2"; a level not yet reached shows none.
    for (int i = 0; i < 3; ++i) DialogKit::setShown(_stars[i], reached && stars > i);

    if (level < 1 || level > LevelManager::getInstance()->levelCount) {
        DialogKit::setShown(_holder, false);
        // Returns before the tag is written, so getLevel keeps the last level that was in range.
        return;
    }
    DialogKit::setShown(_holder, true);
    if (_button) _button->setTag(level);

    if (isFoxGiftLevel(level)) {
        // The same picture serves every button state, so a gift level that is still locked shows
        // its box as well.
        if (_button) _button->loadTextures(GIFT_BOX_IMAGE, GIFT_BOX_IMAGE, GIFT_BOX_IMAGE, Widget::TextureResType::PLIST);
        showGiftTime();
    } else {
        const std::string image = DialogKit::format("new/images/%s.png", getLevelModeIcon(levelMode(level)));
        // The third picture is the disabled one, which a level not yet reached shows.
        if (_button) _button->loadTextures(image, image, LOCKED_IMAGE);
        DialogKit::setShown(_time, false);
    }
    DialogKit::setText(_label, DialogKit::format("%d", level));
}

void LevelButton::refreshButton() {
    const int level = getLevel();
    if (level > 0 && isFoxGiftLevel(level)) showGiftTime();
}

void LevelButton::showGiftTime() {
    DialogKit::setShown(_time, true);
    const auto seconds = static_cast<int>(GameData::getInstance()->getFoxLevelGiftBoxTime());
    DialogKit::setText(_time, Util::getTimeDayString(seconds));
}
