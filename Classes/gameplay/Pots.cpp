/*
 * Gives the basket and lid nodes of the layout their static physics bodies and opens or closes the
 * lids by fever mode. A closed lid is visible with its body enabled, an open one is hidden with
 * its body disabled, and setLidOpen changes both together. Run init first, since the lookups and
 * setFever work on the nodes it stores.
 */
#include "gameplay/Pots.h"
#include <cstdint>
#include <string>
#include "cache/Particle.h"
#include "core/PhysicsTag.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"

namespace {
const eng::PhysicsMaterial POT_MATERIAL(100.0f, 0.6f, 0.1f);
// The masks are sums of category bits. Baskets collide with 38 = 32 + 4 + 2, which is rims, fruits
// and bubbles; rims collide with 22 = 16 + 4 + 2, which is baskets, fruits and bubbles.
constexpr int BASKET_CATEGORY = 16;
constexpr int BASKET_COLLISION = 38;
constexpr int RIM_CATEGORY = 32;
constexpr int RIM_COLLISION = 22;
// Bubbles (2) and fruits (4) report their landing.
constexpr int POT_CONTACT_TEST = 6;
constexpr int BASKET_SCORES[Pots::BASKET_COUNT] = {100, 500, 1000, 500, 100};

// Turns a lid number into its array index: 4 gives 2, while 3 has no lid and gives -1.
int lidIndex(int number) {
    for (int i = 0; i < Pots::LID_COUNT; ++i) {
        if (Pots::LID_NUMBERS[i] == number) return i;
    }
    return -1;
}
}  // namespace

bool Pots::init(eng::Node* node) {
    _node = node;
    // Only the stored mode is reset here; the lids keep the layout's visibility until setFever is
    // called.
    _mode = FeverMode::None;
    if (!node) {
        eng::log("Pots: no \"pots\" node");
        return false;
    }
    for (int i = 0; i < BASKET_COUNT; ++i) {
        // A missing child leaves a null entry and init still succeeds, so callers of getBasket and
        // getLid must expect null.
        _baskets[i] = node->getChildByName("basket_" + std::to_string(i + 1));
        if (_baskets[i]) initBasket(i + 1, _baskets[i]);
    }
    for (int i = 0; i < LID_COUNT; ++i) {
        _lids[i] = node->getChildByName("top_" + std::to_string(LID_NUMBERS[i]));
        if (_lids[i]) initLid(LID_NUMBERS[i], _lids[i]);
    }
    return true;
}

void Pots::initBasket(int number, eng::Node* basket) {
    const eng::Size& size = basket->getContentSize();
    // A side basket of 100 by 50 gets a box of 70 by 20, the middle one 70 by 50.
    float height = number == 3 ? size.height : size.height * 0.4f;
    eng::PhysicsBody* body = eng::PhysicsBody::createBox(eng::Size(size.width * 0.7f, height), POT_MATERIAL);
    body->setDynamic(false);
    body->setTag(static_cast<int>(PhysicsTag::Basket));
    body->setCategoryBitmask(BASKET_CATEGORY);
    body->setCollisionBitmask(BASKET_COLLISION);
    body->setContactTestBitmask(POT_CONTACT_TEST);
    basket->setPhysicsBody(body);
    // The pointer field carries the score itself, not an address, so it must not be dereferenced
    // or freed. Other user data on a basket would break getBasketScore.
    basket->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(BASKET_SCORES[number - 1])));
}

void Pots::initLid(int number, eng::Node* lid) {
    const eng::Size& size = lid->getContentSize();
    float w = size.width;
    float h = size.height;
    std::vector<eng::Vec2> points;
    // Lids 1 and 2 are high on the left and fall to the right; 4 and 5 mirror them. Points are
    // measured from the lower left corner, and the offset below centres them: for a lid of 100 by
    // 60, (0, 20) becomes (-50, -10).
    if (number <= 2) {
        points = {eng::Vec2(0, h / 3), eng::Vec2(0, 0.85f * h), eng::Vec2(0.5f * w, 0.8f * h), eng::Vec2(w, h / 3)};
    } else {
        points = {eng::Vec2(0, h / 3), eng::Vec2(0.5f * w, 0.8f * h), eng::Vec2(w, 0.85f * h), eng::Vec2(w, h / 3)};
    }
    lid->setTag(number);
    eng::PhysicsBody* body = eng::PhysicsBody::createPolygon(points, POT_MATERIAL, eng::Vec2(-w / 2, -h / 2));
    body->setDynamic(false);
    body->setTag(static_cast<int>(PhysicsTag::BasketRim));
    body->setCategoryBitmask(RIM_CATEGORY);
    body->setCollisionBitmask(RIM_COLLISION);
    body->setContactTestBitmask(POT_CONTACT_TEST);
    // A hidden lid must not deflect bubbles: its body follows its visibility from the start.
    body->setEnabled(lid->isVisible());
    lid->setPhysicsBody(body);
}

eng::Node* Pots::getBasket(int number) const {
    return number >= 1 && number <= BASKET_COUNT ? _baskets[number - 1] : nullptr;
}

eng::Node* Pots::getLid(int number) const {
    int index = lidIndex(number);
    return index < 0 ? nullptr : _lids[index];
}

int Pots::getBasketScore(const eng::Node* basket) {
    return basket ? static_cast<int>(reinterpret_cast<intptr_t>(basket->getUserData())) : 0;
}

void Pots::setLidOpen(int number, bool open) {
    eng::Node* lid = getLid(number);
    if (!lid) return;
    lid->setVisible(!open);
    if (lid->getPhysicsBody()) lid->getPhysicsBody()->setEnabled(!open);
}

// Super fever leaves only basket 3 open, and fever closes just the outer baskets 1 and 5. Each
// case sets all four lids, so modes can follow one another in any order.
void Pots::setFever(FeverMode mode) {
    _mode = mode;
    switch (mode) {
        case FeverMode::SuperFever:
            for (int number : LID_NUMBERS) setLidOpen(number, false);
            break;
        case FeverMode::Fever:
            setLidOpen(1, false);
            setLidOpen(5, false);
            setLidOpen(2, true);
            setLidOpen(4, true);
            break;
        default:
            for (int number : LID_NUMBERS) setLidOpen(number, true);
            break;
    }
}

void Pots::showPotLight(eng::Node* basket, FeverMode) {
    if (!basket) return;
    // Named once: every fruit that lands in a pot lights it, and the name would otherwise be
    // a new string each time.
    static const std::string POT_LIGHT = "new/particles/PotEnter.plist";
    eng::ParticleSystem* light = Particle::create(POT_LIGHT);
    if (!light) return;
    const eng::Size& size = basket->getContentSize();
    // The position is in the basket's own space, as the light becomes its child: centred, at 70
    // percent of the height.
    light->setPosition(size.width * 0.5f, size.height * 0.7f);
    basket->addChild(light);
}
