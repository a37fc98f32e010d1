#pragma once
#include "core/BoosterType.h"
#include "scenes/JewelPricedShop.h"

// One booster for jewels, in packs of 6, 3 and 1; paid at the click. A locked booster takes
// the jewels and adds nothing (the player data refuses the boosters).
class BoosterShopDialog : public JewelPricedShop {
public:
    struct Setup {
        BoosterType type;
        const char* layout;
        const char* dialogName;   // analytics
        const char* animation;    // looped in "zhidaojiemian" under "spine"
        const char* titleKey;
        const char* explainKey;
        JewelPack packs[PACK_COUNT];
    };

    BoosterType getBoosterType() const { return _setup->type; }

protected:
    BoosterShopDialog() = default;
    bool initBoosterShop(const Setup& setup);
    void buy(int pack) override;
    void applyTexts() override;

private:
    const Setup* _setup = nullptr;
};
