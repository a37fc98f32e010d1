#pragma once
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/platform/HeadlessApp.h"
#include "level/Level.h"
#include "support/BoardFixture.h"

// A board of real bubble classes (the factory's own table) on the recording gameplay layer.
class SpecialBubbleFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        spawner = SpawnManager::getInstance();
        host.foxHitPoint = eng::Vec2(600.0f, 300.0f);
    }
    // Mode 1 unless asked; the target counter sits at the top left.
    Board* boardWith(const std::string& map, int mode = 1, const std::string& overlap = "", int targets = 5) {
        Board* made = makeBoard(levelJson(map, mode, overlap, 20, targets));
        EXPECT_NE(made, nullptr);
        if (made) made->targetAnchorRect = eng::Rect(100.0f, 1200.0f, 60.0f, 60.0f);
        return made;
    }
    BubbleSprite* spawn(BubbleType type, BubbleColor color = BubbleColor::None) {
        return spawner->spawnBubbleSprite(type, color, board);
    }
    // A shot placed in a cell, as the board stores a landed shot.
    BubbleSprite* landShot(BubbleType type, BubbleColor color, int x, int y) {
        BubbleSprite* shot = spawn(type, color);
        board->addBubble(shot, x, y);
        return shot;
    }
    int pooled(BubbleType type) const { return spawner->getPooledCount(static_cast<int>(type)); }
    // Skeletal animations the play field holds, playing `name` on track 0.
    int flyingWith(const std::string& name) const {
        int count = 0;
        for (eng::Node* node : host.effectLayer->getChildren()) {
            auto* spine = dynamic_cast<eng::SkeletonAnimation*>(node);
            if (spine && spine->getCurrentAnimationName(0) == name) ++count;
        }
        return count;
    }
    // Steps until every flight has landed (at most 10 s).
    bool landFlights() {
        return app->stepUntil([this] { return board->flyingTargetCount == 0; }, 600);
    }

    // Runs the board's explosion steps frame by frame, as its turn machine does, until the
    // field is calm and no bubble waits to go off (at most 5 s).
    bool resolve() {
        const float dt = app->frameInterval();
        for (int i = 0; i < 300; ++i) {
            for (BubbleList* group : board->groups) group->update(dt);
            board->explodeBubbles();
            app->step();
            List<BubbleSprite*> pending;
            board->getBubbles(pending, [](BubbleSprite* bubble) { return bubble->activated; });
            if (board->groups.count == 0 && board->flyingTargetCount == 0 && pending.count == 0) return true;
        }
        return false;
    }

    SpawnManager* spawner = nullptr;
};
