/*
 * Shows the quest slots and carries out what the player does with them. The tasks live in
 * AchievementManager and the end of each slot's wait in GameData; the dialog itself keeps only
 * nodes and the countdown flags. So each action reads the stored state again, returns if it no
 * longer fits, changes it through replaceTask() and redraws with refresh(). A timer moves the
 * countdowns, and watched videos come back through handlers held by BridgeRegistry, which have to
 * be removed before the dialog goes.
 */
#include "scenes/QuestsDialog.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include "cache/SoundManager.h"
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "platform/BridgeRegistry.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/GetRewardDialog.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/LevelSelectScene.h"
#include "ui/Util.h"

namespace {

constexpr const char* kLayout = "new/Scene/QuestDlg.csb";
constexpr const char* kTimeKey = "quest_time";
constexpr int kTimeOutline = 2;

// Passes null through, so lookups can be nested without a check at each level; the helpers below
// accept the null that results.
eng::Node* child(eng::Node* parent, const char* name) { return parent ? parent->getChildByName(name) : nullptr; }

// Null both for a missing node and for one of another type, so callers test the result once.
template <typename T>
T* childAs(eng::Node* parent, const char* name) {
    return dynamic_cast<T*>(child(parent, name));
}

void setShown(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(node)) label->setString(text);
}

// 16 bytes are enough for the longest 32-bit value, "-2147483648", with its terminator.
std::string number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Does nothing for a node that is missing or isn't a widget, so a layout without some button still
// opens.
void onClick(eng::Node* node, std::function<void()> action) {
    if (auto* button = dynamic_cast<eng::ui::Widget*>(node)) {
        button->addClickEventListener([action = std::move(action)](eng::Ref*) { action(); });
    }
}

}  // namespace

