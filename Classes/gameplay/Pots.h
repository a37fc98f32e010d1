#pragma once
#include "core/FeverMode.h"

namespace eng {
class Node;
}

// The five scoring baskets under the board and the four lids over the side baskets (the
// layout node "pots"). A plain member of the gameplay layer.
class Pots {
public:
    static constexpr int BASKET_COUNT = 5;
    static constexpr int LID_COUNT = 4;
    // Lids exist over baskets 1, 2, 4 and 5; basket 3 is never closed.
    static constexpr int LID_NUMBERS[LID_COUNT] = {1, 2, 4, 5};

    // Builds the basket and lid bodies; false without the node.
    bool init(eng::Node* node);
    // Opens and closes lids for the mode.
    void setFever(FeverMode mode);
    // The landing sparkle on a basket; the mode is not used.
    void showPotLight(eng::Node* basket, FeverMode mode = FeverMode::None);

    FeverMode getFeverMode() const { return _mode; }
    eng::Node* getNode() const { return _node; }
    // Basket 1..5, lid by its number 1, 2, 4, 5; null otherwise.
    eng::Node* getBasket(int number) const;
    eng::Node* getLid(int number) const;
    // The score of a basket node (its user data).
    static int getBasketScore(const eng::Node* basket);

private:
    void initBasket(int number, eng::Node* basket);
    void initLid(int number, eng::Node* lid);
    void setLidOpen(int number, bool open);

    eng::Node* _node = nullptr;
    FeverMode _mode = FeverMode::None;
    eng::Node* _baskets[BASKET_COUNT] = {};
    eng::Node* _lids[LID_COUNT] = {};
};
