/*
 * Adds the moving parts to the layout's cannon node and passes the game's state on to them. init
 * has to come first: it finds the seat and puts the barrel and the fever effect there. The later
 * methods test a part before using it.
 */
#include "gameplay/Cannon.h"
#include <string>
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "gameplay/BatteryTop.h"
#include "gameplay/SuperFeverEffect.h"

namespace {
constexpr const char* FEVER_FILES[BUBBLE_COLOR_COUNT] = {
    "",
    "new/particles/CannonSuperFever_red.plist",
    "new/particles/CannonSuperFever_green.plist",
    "new/particles/CannonSuperFever_yellow.plist",
    "new/particles/CannonSuperFever_blue.plist",
    "new/particles/CannonSuperFever_purple.plist",
};
}  // namespace

bool Cannon::init(eng::Node* node) {
    _node = node;
    _seat = node ? node->getChildByName("bubble") : nullptr;
    if (!_seat) {
        eng::log("Cannon: the cannon node or its \"bubble\" seat is missing");
        return false;
    }
    _count = node->findDescendant<eng::ui::Text>("lbl_count");
    if (_count) {
        // Our own reference keeps the label alive between the two parents; removal could otherwise
        // free it. Once the cannon node holds it, the reference is given back.
        _count->retain();
        _count->removeFromParentAndCleanup(false);
        node->addChild(_count, CHILD_Z_ORDER);
        _count->release();
    }
    // The cannon node sits at the origin of the layer, so the seat's world position is also
    // its place in the cannon node.
    eng::Vec2 seat = _seat->convertToWorldSpaceAR(eng::Vec2::ZERO);
    _top = BatteryTop::create();
    _top->setPosition(seat);
    node->addChild(_top, CHILD_Z_ORDER);
    _effect = SuperFeverEffect::create();
    _effect->setPosition(seat);
    _effect->setVisible(false);
    node->addChild(_effect, CHILD_Z_ORDER);
    return true;
}

void Cannon::setBubbleCount(int n) {
    if (_count) _count->setString(std::to_string(n));
}

void Cannon::setFever(FeverMode mode) {
    // Changes visibility only; setBubbleColor picks the particles even while the effect is hidden.
    if (_effect) _effect->setVisible(mode == FeverMode::SuperFever);
}

void Cannon::setBubbleColor(BubbleColor color) {
    int index = static_cast<int>(color);
    // Index 0 has no particle file, so such a colour leaves the effect as it was.
    if (!_effect || index < 1 || index >= BUBBLE_COLOR_COUNT) return;
    _effect->startParticleSystem(FEVER_FILES[index]);
}

void Cannon::playBatteryActionWithType(BatteryType type) {
    if (!_top) return;
    switch (type) {
        case BatteryType::TouchDown: _top->touchDown(); break;
        case BatteryType::TouchUp: _top->touchUp(); break;
        case BatteryType::Shoot: _top->shootFruitAction(); break;
    }
}

void Cannon::playShoot() {
    if (_top) _top->shootFruitAction();
}

void Cannon::setRotation(float angle) {
    if (_top) _top->setTopRotation(angle);
    // The effect shares the seat with the barrel and takes the same angle to stay in line with it.
    if (_effect) _effect->setRotation(angle);
}
