#pragma once
#include "core/BubbleColor.h"
#include "core/FeverMode.h"

namespace eng {
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
class Node;
}
class BatteryTop;
class SuperFeverEffect;

// What a finger or a shot does to the barrel.
enum class BatteryType : int {
    TouchDown = 0,
    TouchUp = 1,
    Shoot = 2,
};

// The cannon of the level scene: the layout node "or40_cannon", its seat "bubble", the move
// counter, the barrel and the super-fever ring. A plain member of the gameplay layer; the
// nodes belong to the scene graph.
class Cannon {
public:
    static constexpr int CHILD_Z_ORDER = 1;

    // Binds the layout node; false without the node or its seat.
    bool init(eng::Node* node);

    void setBubbleCount(int n);
    // The ring shows only in super fever.
    void setFever(FeverMode mode);
    // The ring takes the colour; None changes nothing.
    void setBubbleColor(BubbleColor color);
    void playBatteryActionWithType(BatteryType type);
    void playShoot();
    // Barrel and ring turn together.
    void setRotation(float angle);

    eng::Node* getNode() const { return _node; }
    eng::Node* getSeat() const { return _seat; }
    eng::ui::Text* getCountLabel() const { return _count; }
    BatteryTop* getBatteryTop() const { return _top; }
    SuperFeverEffect* getEffect() const { return _effect; }

private:
    eng::Node* _node = nullptr;
    eng::Node* _seat = nullptr;
    eng::ui::Text* _count = nullptr;
    BatteryTop* _top = nullptr;
    SuperFeverEffect* _effect = nullptr;
};
