/*
 * Gives a pooled sprite the fruit picture of a colour and takes it back to the pool when it is
 * done. Both ways of ending a fruit lead to onDestroy(), where `returned` lets only the first call
 * through.
 */
#include "bubbles/BubbleFruit.h"
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "engine/physics/PhysicsBody.h"

namespace {
// Strings made once, before play: a fruit is spawned for every dropped bubble.
const std::string FRUIT_IMAGES[BUBBLE_COLOR_COUNT] = {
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
    return isValidBubbleColor(index) ? FRUIT_IMAGES[index].c_str() : "";
}

bool BubbleFruit::initWithColor(BubbleColor newColor, Board* newBoard) {
    board = newBoard;
    color = newColor;
    const int index = static_cast<int>(newColor);
    // A colour without a picture leaves the sprite's previous frame in place.
    if (isValidBubbleColor(index) && !FRUIT_IMAGES[index].empty()) setSpriteFrame(FRUIT_IMAGES[index]);
    return true;
}

void BubbleFruit::onDestroy() {
    if (returned) return;
    // Set before the clean-up, so a nested call stops at the test above.
    returned = true;
    // Holds still tied to this fruit are dropped before it can be reused.
    if (board) board->turnHolds.dropHoldsOf(this);
    if (eng::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    BubbleSprite::leaveSceneForPool(this);
    // Comes last, once the fruit is out of the scene and its body is disabled.
    SpawnManager::getInstance()->returnFruit(this);
}

void BubbleFruit::onDestroyByPhysic() {
    onDestroy();
}
