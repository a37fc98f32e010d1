#pragma once
#include <string>
#include <vector>
#include "board/BoardHost.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

// A gameplay layer for board tests: records every call in order as "method(arguments)", keeps
// the nodes it is handed under its effect layer (so they stay alive and run their actions) and
// answers the geometry queries with settable values. It never ends a level by itself.
class FakeBoardHost : public BoardHost {
public:
    struct Call {
        std::string method;
        std::string argument;
    };

    eng::Vec2 cannonPos = eng::Vec2(360.0f, 160.0f);
    eng::Vec2 foxThrowPoint;
    eng::Vec2 foxHitPoint;
    bool foxAngry = false;
    // Both must be set (nodes of the test's scene) before the board is made.
    eng::RefPtr<eng::Node> physicsParent;
    eng::RefPtr<eng::Node> effectLayer;
    std::vector<Call> calls;
    // Nodes handed to addBubbleOrFruit, in order, with their tag.
    std::vector<eng::Node*> bodies;
    std::vector<PhysicsTag> bodyTags;

    // Calls of one method, in order; how many there were.
    std::vector<Call> callsOf(const std::string& method) const;
    int countOf(const std::string& method) const;

    eng::Vec2 getCannonPos() const override { return cannonPos; }
    eng::Vec2 getFoxThrowPoint() const override { return foxThrowPoint; }
    eng::Vec2 getFoxHitPoint() const override { return foxHitPoint; }
    eng::Node* getPhysicsParent() override { return physicsParent.get(); }
    eng::Node* getEffectLayer() override { return effectLayer.get(); }

    void onGameFailed() override;
    void checkFriendBubble() override;
    void plusFriendBubble(BubbleColor color) override;
    void doWorriedSpine() override;
    void showHeroPig() override;
    void showBottomBar() override;

    void setFever(FeverMode mode) override;
    void showCombo(int count) override;
    void showLabelEffect(const std::string& name) override;
    void showScoreLabel(const eng::Vec2& position, int score, BubbleColor color, float delay) override;

    void addEffect(const eng::Vec2& position, const std::string& file, Callback then, float delay,
                   float rotation, bool useBoardScale) override;
    void addEffect(eng::Node* node, const eng::Vec2& position, eng::Action* action, float delay,
                   bool useBoardScale) override;
    void addEffect(eng::Node* node, const eng::Vec2& position, float scale, eng::Action* action,
                   float delay) override;
    void addSpineEffect(const eng::Vec2& position, eng::SkeletonAnimation* animation, Callback then,
                        float delay, float rotation, bool useBoardScale) override;
    void addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, float rotation) override;
    void addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, eng::Action* action,
                        float rotation) override;
    void addSpineEffect(eng::Node* node, Callback then, float delay) override;
    void attachSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, eng::Action* action,
                           float rotation) override;

    void addBubbleOrFruit(eng::Node* node, const eng::Vec2& worldPosition, float scale, PhysicsTag tag) override;

    void removeCannonBalls() override;
    void startBonusTime() override;
    void shootFruit() override;

    void tikoDoVictory() override;
    bool foxIsAngry() const override { return foxAngry; }
    void foxDoLaugh() override;
    void foxOnHit() override;

private:
    void record(const std::string& method, const std::string& argument = "");
    // Adds the node to the effect layer at the position and runs the action, if any.
    void keep(eng::Node* node, const eng::Vec2& position, eng::Action* action);
};
