#pragma once
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

// The cannon's barrel and base. Only the barrel turns and squashes.
class BatteryTop : public eng::Node {
public:
    static constexpr float SCALE = 0.8f;

    static BatteryTop* create();
    bool init() override;

    // The finger is down: the barrel squashes.
    void touchDown();
    // The finger is lifted: the barrel springs back.
    void touchUp();
    // A shot: squash, then spring back.
    void shootFruitAction();
    // Degrees, 0 up, clockwise positive.
    void setTopRotation(float angle);

    eng::Sprite* getBarrel() const { return _barrel; }
    eng::Sprite* getBase() const { return _base; }

protected:
    BatteryTop() = default;

private:
    eng::Sprite* _barrel = nullptr;
    eng::Sprite* _base = nullptr;
};
