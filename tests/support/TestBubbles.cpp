/*
 * Builds small bubble, boss and overlay objects whose creators are handed to SpawnManager by type.
 * Each creator goes through make, which constructs, initialises and autoreleases. Deaths and
 * explosions are written to one static log, so a test reads them in the order they happened.
 */
#include "support/TestBubbles.h"
#include "bubbles/SpawnManager.h"
#include "engine/sprites/Sprite.h"

std::vector<std::string> TestBubble::log;

namespace {
template <typename T>
T* make() {
    // The constructors of the test classes are protected; a derived struct may call them where
    // make itself may not.
    struct Made : T {};
    Made* object = new Made();
    // A failed init is deleted directly, because the object has not yet been given to the
    // autorelease pool.
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
}  // namespace

BubbleSprite* TestBubble::createInstance() { return make<TestBubble>(); }

bool TestBubble::init() {
    if (!BubbleSprite::init()) return false;
    image = eng::Sprite::create();
    addChild(image);
    return true;
}

bool TestBubble::playDeathAnimation(ExplosionReason reason, int score, BubbleColor) {
    log.push_back("death " + std::to_string(static_cast<int>(reason)) + " " + std::to_string(score));
    return false;
}

BubbleSprite* TestBoss::createInstance() { return make<TestBoss>(); }

bool TestBoss::init() {
    if (!BubbleBoss::init()) return false;
    image = eng::Sprite::create();
    addChild(image);
    return true;
}

List<IntVec2> TestBoss::getChildOffsets(int row) const {
    List<IntVec2> offsets;
    // Both children sit one row on, shifted by the row's parity: a boss in column 3 has them in
    // columns 2 and 3 from an even row, 3 and 4 from an odd one.
    if (row % 2 == 0) {
        offsets.add(IntVec2(-1, 1));
        offsets.add(IntVec2(0, 1));
    } else {
        offsets.add(IntVec2(0, 1));
        offsets.add(IntVec2(1, 1));
    }
    return offsets;
}

BubbleOverlap* TestOverlap::createInstance() { return make<TestOverlap>(); }

void TestOverlap::explode() {
    TestBubble::log.push_back("overlay explode");
    onDetach();
}

void registerTestBubbles(SpawnManager& manager) {
    TestBubble::log.clear();
    for (BubbleType type : {BubbleType::Rock, BubbleType::Tornado, BubbleType::SpiderWhite, BubbleType::BombSnail,
                            BubbleType::WhiteChick}) {
        manager.registerBubbleClass(type, &TestBubble::createInstance);
    }
    manager.registerBubbleClass(BubbleType::WhiteBossSmall, &TestBoss::createInstance);
    manager.registerOverlapClass(BubbleType::Straw, &TestOverlap::createInstance);
    manager.registerOverlapClass(BubbleType::Snail, &TestOverlap::createInstance);
}
