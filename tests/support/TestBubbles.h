#pragma once
#include <string>
#include <vector>
#include "bubbles/BubbleBoss.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"

class SpawnManager;

// Minimal bubble and overlay classes for tests of the board and the pools, registered for
// types whose real classes a test does not want to depend on. Each records what was asked
// of it in `log` (class-wide, cleared by registerTestBubbles).
class TestBubble : public BubbleSprite {
public:
    static std::vector<std::string> log;
    bool enemy = false;

    static BubbleSprite* createInstance();
    bool init() override;
    bool initSprite() override { return true; }
    bool isEnemy() const override { return enemy; }
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;

protected:
    TestBubble() = default;
};

// A boss with two children at the small white boss's offsets.
class TestBoss : public BubbleBoss {
public:
    static BubbleSprite* createInstance();
    bool init() override;
    int getChildBubbleCount() const override { return 2; }
    List<IntVec2> getChildOffsets(int row) const override;

protected:
    TestBoss() = default;
};

// An overlay that absorbs matches (explodable) and breaks when hit, like a cage.
class TestOverlap : public BubbleOverlap {
public:
    static BubbleOverlap* createInstance();
    bool initSprite() override { return true; }
    bool isExplodableWhenHit() const override { return true; }
    void explode() override;

protected:
    TestOverlap() = default;
};

// Registers TestBubble for Rock, Tornado, SpiderWhite, BombSnail and WhiteChick, TestBoss for
// WhiteBossSmall and TestOverlap for Straw and Snail, and clears the log.
void registerTestBubbles(SpawnManager& manager);
