#pragma once
#include "ui/Popup.h"

// The piggy bank: fills by 5 jewels per won level up to 55 and, once full, sells them through
// the host's store ($2.99). Layout "new/Scene/PiggyBankDlg.csb", analytics "piggy_bank".
class PiggyBankDlg : public Popup {
public:
    static PiggyBankDlg* _instance;

    static PiggyBankDlg* create();
    bool init() override;
    ~PiggyBankDlg() override;

    // "full"/"btn_buy".
    void onClickBuy();
    // The store's answer: negative does nothing, else the jewels are added and the bank emptied.
    void onBuyFinish(int result);
    // The labels, the bar and "full"/"not_full" from the stored count.
    void refreshState();

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    PiggyBankDlg() = default;

private:
    void refreshJewels();

    eng::Node* _root = nullptr;
};
