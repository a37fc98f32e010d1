#pragma once
#include <vector>
#include <box2d/b2_world_callbacks.h>

namespace eng {

class PhysicsBody;
class PhysicsWorld;

// The solver's callbacks for one world: filters pairs by the bodies' category and collision
// masks, turns first touches into the world's contact-begin calls, and keeps the pairs the
// listener let through apart for as long as they touch. Internal to the physics adapter.
class PhysicsContactRouter : public b2ContactFilter, public b2ContactListener {
public:
    explicit PhysicsContactRouter(PhysicsWorld& world) : _world(world) { _passing.reserve(PASSING_ROOM); }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // The body a fixture belongs to; null once that body has left the world.
    static PhysicsBody* bodyOf(b2Fixture* fixture);

private:
    PhysicsWorld& _world;
    // Room for a whole board's fruits in the pots at once.
    static constexpr std::size_t PASSING_ROOM = 192;

    bool isPassing(const b2Contact* contact) const;

    // The solver re-enables every contact on each update, so a pass-through must be renewed
    // in every PreSolve until the pair separates. A few at a time (fruits dropping into the
    // pots): a flat list that keeps its storage, so a landing allocates nothing.
    std::vector<b2Contact*> _passing;
};

}  // namespace eng
