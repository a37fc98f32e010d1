#pragma once
#include <vector>
#include "scenes/JewelPricedShop.h"

class LevelSelectScene;

// Lives for jewels: 5 for 8, 10 for 14, 15 for 25, and one life for a reward video
// (placement 8). The jewels are taken at the click; the lives arrive with the third flight.
// Layout "new/Scene/life_shop.csb", analytics "life_shop".
class LifeShopDialog : public JewelPricedShop {
public:
    static const JewelPack PACKS[PACK_COUNT];
    static constexpr int VIDEO_LIVES = 1;

    // The open lives shop, or null.
    static LifeShopDialog* _instance;

    // Constructed only; the caller initialises it with the initWith... call below.
    static LifeShopDialog* create();
    // `map` may be null (the level flow opens the shop without one).
    bool initWithScene(LevelSelectScene* map);
    ~LifeShopDialog() override;

    // The host reports the lives video as watched.
    void onVideoRewardLife();

    // Kept for the map's countdown hooks; they do nothing here.
    void updateEnergyTime() {}
    void refreshEnergyTime() {}
    void onTick() {}
    void update(float) override {}

    void onClose() override;

protected:
    LifeShopDialog() = default;
    void buy(int pack) override;
    void applyTexts() override;

private:
    void flyLives(eng::Node* source, int animIndex, int grant);
    void settleFlights();

    LevelSelectScene* _map = nullptr;
    std::vector<int> _pending;  // grant ids still flying
};
