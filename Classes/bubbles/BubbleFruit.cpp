#include "bubbles/BubbleFruit.h"
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "engine/physics/PhysicsBody.h"

namespace {
constexpr const char* FRUIT_IMAGES[BUBBLE_COLOR_COUNT] = {
    "",
    "bubbles/caomei.png",
    "bubbles/pinguo.png",
    "bubbles/ningmeng.png",
    "bubbles/lanmei.png",
    "bubbles/huolongguo.png",
};
}  // namespace

BubbleFruit* BubbleFruit::create() {
    BubbleFruit* fruit = new BubbleFruit();
    if (!fruit->init()) {
        delete fruit;
        return nullptr;
    }
    fruit->autorelease();
    return fruit;
}

const char* BubbleFruit::getFruitImage(BubbleColor value) {
    const int index = static_cast<int>(value);
    return isValidBubbleColor(index) ? FRUIT_IMAGES[index] : "";
}

bool BubbleFruit::initWithColor(BubbleColor newColor, Board* newBoard) {
    board = newBoard;
    color = newColor;
    // The names as strings made once: a fruit is spawned for every dropped bubble.
    static const std::string names[BUBBLE_COLOR_COUNT] = {
        FRUIT_IMAGES[0], FRUIT_IMAGES[1], FRUIT_IMAGES[2], FRUIT_IMAGES[3], FRUIT_IMAGES[4], FRUIT_IMAGES[5],
    };
    const int index = static_cast<int>(newColor);
    if (isValidBubbleColor(index) && !names[index].empty()) setSpriteFrame(names[index]);
    return true;
}

void BubbleFruit::onDestroy() {
    if (returned) return;
    returned = true;
    if (board) board->turnHolds.dropHoldsOf(this);
    if (eng::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    BubbleSprite::leaveSceneForPool(this);
    SpawnManager::getInstance()->returnFruit(this);
}

void BubbleFruit::onDestroyByPhysic() {
    onDestroy();
}
