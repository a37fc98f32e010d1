// The bars and buttons of the level scene: which presses belong to them, the short notices
// that say why a press did nothing, and the booster tutorial's hand.
#include <algorithm>
#include <string>
#include "data/GameData.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/TutorialHand.h"

namespace {
constexpr float NOTICE_Y = 520.0f;
constexpr float NOTICE_FONT_SIZE = 30.0f;
constexpr float NOTICE_SECONDS = 1.6f;
constexpr float NOTICE_FADE_SECONDS = 0.4f;
constexpr int NOTICE_Z_ORDER = 9;
// The hero pig's skeleton has no size of its own: its press area is this far round its holder.
constexpr float HERO_PIG_REACH = 90.0f;
constexpr int TEACH_Z_ORDER = 10;  // the shade over the board
constexpr uint8_t TEACH_SHADE_OPACITY = 180;
constexpr uint8_t DIMMED_OPACITY = 100;

// The node's own rectangle in world coordinates; empty for a hidden node or one without a size.
bool worldRectContains(const eng::Node* node, const eng::Vec2& point) {
    if (!node) return false;
    for (const eng::Node* up = node; up; up = up->getParent()) {
        if (!up->isVisible()) return false;
    }
    eng::Size size = node->getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return false;
    eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
    eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    float left = std::min(a.x, b.x);
    float right = std::max(a.x, b.x);
    float bottom = std::min(a.y, b.y);
    float top = std::max(a.y, b.y);
    return point.x >= left && point.x <= right && point.y >= bottom && point.y <= top;
}
}  // namespace

bool GamePlayLayer::isOnControl(const eng::Vec2& worldPoint) const {
    if (worldRectContains(topBar, worldPoint) || worldRectContains(bottomBar, worldPoint)) return true;
    if (worldRectContains(btnSetting, worldPoint) || worldRectContains(switchButton, worldPoint)) return true;
    if (worldRectContains(heroPigButton, worldPoint)) return true;
    for (const BoosterButton& button : boosterButtons) {
        if (worldRectContains(button.getButton(), worldPoint)) return true;
    }
    if (heroPig && heroPigNode && heroPigNode->isVisible()) {
        eng::Vec2 pig = heroPigNode->convertToWorldSpaceAR(eng::Vec2::ZERO);
        if (pig.distance(worldPoint) <= HERO_PIG_REACH) return true;
    }
    return false;
}

void GamePlayLayer::createNoticeLabel() {
    lblNotice = eng::ui::Text::create("", "", NOTICE_FONT_SIZE);
    lblNotice->setTextColor(eng::Color4B(255, 255, 255, 255));
    lblNotice->enableOutline(eng::Color4B(129, 29, 22, 255), 3);
    lblNotice->setPosition(eng::Vec2(360.0f, NOTICE_Y));
    lblNotice->setVisible(false);
    addChild(lblNotice, NOTICE_Z_ORDER);
}

void GamePlayLayer::showNotice(const std::string& text) {
    if (!lblNotice) return;
    lblNotice->stopAllActions();
    lblNotice->setString(text);
    lblNotice->setOpacity(255);
    lblNotice->setVisible(true);
    lblNotice->runAction(eng::Sequence::create(eng::DelayTime::create(NOTICE_SECONDS),
                                               eng::FadeOut::create(NOTICE_FADE_SECONDS), eng::Hide::create()));
}

void GamePlayLayer::startBoosterTeach(int booster) {
    if (booster < 0 || booster >= BOOSTER_TYPE_COUNT) return;
    eng::Node* button = boosterButtons[booster].getButton();
    if (!button) return;
    // Pointing at a locked booster would hold the board for good: its press never ends the
    // tutorial. A player reaches these levels with the booster unlocked; a replay from the
    // simulator or a jump to the level may not.
    if (!GameData::getInstance()->getBoosterEnabled(static_cast<BoosterType>(booster))) return;
    teachBooster = booster;
    TutorialHand::attach(button);
    eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::LayerColor* shade = eng::LayerColor::create(eng::Color4B(0, 0, 0, TEACH_SHADE_OPACITY));
    shade->setName("backLayer");
    // Placed and scaled about its centre, so the shade covers the whole screen.
    shade->setIgnoreAnchorPointForPosition(false);
    shade->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    shade->setPosition(eng::Vec2(window.width / 2.0f, window.height / 2.0f));
    shade->setScale(4.0f);
    effectLayer->addChild(shade, TEACH_Z_ORDER);
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) {
        if (i != booster && boosterButtons[i].getButton()) boosterButtons[i].getButton()->setOpacity(DIMMED_OPACITY);
    }
    if (btnSetting) btnSetting->setOpacity(DIMMED_OPACITY);
}

void GamePlayLayer::endBoosterTeach() {
    for (BoosterButton& button : boosterButtons) {
        eng::Node* node = button.getButton();
        if (!node) continue;
        TutorialHand::detach(node);
        node->setOpacity(255);
    }
    if (eng::Node* shade = effectLayer->getChildByName("backLayer")) shade->removeFromParent();
    if (btnSetting) btnSetting->setOpacity(255);
}
