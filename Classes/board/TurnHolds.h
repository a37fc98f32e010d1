#pragma once
#include <cstdint>
#include <vector>
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class BubbleSprite;

// The one owner of everything the turn waits for. A mover (a shot's flight, a ripple, a cull,
// a tornado, a waterwheel, a snail, a fox throw, a target's death flight, a falling body) takes
// a hold and gives its token back when it ends; nothing else changes the counts. A hold taken
// for a holder node also ends when that node leaves the scene or goes back to its pool, checked
// on the board's clock (dropOrphans, once a frame), so a holder removed early (culled by the
// swing, burst, pooled) can never keep the turn. Main thread only.
class TurnHolds {
public:
    enum class Kind { Busy, FlyingTarget, FallingBody };
    static constexpr int KIND_COUNT = 3;
    // 0 is never a token: giving it back does nothing.
    using Token = uint32_t;
    // A count of holds that anyone may read and only TurnHolds writes; it reads as the plain
    // number (board->busyCount > 0).
    class Count {
    public:
        operator int32_t() const { return value; }

    private:
        friend class TurnHolds;
        int32_t value = 0;
    };

    // A hold on the turn. `holder` (retained until the hold ends) may be null for a hold timed
    // by the board itself.
    Token take(Kind kind, eng::Node* holder = nullptr);
    // Gives a hold back; a token already given back (or dropped) does nothing.
    void release(Token token);
    // The hold passes to another holder (a flight that goes on as a new node).
    void handOver(Token token, eng::Node* holder);
    // Ends every hold carried by `holder` (it is leaving the board for good).
    void dropHoldsOf(const eng::Node* holder);
    // Ends the holds whose holder is no longer on the scene. Returns how many ended.
    int dropOrphans();
    // Ends every hold (the level is being left).
    void clear();

    const Count& count(Kind kind) const { return counts[static_cast<int>(kind)]; }
    int holdCount() const { return static_cast<int>(holds.size()); }

private:
    struct Hold {
        Token token = 0;
        Kind kind = Kind::Busy;
        eng::RefPtr<eng::Node> holder;
        // The holder as a bubble, or null: looked up once, since dropOrphans asks every frame.
        const BubbleSprite* bubble = nullptr;
        void setHolder(eng::Node* node);
    };
    void end(std::size_t index);

    std::vector<Hold> holds;
    Count counts[KIND_COUNT];
    Token nextToken = 1;
};
