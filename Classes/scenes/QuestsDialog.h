#pragma once
#include "core/GameClock.h"
#include "data/AchievementManager.h"
#include "ui/Popup.h"

// The quest list: the three quests with their progress and gift, a collect button for a
// finished quest, a refresh for an ongoing one, and for a slot that waits to refill its
// countdown with two ways to skip it (a reward video, placement 64 + slot, or 2 jewels).
// Layout "new/Scene/QuestDlg.csb"; each slot is the node "quest1".."quest3".
class QuestsDialog : public Popup {
public:
    static constexpr int JEWELS_TO_SKIP = 2;
    static constexpr int ICON_SIZE = 40;
    // The gift notice and the jewel shop open on the dialog's parent at this z-order.
    static constexpr int POPUP_Z_ORDER = 10;

    static QuestsDialog* create();
    bool init() override;
    ~QuestsDialog() override;

    // Shows every slot in its state: done, waiting or ongoing.
    void refresh();
    // Once a second: the waiting slots' countdowns; a slot whose wait ran out is shown anew.
    void updateTime();

    // The slot buttons.
    void onCollect(int slot);
    void onRefreshQuest(int slot);
    void onWatchVideo(int slot);
    void onGetNow(int slot);
    // The host reports the slot's reward video as watched.
    void onVideoRefresh(int slot);

    // The node "quest%d" of a slot (0..2), or null.
    eng::Node* getSlotNode(int slot) const;
    void onClose() override;

protected:
    QuestsDialog() = default;

private:
    void bindSlotButtons(int slot);
    void refreshSlot(int slot);
    void showTask(eng::Node* slotNode, const AchievementTask& task);
    GameClock::Seconds remainingWait(int slot);
    void replaceTask(int slot, bool free);
    void grantGift(const AchievementTask& task);
    void showGiftNotice(const AchievementTask& task);
    void openJewelShop();
    void unregisterVideoHandlers();

    eng::Node* _root = nullptr;
    eng::Node* _slots[AchievementManager::SLOT_COUNT] = {};
    bool _counting[AchievementManager::SLOT_COUNT] = {};
};
