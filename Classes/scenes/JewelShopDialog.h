#pragma once
#include <vector>
#include "data/ILocalized.h"
#include "ui/Popup.h"

// The jewel packs sold through the host's store (10/55/120/480 jewels for
// $0.99/$4.99/$9.99/$29.99). A buy asks the store and waits; the jewels arrive with the third
// flight. Layout "new/Scene/jewel_shop.csb", analytics "jewel_shop".
class JewelShopDialog : public Popup, public ILocalized {
public:
    // The open jewel shop, or null.
    static JewelShopDialog* _instance;

    static JewelShopDialog* create();
    bool init() override;
    ~JewelShopDialog() override;

    // "pack%d"/"btn_buy" of entry 0..3.
    void onClickBuy(int entry);
    // The store's answer: -1 failed or cancelled (nothing happens), else the entry bought.
    void onPayFinish(int entry);
    void onClose() override;
    void onLanguageChanged() override { applyTexts(); }

    // The layout's root node.
    eng::Node* getRoot() const { return _root; }

protected:
    JewelShopDialog() = default;

private:
    void applyTexts();
    void settleFlights();

    eng::Node* _root = nullptr;
    std::vector<int> _pending;  // grant ids still flying
};
