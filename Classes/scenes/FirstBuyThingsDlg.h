#pragma once
#include "ui/Popup.h"

// The first-purchase offer, one store product sold in two stages: while "isfirstgift" holds,
// 10 jewels + 1 rocket + 5 lives; then the starter pack, 30 jewels + 1 rocket + two hours of
// unlimited lives, after which the offer is gone. Layout "new/Scene/FirstBuyThingsDlg.csb",
// analytics "first_buy".
class FirstBuyThingsDlg : public Popup {
public:
    static constexpr int UNLIMITED_SECONDS = 7200;

    static FirstBuyThingsDlg* _instance;

    static FirstBuyThingsDlg* create();
    bool init() override;
    ~FirstBuyThingsDlg() override;

    // "btn_buy": asks the store (the button is disabled until the answer).
    void onClickBuy();
    // The store's answer: < 0 enables the button again; else the stage's goods.
    void onPayFinish(int result);

    // Unlimited lives for `seconds` more, counted from the current end when lives are already
    // unlimited, else from now.
    static void grantUnlimitedLives(int seconds);

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    FirstBuyThingsDlg() = default;

private:
    void showStage();
    void payFirstStage();
    void paySecondStage();
    void flyStarterPack();

    eng::Node* _root = nullptr;
};
