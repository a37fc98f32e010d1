#pragma once
#include <functional>
#include <string>
#include "core/LevelItem.h"
#include "gameplay/LevelDialog.h"

class Level;

// The pre-level dialog: the level's number, goal and earned stars, the three start items
// sold for coins (ticked when bought) and a fourth, free item for a reward video
// (placement 4). Whatever was bought and not played is refunded when it closes.
// Layout "new/Scene/LevelStartDlg.csb".
class LevelStartDialog : public LevelDialog {
public:
    static constexpr int ITEM_BUTTON_COUNT = 4;
    static constexpr int SOLD_ITEM_COUNT = 3;
    static constexpr int VIDEO_PLACEMENT = 4;
    static constexpr int COIN_SHOP_Z = 10;
    static const int ITEM_PRICES[SOLD_ITEM_COUNT];

    // The open dialog of this class, or null; the reward video of placement 4 lands here.
    static LevelStartDialog* _instance;

    static LevelStartDialog* create();
    bool init() override;
    ~LevelStartDialog() override;

    bool initWithLevel(Level* level);
    void setTitle(const std::string& text);
    void setOnPlayListener(std::function<void()> listener);
    // The host reports a finished video of placement 4.
    void onVideoRewardFreeBooster();

    void onLanguageChanged() override;
    void onClose() override;

protected:
    LevelStartDialog() = default;

private:
    void bindItem(int index);
    void onItemPressed(int index);
    void refundUnplayed();
    void unregisterVideoHandler();

    Level* _level = nullptr;
    eng::Node* _items[ITEM_BUTTON_COUNT] = {};
    eng::Node* _ticks[ITEM_BUTTON_COUNT] = {};
    bool _refundOnClose = true;
    bool _videoRegistered = false;
};
