#pragma once
#include <functional>
#include <string>
#include "board/TurnHolds.h"
#include "engine/base/Vec2.h"

namespace eng {
class FiniteTimeAction;
class SkeletonAnimation;
}
class Board;

// The death flight of a rescue target: an animation on the gameplay layer's play-field node
// that flies to the target counter and counts one target there. The flight holds the turn
// (TurnHolds::Kind::FlyingTarget) from its start until it arrives, so the turn does not end
// while a creature is still in the air. Stateless.
class TargetFlight {
public:
    // Animations of flying creatures sit above the board's effects.
    static constexpr int FLIGHT_Z_ORDER = 10;
    static constexpr int SPARKLE_Z_ORDER = 11;
    // A flight to the counter lasts (distance / 720) times this many seconds by default.
    static constexpr float SCREEN_WIDTH = 720.0f;

    // Takes the flight's hold and adds the animation at a world position, scaled to the
    // board's bubble scale. Without a host or skeleton nothing can fly: the target counts at
    // once and null is returned, so a missing asset never holds the turn forever.
    // `hold` receives the flight's hold on the turn (0 when nothing flies), to be given to
    // makeArrival or countTarget.
    static eng::SkeletonAnimation* start(Board* board, const std::string& data, const std::string& animation,
                                         bool loop, const eng::Vec2& worldPosition, TurnHolds::Token& hold);
    // The same animation on the play field without touching the count (null when it fails).
    static eng::SkeletonAnimation* addToPlayField(Board* board, const std::string& data,
                                                  const std::string& animation, bool loop,
                                                  const eng::Vec2& worldPosition, int zOrder);
    // The rescue sparkles and sound of a bird that is set free.
    static void addRescueSparkles(Board* board, const eng::Vec2& worldPosition);

    // Play-field coordinates of a world point (the point itself without a play field).
    static eng::Vec2 toPlayField(const Board* board, const eng::Vec2& worldPosition);
    // World position of the gameplay layer's target counter.
    static eng::Vec2 getAnchor(const Board* board);
    // Seconds to the counter: (distance / 720) * factor.
    static float timeTo(const eng::Vec2& from, const eng::Vec2& to, float factor);

    // The last steps of every flight: `arrived` (may be empty), Level::addTarget, give `hold`
    // back, then the node removes itself. Keeps the board alive until then.
    static eng::FiniteTimeAction* makeArrival(Board* board, TurnHolds::Token hold, std::function<void()> arrived);
    // What the arrival does, for a flight that cannot be shown.
    static void countTarget(Board* board, TurnHolds::Token hold);

    TargetFlight() = delete;
};
