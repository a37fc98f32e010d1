#pragma once
#include "core/BubbleColor.h"
#include "engine/sprites/Sprite.h"

class Board;

// The fruit a dropped coloured bubble turns into, and the fruits fired in bonus time. Pooled.
class BubbleFruit : public eng::Sprite {
public:
    Board* board = nullptr;
    BubbleColor color = BubbleColor::None;
    bool returned = false;
    // Waiting in the spawn manager's pool: a second return must not queue it twice.
    bool pooled = false;

    static BubbleFruit* create();
    // Sprite-frame name of the fruit of `color`; "" for None and out-of-range colours.
    static const char* getFruitImage(BubbleColor color);

    // Sets board and colour and shows the colour's fruit.
    bool initWithColor(BubbleColor color, Board* board);
    // Leaves the scene and goes back to the pool; a second call does nothing.
    void onDestroy();
    // The same for a falling fruit (its hold on the turn ends with it).
    void onDestroyByPhysic();

protected:
    BubbleFruit() = default;
};
