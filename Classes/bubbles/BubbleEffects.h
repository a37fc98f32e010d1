#pragma once
#include <functional>
#include <string>
#include "engine/base/Vec2.h"

namespace eng {
class Node;
class SkeletonAnimation;
}
class Board;
class BoardHost;
class BubbleSprite;

// What the special bubbles and overlays share to show themselves: their skeletal animations,
// their noises, the one-shot effects they hand to the gameplay layer and the hop to the game
// thread that skeleton listeners need. Stateless.
class BubbleEffects {
public:
    // The skeleton every special bubble and overlay draws from unless another is named.
    static constexpr const char* SPECIAL_SKELETON = "teshuqiu";

    // A new animation node of the skeleton `data` playing `animation` (none when empty); null,
    // with one log line, when the skeleton cannot be loaded.
    static eng::SkeletonAnimation* createSpine(const std::string& data, const std::string& animation, bool loop);
    // An empty node holding such an animation at its origin, the bubble image of most special
    // bubbles; `animation` receives the animation (null when it failed). Never null.
    static eng::Node* createSpineHolder(const std::string& data, const std::string& animation,
                                        eng::SkeletonAnimation** out);
    // From the setup pose, so a reused bubble does not start mid-way through its last pose.
    static void restart(eng::SkeletonAnimation* spine, const std::string& animation, bool loop);

    // A sound named by file, once, at the sound volume and only while sound is switched on.
    static void playSound(const char* file);
    // `animation` of the special skeleton played once at a world position by the gameplay
    // layer; when it completes it goes back to the spawn manager's pool of effects.
    static void playOnce(Board* board, const std::string& animation, const eng::Vec2& worldPosition,
                         float rotation = 0.0f);

    // Skeleton listeners run while the engine walks its nodes: work that adds, removes or
    // destroys nodes is posted to the next frame's main-thread queue instead.
    static void runOnMainThread(std::function<void()> work);
    // Seconds a flight from `from` to `to` takes at `unitsPerSecond`.
    static float travelTime(const eng::Vec2& from, const eng::Vec2& to, float unitsPerSecond);

    // A cage (an overlay that breaks when hit) takes the hit for its host: true when it did.
    static bool overlayTakesHit(BubbleSprite& bubble);
    // The hit of missiles, bombs, bomb snails, bonus bubbles and mystery boxes: a cage breaks
    // first; otherwise the bubble is activated unless the shot is a rainbow ball. Always true.
    static bool activatingHit(BubbleSprite& bubble, const BubbleSprite* shot);

    static BoardHost* hostOf(const Board* board);
    // The level's targets are met (the level is won); false without a board or level.
    static bool isLevelWon(const Board* board);

    BubbleEffects() = delete;
};
