#pragma once
#include "level/RewardItem.h"
#include "ui/Popup.h"

// The fox gift box opened after a won fox gift level: up to five entries, claimed together.
// Layout "new/Scene/OpenRewardDlg.csb"; the back key does not close it.
class OpenRewardDialog : public Popup {
public:
    static constexpr int MAX_GIFTS = 5;

    // Constructed only; the caller initialises it with the initWith... call below.
    static OpenRewardDialog* create();
    // `count` entries of `items` (clamped to 0..5).
    bool initWithRewards(int count, const RewardItem* items);

    // "btn_claim": every entry granted in order, then the dialog closes. A second press
    // grants nothing.
    void onClaim();
    // Grants one entry: kinds 0..2 boosters, 3 coins, 4 minutes of unlimited lives.
    static void grant(const RewardItem& item);
    // The picture of a reward kind ("" for an unknown kind).
    static const char* imageForKind(int kind);

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    OpenRewardDialog() = default;

private:
    eng::Node* _root = nullptr;
    RewardItem _items[MAX_GIFTS];
    int _count = 0;
    bool _claimed = false;
};
