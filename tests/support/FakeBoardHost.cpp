/*
 * Stands in for the gameplay layer by writing each command the board sends into one list of method
 * names and text arguments, which tests then query. Effect nodes are also placed under the effect
 * layer, where their actions can run. Completion callbacks run at once instead of after a delay,
 * so whatever they trigger is recorded right after the call that carried them. Numbers are written
 * with fixed decimals so that tests can compare whole strings.
 */
#include "support/FakeBoardHost.h"
#include <cstdio>
#include "engine/actions/Action.h"
#include "engine/animation/SkeletonAnimation.h"

namespace {
// One decimal per coordinate: (360, 160) becomes "360.0,160.0". Text too long for the buffer is
// cut off.
std::string point(const eng::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", p.x, p.y);
    return text;
}
}  // namespace

// Matches the whole name and returns copies in call order, so the result does not change when
// further calls are recorded.
std::vector<FakeBoardHost::Call> FakeBoardHost::callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& call : calls) {
        if (call.method == method) out.push_back(call);
    }
    return out;
}

int FakeBoardHost::countOf(const std::string& method) const {
    return static_cast<int>(callsOf(method).size());
}

void FakeBoardHost::record(const std::string& method, const std::string& argument) {
    calls.push_back({method, argument});
}

// A null node is skipped together with its action. Without an effect layer the node is still
// positioned and its action started, but nothing here takes it in.
void FakeBoardHost::keep(eng::Node* node, const eng::Vec2& position, eng::Action* action) {
    if (!node) return;
    node->setPosition(position);
    if (effectLayer) effectLayer->addChild(node);
    if (action) node->runAction(action);
}

void FakeBoardHost::onGameFailed() { record("onGameFailed"); }
void FakeBoardHost::checkFriendBubble() { record("checkFriendBubble"); }
void FakeBoardHost::plusFriendBubble(BubbleColor color) {
    // Enum values are recorded as their numbers, so tests compare against the cast value.
    record("plusFriendBubble", std::to_string(static_cast<int>(color)));
}
void FakeBoardHost::doWorriedSpine() { record("doWorriedSpine"); }
void FakeBoardHost::showHeroPig() { record("showHeroPig"); }
void FakeBoardHost::showBottomBar() { record("showBottomBar"); }

void FakeBoardHost::setFever(FeverMode mode) { record("setFever", std::to_string(static_cast<int>(mode))); }
void FakeBoardHost::showCombo(int count) { record("showCombo", std::to_string(count)); }
void FakeBoardHost::showLabelEffect(const std::string& name) { record("showLabelEffect", name); }
void FakeBoardHost::showScoreLabel(const eng::Vec2& position, int score, BubbleColor color, float delay) {
    char text[96];
    std::snprintf(text, sizeof text, "%d,%d,%.2f@%s", score, static_cast<int>(color), delay,
                  point(position).c_str());
    record("showScoreLabel", text);
}

// Delay, rotation and board scale are ignored; only the file and the place are recorded.
void FakeBoardHost::addEffect(const eng::Vec2& position, const std::string& file, Callback then, float,
                              float, bool) {
    record("addEffect", file + "@" + point(position));
    // Called after recording, so this effect comes before anything its callback adds to the list.
    if (then) then();
}

// Both overloads that take a node record as "addEffectNode", which keeps them apart from effects
// given by file name.
void FakeBoardHost::addEffect(eng::Node* node, const eng::Vec2& position, eng::Action* action, float delay,
                              bool) {
    // The delay only adds a word: 0.5 at (10, 20) gives "10.0,20.0 delayed", while the action
    // starts at once.
    record("addEffectNode", point(position) + (delay > 0.0f ? " delayed" : ""));
    keep(node, position, action);
}

// The scale is neither applied nor recorded.
void FakeBoardHost::addEffect(eng::Node* node, const eng::Vec2& position, float, eng::Action* action,
                              float delay) {
    record("addEffectNode", point(position) + (delay > 0.0f ? " delayed" : ""));
    keep(node, position, action);
}

void FakeBoardHost::addSpineEffect(const eng::Vec2& position, eng::SkeletonAnimation* animation, Callback then,
                                   float, float, bool) {
    record("addSpineEffect", point(position));
    keep(animation, position, nullptr);
    // The animation is already in the effect layer when the callback runs, so the callback may
    // rely on it being there.
    if (then) then();
}

void FakeBoardHost::addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, float) {
    record("addSpineEffect", point(position));
    keep(animation, position, nullptr);
}

void FakeBoardHost::addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position,
                                   eng::Action* action, float) {
    record("addSpineEffect", point(position));
    keep(animation, position, action);
}

// No position is passed here, so the node keeps its own and the record has an empty argument.
void FakeBoardHost::addSpineEffect(eng::Node* node, Callback then, float) {
    record("addSpineEffectNode");
    if (node && effectLayer) effectLayer->addChild(node);
    if (then) then();
}

// Has its own name in the list, but the animation is kept under the effect layer like the others.
void FakeBoardHost::attachSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position,
                                      eng::Action* action, float) {
    record("attachSpineEffect", point(position));
    keep(animation, position, action);
}

void FakeBoardHost::addBubbleOrFruit(eng::Node* node, const eng::Vec2& worldPosition, float scale,
                                     PhysicsTag tag) {
    char text[32];
    std::snprintf(text, sizeof text, ",%.4f,%d", scale, static_cast<int>(tag));
    // Place, scale and tag number are joined: (10, 20) at scale 0.5 starts with
    // "10.0,20.0,0.5000,".
    record("addBubbleOrFruit", point(worldPosition) + text);
    // Both lists grow together, even for a null node, so an index in one fits the other. The
    // pointers do not keep the nodes alive.
    bodies.push_back(node);
    bodyTags.push_back(tag);
    if (node) {
        node->setScale(scale);
        // The node goes under the effect layer, not the physics parent, with the world position
        // used unchanged.
        keep(node, worldPosition, nullptr);
    }
}

// The remaining calls are only recorded, so the fake starts no bonus time or victory by itself.
void FakeBoardHost::removeCannonBalls() { record("removeCannonBalls"); }
void FakeBoardHost::startBonusTime() { record("startBonusTime"); }
void FakeBoardHost::shootFruit() { record("shootFruit"); }
void FakeBoardHost::tikoDoVictory() { record("tikoDoVictory"); }
void FakeBoardHost::foxDoLaugh() { record("foxDoLaugh"); }
void FakeBoardHost::foxOnHit() { record("foxOnHit"); }
