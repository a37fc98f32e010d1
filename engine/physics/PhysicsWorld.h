#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "engine/base/Vec2.h"

class b2Body;
class b2World;

namespace eng {

class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsContactRouter;
class Scene;

// The simulation of one scene, in design units. Owned by its Scene (Scene::createWithPhysics),
// which calls step() once per frame after the actions have run, while auto step is on.
// After each step every dynamic body's node is moved to the body (position in its parent's
// space, rotation in clockwise degrees); static bodies follow their nodes.
// Bodies join the world when their node enters the scene and leave it when the node exits.
// Bodies removed during a step (for instance by the contact listener) are destroyed right
// after the solver's step, never inside it.
class PhysicsWorld {
public:
    // Returns true to let the two bodies collide, false to let them pass through each other
    // for as long as this contact lasts (until they separate).
    using ContactBeginListener = std::function<bool(PhysicsContact&)>;

    static constexpr int DEFAULT_VELOCITY_ITERATIONS = 8;
    static constexpr int DEFAULT_POSITION_ITERATIONS = 3;

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* getScene() const { return _scene; }

    // Design units/s^2; (0, -980) by default, one standard gravity at 100 units per metre.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;

    // Each frame's dt is split into this many equal solver steps (at least 1; 1 by default).
    void setSubsteps(int substeps);
    int getSubsteps() const { return _substeps; }
    // Solver passes per substep; more passes give stiffer stacks and contacts.
    void setIterations(int velocityIterations, int positionIterations);
    int getVelocityIterations() const { return _velocityIterations; }
    int getPositionIterations() const { return _positionIterations; }

    // The scene steps the world by each frame's dt while auto step is on (the default); with
    // it off only the caller's own step() calls advance the world.
    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    bool isAutoStep() const { return _autoStep; }
    // Advances the simulation by dt seconds. Ignored when dt <= 0 and when called from inside
    // a step (from the contact listener).
    void step(float dt);

    // Heard during the step, on the main thread, for pairs whose masks ask for it. While
    // `owner` (not retained; may be null) is paused or not running the listener is skipped
    // and the pair collides. The listener may remove nodes and bodies; structural game work
    // belongs in Scheduler::performFunctionInMainThread all the same.
    void setContactBeginListener(ContactBeginListener listener, Node* owner = nullptr);
    void removeContactBeginListener();

    // The bodies in the world now (a copy: safe to change the world while walking it).
    std::vector<PhysicsBody*> getAllBodies() const { return _bodies; }
    // Calls `visit(PhysicsBody*)` for each body of getAllBodies(), in that order and just as
    // safely (bodies may come and go meanwhile), without a new list on the heap each time: the
    // list is copied into a buffer the world keeps, for a per-frame walk. A walk started from
    // inside a walk takes its own copy. `visit` must not destroy this world.
    template <typename Visit>
    void forEachBody(Visit&& visit);
    // True while the solver is stepping (inside contact callbacks).
    bool isLocked() const;

private:
    friend class PhysicsBody;
    friend class PhysicsContactRouter;

    b2World* solver() const { return _solver.get(); }
    void addBody(PhysicsBody* body);
    // Takes the body out of every list; its solver body is destroyed now or after the step.
    void removeBody(PhysicsBody* body, b2Body* solverBody);
    void deferChanges(PhysicsBody* body);
    void applyDeferred();
    void writeBackTransforms();
    void followStaticNodes();
    bool hasMovingBody() const;
    bool isWritingBack() const { return _writingBack; }
    bool listenerActive() const;
    bool dispatchContactBegin(PhysicsContact& contact);

    Scene* _scene;
    std::unique_ptr<PhysicsContactRouter> _router;
    std::unique_ptr<b2World> _solver;
    int _substeps = 1;
    int _velocityIterations = DEFAULT_VELOCITY_ITERATIONS;
    int _positionIterations = DEFAULT_POSITION_ITERATIONS;
    bool _autoStep = true;
    bool _stepping = false;
    bool _writingBack = false;
    ContactBeginListener _contactBegin;
    Node* _listenerOwner = nullptr;
    std::vector<PhysicsBody*> _bodies;        // not retained: a body leaves before it dies
    std::vector<PhysicsBody*> _deferred;      // bodies with changes waiting for the step's end
    std::vector<b2Body*> _doomed;             // solver bodies to destroy after the step
    // applyDeferred's working copies of the two lists above, kept so a frame of landings
    // (every fruit reaching a pot is deferred) reuses their storage.
    std::vector<PhysicsBody*> _deferredDraining;
    std::vector<b2Body*> _doomedDraining;
    std::vector<PhysicsBody*> _walk;          // forEachBody's copy of _bodies
    bool _walking = false;
};

template <typename Visit>
void PhysicsWorld::forEachBody(Visit&& visit) {
    if (_walking) {
        for (PhysicsBody* body : getAllBodies()) visit(body);
        return;
    }
    _walking = true;
    _walk.assign(_bodies.begin(), _bodies.end());
    for (PhysicsBody* body : _walk) visit(body);
    _walking = false;
}

}  // namespace eng
