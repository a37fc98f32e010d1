#pragma once
#include "level/RewardItem.h"
#include "ui/Popup.h"

// The fox gift box's contents shown before a fox gift level; it grants nothing.
// Layout "new/Scene/FoxGiftBoxInsideDlg.csb"; the back key does not close it.
class FoxBoxShowInsideDlg : public Popup {
public:
    static constexpr int MAX_GIFTS = 5;

    // Constructed only; the caller initialises it with the initWith... call below.
    static FoxBoxShowInsideDlg* create();
    bool initWithRewards(int count, const RewardItem* items);

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    FoxBoxShowInsideDlg() = default;

private:
    eng::Node* _root = nullptr;
};