QuestsDialog* QuestsDialog::create() {
    auto* dialog = new QuestsDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool QuestsDialog::init() {
    _root = initWithLayout(kLayout, true);
    if (!_root) return false;

    eng::Node* closeButton = child(_root, "btn_close");
    onClick(closeButton, [this, closeButton] {
        SoundManager::getInstance()->playEffectSound(SoundManager::Click);
        Util::doButtonClick(closeButton, [this] { close(); });
    });
    for (int slot = 0; slot < AchievementManager::SLOT_COUNT; ++slot) {
        _slots[slot] = child(_root, ("quest" + number(slot + 1)).c_str());
        bindSlotButtons(slot);
        // The handler holds a bare `this`, which is why both onClose() and the destructor
        // unregister it.
        BridgeRegistry::registerRewardHandler(BridgeRegistry::PLACEMENT_QUEST_FIRST + slot,
                                              [this, slot](int) { onVideoRefresh(slot); });
    }
    refresh();
    schedule([this](float) { updateTime(); }, 1.0f, kTimeKey);
    // The timer first fires after a second; this call sets the countdown flags at once.
    updateTime();
    FirebaseAnalyticsHelper::setCurrentDialog("quest_dlg");
    return true;
}

// Covers a dialog destroyed without onClose(), such as one whose init() failed in create().
QuestsDialog::~QuestsDialog() { unregisterVideoHandlers(); }

void QuestsDialog::onClose() {
    // A video finishing after the dialog has gone must find no handler.
    unregisterVideoHandlers();
    Popup::onClose();
}

void QuestsDialog::unregisterVideoHandlers() {
    for (int slot = 0; slot < AchievementManager::SLOT_COUNT; ++slot) {
        BridgeRegistry::unregisterRewardHandler(BridgeRegistry::PLACEMENT_QUEST_FIRST + slot);
    }
}

void QuestsDialog::bindSlotButtons(int slot) {
    eng::Node* node = _slots[slot];
    onClick(child(child(node, "done"), "btn_ok"), [this, slot] { onCollect(slot); });
    onClick(child(node, "btn_refresh"), [this, slot] { onRefreshQuest(slot); });
    onClick(child(child(node, "wait"), "btn_movie"), [this, slot] { onWatchVideo(slot); });
    onClick(child(child(node, "wait"), "btn_getnow"), [this, slot] { onGetNow(slot); });
}

eng::Node* QuestsDialog::getSlotNode(int slot) const {
    return slot >= 0 && slot < AchievementManager::SLOT_COUNT ? _slots[slot] : nullptr;
}

// Time until the slot's stored end, zero or negative once it has passed. Not a plain getter: after
// a clock change it stores a new end time, even when called just for drawing.
GameClock::Seconds QuestsDialog::remainingWait(int slot) {
    GameData* data = GameData::getInstance();
    const GameClock::Seconds left = data->getQuestDelayTime(slot) - GameClock::now();
    if (left <= GameData::QUEST_DELAY) return left;
    // Longer than any wait can be: the clock was set back. The slot waits one full period from
    // now instead of the time the clock was moved by.
    data->setQuestDelayTime(slot, false);
    return GameData::QUEST_DELAY;
}

void QuestsDialog::refresh() {
    for (int slot = 0; slot < AchievementManager::SLOT_COUNT; ++slot) refreshSlot(slot);
}

// Exactly one of "done", "ongoing" and "wait" is shown. A finished quest wins over a running wait,
// so its gift can be collected at any time; a slot without a task is hidden whole.
void QuestsDialog::refreshSlot(int slot) {
    eng::Node* node = _slots[slot];
    const AchievementTask* task = AchievementManager::getInstance()->getTask(slot);
    if (!node) return;
    node->setVisible(task != nullptr);
    if (!task) return;
    showTask(node, *task);

    const bool done = task->isDone();
    const bool waiting = !done && remainingWait(slot) >= 1;
    eng::Node* wait = child(node, "wait");
    setShown(child(node, "done"), done);
    setShown(child(node, "assit"), !waiting);
    setShown(child(node, "ongoing"), !done && !waiting);
    setShown(wait, waiting);
    // Refreshing is offered for an ongoing quest only: a finished one would lose its gift.
    setShown(child(node, "btn_refresh"), !done && !waiting);
    if (!waiting) return;

    // Availability is read only here. The timer rewrites just the label, so the button keeps this
    // state until the next refresh.
    const bool video = VumoBridge::hasRewardVideoAds();
    if (auto* movie = childAs<eng::ui::Widget>(wait, "btn_movie")) {
        movie->setEnabled(video);
        setShown(child(movie, "img_movie"), video);
    }
    if (auto* time = childAs<eng::ui::Text>(wait, "lbl_time")) {
        // Keeps the outline colour set in the layout and changes only its width.
        time->enableOutline(time->getVirtualRenderer()->getOutlineColor(), kTimeOutline);
        time->setString(Util::getTimeString(static_cast<int>(remainingWait(slot))));
    }
}

void QuestsDialog::showTask(eng::Node* slotNode, const AchievementTask& task) {
    eng::Node* assit = child(slotNode, "assit");
    setText(child(assit, "lbl_target"), task.getString());
    eng::Node* reward = child(assit, "reward");
    if (auto* gift = childAs<eng::ui::ImageView>(reward, "gift_bg")) gift->loadTexture(AchievementTask::getGiftImagePath(task.giftKind));
    setText(child(reward, "lbl_count"), number(task.giftCount));
    setText(child(assit, "lbl_count"), number(task.progress) + "/" + number(task.target));
    if (auto* icon = childAs<eng::ui::ImageView>(assit, "img_target")) {
        icon->loadTexture(task.getIconPath());
        const eng::Size size = icon->getContentSize();
        // Each axis is scaled on its own to fill a 40 by 40 square: an 80 by 50 picture gets 0.5
        // and 0.8. An empty size is skipped, as it would divide by zero.
        if (size.width > 0 && size.height > 0) icon->setScale(ICON_SIZE / size.width, ICON_SIZE / size.height);
    }
    if (auto* bar = childAs<eng::ui::LoadingBar>(child(child(slotNode, "ongoing"), "pronode"), "pro_bar")) {
        // Worked out in floats, so that partial progress isn't cut to zero: 3 of 12 gives 25.
        bar->setPercent(static_cast<float>(task.progress) * 100.0f / static_cast<float>(task.target));
    }
}

// The flag remembers that a countdown was seen running, so its end causes one full refresh instead
// of one every second. Finished quests are passed over, since they show no countdown.
void QuestsDialog::updateTime() {
    for (int slot = 0; slot < AchievementManager::SLOT_COUNT; ++slot) {
        const AchievementTask* task = AchievementManager::getInstance()->getTask(slot);
        if (!task || task->isDone()) continue;
        const GameClock::Seconds left = remainingWait(slot);
        if (left > 0) {
            setText(child(child(_slots[slot], "wait"), "lbl_time"), Util::getTimeString(static_cast<int>(left)));
            _counting[slot] = true;
        } else if (_counting[slot]) {
            _counting[slot] = false;
            refresh();
        }
    }
}

// Deals the slot a new task and sets its wait. `free` is true when the wait was skipped by video
// or jewels, or when the collected quest is an immediate one.
void QuestsDialog::replaceTask(int slot, bool free) {
    AchievementManager::getInstance()->resetTask(slot, AchievementManager::getDialogDifficulty());
    GameData::getInstance()->setQuestDelayTime(slot, free);
}

void QuestsDialog::onCollect(int slot) {
    const AchievementTask* task = AchievementManager::getInstance()->getTask(slot);
    // A second press, or one that arrives after the slot changed, finds no finished quest.
    if (!task || !task->isDone()) return;
    // A copy, because replaceTask() resets the slot this pointer came from, while the notice and
    // the payment still need the old gift.
    const AchievementTask collected = *task;
    // The new quest is stored before the gift is paid, so a crash in between can lose a gift
    // but never pay it twice after a restart.
    replaceTask(slot, collected.isImmediateQuest());
    showGiftNotice(collected);
    grantGift(collected);
    refresh();
}

// Only the display: when there is no parent or the notice can't be built, onCollect() still pays
// the gift.
void QuestsDialog::showGiftNotice(const AchievementTask& task) {
    eng::Node* parent = getParent();
    if (!parent) return;
    GetRewardDialog* notice = GetRewardDialog::create();
    if (!notice->initWithCount(task.giftCount, true)) return;
    notice->setImgIcon(AchievementTask::getGiftImagePath(task.giftKind));
    notice->show(parent, POPUP_Z_ORDER);
}

// Opened on the parent rather than inside this dialog, so the shop isn't a child that goes away
// with it.
void QuestsDialog::openJewelShop() {
    eng::Node* parent = getParent();
    if (!parent) return;
    if (JewelShopDialog* shop = JewelShopDialog::create()) shop->show(parent, POPUP_Z_ORDER);
}

// Every kind without a case of its own is cast to a BoosterType, so a new kind that isn't a
// booster needs a case before the default.
void QuestsDialog::grantGift(const AchievementTask& task) {
    GameData* data = GameData::getInstance();
    switch (task.giftKind) {
        case AchievementTask::GIFT_COINS:
            data->plusCoin(task.giftCount);
            break;
        case AchievementTask::GIFT_LIVES:
            data->plusEnergy(task.giftCount);
            // The map may not exist; when it does, it is refreshed after the lives are added.
            if (LevelSelectScene::_instance) LevelSelectScene::_instance->refresh(false);
            break;
        default:
            data->plusBoosterCount(static_cast<BoosterType>(task.giftKind), task.giftCount, true);
            break;
    }
}

void QuestsDialog::onRefreshQuest(int slot) {
    const AchievementTask* task = AchievementManager::getInstance()->getTask(slot);
    // Checked again at the press, because the quest may have been finished or replaced since the
    // button was drawn.
    if (!task || task->isDone() || remainingWait(slot) >= 1) return;
    replaceTask(slot, false);
    refresh();
    // Hidden explicitly, whichever state refresh() has just chosen for the slot.
    setShown(child(_slots[slot], "btn_refresh"), false);
}

// Only asks for the video; the slot stays as it is until the host's report reaches
// onVideoRefresh().
void QuestsDialog::onWatchVideo(int slot) {
    if (remainingWait(slot) < 1) return;
    VumoBridge::showRewardVideoAds(BridgeRegistry::PLACEMENT_QUEST_FIRST + slot);
}

void QuestsDialog::onVideoRefresh(int slot) {
    // Only a slot that still waits is skipped: a late second report changes nothing.
    if (remainingWait(slot) < 1) return;
    replaceTask(slot, true);
    refresh();
}

void QuestsDialog::onGetNow(int slot) {
    if (remainingWait(slot) < 1) return;
    GameData* data = GameData::getInstance();
    // With 1 jewel the shop opens and nothing is charged or replaced; with exactly 2 the skip goes
    // through and leaves 0.
    if (data->getJewel() < JEWELS_TO_SKIP) {
        openJewelShop();
        return;
    }
    // Charged as a negative addition; the check above keeps the balance from dropping below zero.
    data->plusJewel(-JEWELS_TO_SKIP);
    replaceTask(slot, true);
    refresh();
}
