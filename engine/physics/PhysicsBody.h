#pragma once
#include <vector>
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsShape.h"

class b2Body;

namespace eng {

class Node;
class PhysicsWorld;

// Everything a body starts with; PhysicsBody::create(def) copies it.
struct PhysicsBodyDef {
    bool dynamic = true;
    int tag = 0;
    // Bit masks over 32 categories. Two bodies collide when each one's category meets the
    // other's collision mask; the contact-begin listener hears them when each one's category
    // meets the other's contact-test mask.
    int categoryBitmask = -1;    // in every category
    int collisionBitmask = -1;   // collides with every category
    int contactTestBitmask = 0;  // reports no contacts
    float linearDamping = 0.0f;  // 1/s: the velocity shrinks by this fraction per second
    float angularDamping = 0.0f; // 1/s
    bool gravityEnabled = true;
    bool rotationEnabled = true;
    std::vector<PhysicsShape> shapes;
};

// A rigid body that moves its node. The node retains the body (Node::setPhysicsBody); the
// solver's body exists only while the node is part of a running scene that has a physics
// world, and every setting below is kept across leaving and re-entering a scene.
// Units: positions and lengths in design units, velocities in units/s, angles in degrees
// clockwise (as nodes turn), masses in kg, impulses in kg*units/s, forces in kg*units/s^2.
// Any call is legal at any time, also from the contact listener during a step: changes the
// solver cannot take mid-step are applied right after the step.
class PhysicsBody : public Ref {
public:
    static PhysicsBody* create(const PhysicsBodyDef& def = {});
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {},
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {},
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                      const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgeSegment(const Vec2& from, const Vec2& to, const PhysicsMaterial& material = {});
    ~PhysicsBody() override;

    // --- shapes ------------------------------------------------------------------------------
    // Returns false (and logs) for an outline the solver cannot take.
    bool addShape(const PhysicsShape& shape);
    void removeAllShapes();
    const std::vector<PhysicsShape>& getShapes() const { return _shapes; }

    // --- kind and filtering ------------------------------------------------------------------
    // Static bodies never move and stay where their node is.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setCategoryBitmask(int mask);
    int getCategoryBitmask() const { return _categoryBitmask; }
    void setCollisionBitmask(int mask);
    int getCollisionBitmask() const { return _collisionBitmask; }
    void setContactTestBitmask(int mask) { _contactTestBitmask = mask; }
    int getContactTestBitmask() const { return _contactTestBitmask; }
    // A disabled body takes no part in the simulation: it neither moves nor touches anything.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // --- mass --------------------------------------------------------------------------------
    // kg. 0 (the default) derives the mass from the shapes' densities.
    void setMass(float mass);
    float getMass() const;
    // kg*units^2 about the centre of mass. 0 (the default) derives it from the shapes, scaled
    // to an explicit mass if one is set.
    void setMoment(float moment);
    float getMoment() const;

    // --- motion ------------------------------------------------------------------------------
    void setVelocity(const Vec2& velocity);  // units/s
    Vec2 getVelocity() const;
    void setAngularVelocity(float degreesPerSecond);  // clockwise positive
    float getAngularVelocity() const;
    void setLinearDamping(float damping);  // 1/s
    float getLinearDamping() const { return _linearDamping; }
    void setAngularDamping(float damping);  // 1/s
    float getAngularDamping() const { return _angularDamping; }
    void setGravityEnable(bool enabled);
    bool isGravityEnabled() const { return _gravityEnabled; }
    void setRotationEnable(bool enabled);
    bool isRotationEnabled() const { return _rotationEnabled; }

    // A sudden change of momentum (kg*units/s) at `offset` units from the anchor point, in
    // world axes. Applied at once, or when the body next enters a world.
    void applyImpulse(const Vec2& impulse, const Vec2& offset = Vec2::ZERO);
    // A continuous force (kg*units/s^2) at `offset` units from the anchor point, in world axes;
    // forces add up and keep acting on every step until resetForces().
    void applyForce(const Vec2& force, const Vec2& offset = Vec2::ZERO);
    void resetForces();
    // Stops the body as if it were new: no velocity, no spin, no standing forces and no
    // impulse still waiting for a solver body (a pooled node's body starts its next use still).
    void resetMotion();

    // --- node and world ----------------------------------------------------------------------
    Node* getNode() const { return _node; }
    // The world the body is simulated in, null while its node is outside a physics scene.
    PhysicsWorld* getWorld() const { return _world; }

    // Called by Node::setPhysicsBody. Joins the world at once when the node is running.
    void attachToNode(Node* node);
    // Called when the node drops the body or dies: leaves the world and forgets the node.
    void detachFromNode();
    // Called from Node::onEnter / onExit.
    void onNodeEnter();
    void onNodeExit();
    // Called when game code moves or turns the node: the body jumps there.
    void syncFromNode();

private:
    friend class PhysicsWorld;

    // What a change needs to push into the solver's body.
    enum Change : unsigned {
        CHANGE_TYPE = 1u << 0,
        CHANGE_SHAPES = 1u << 1,  // fixtures rebuilt; includes mass and filtering
        CHANGE_MASS = 1u << 2,
        CHANGE_FILTER = 1u << 3,
        CHANGE_ENABLED = 1u << 4,
        CHANGE_TRANSFORM = 1u << 5,
        CHANGE_VELOCITY = 1u << 6,
        CHANGE_MOTION = 1u << 7,  // damping, gravity, rotation lock
        CHANGE_IMPULSE = 1u << 8,
        CHANGE_CREATE = 1u << 9,  // the node entered during a step: make the solver body after it
    };

    PhysicsBody() = default;
    PhysicsWorld* worldOfNode() const;
    void joinWorld(PhysicsWorld* world);
    void createSolverBody();
    void leaveWorld();
    void change(unsigned changes);
    void applyChanges(unsigned changes);
    void createFixtures();
    void destroyFixtures();
    void applyMass();
    void applyTransformFromNode();
    void nodeWorldTransform(Vec2& position, float& rotation) const;  // units, clockwise degrees
    void applyPendingImpulse();
    // Used by the world.
    void applyForcesForSubstep();
    void writeTransformToNode();
    void followStaticNode();
    void onWorldDestroyed();

    std::vector<PhysicsShape> _shapes;
    bool _dynamic = true;
    int _tag = 0;
    int _categoryBitmask = -1;
    int _collisionBitmask = -1;
    int _contactTestBitmask = 0;
    bool _enabled = true;
    float _mass = 0.0f;    // kg, 0 = from densities
    float _moment = 0.0f;  // kg*units^2, 0 = from shapes
    Vec2 _velocity;               // units/s, kept while outside a world
    float _angularVelocity = 0;   // degrees/s clockwise, kept while outside a world
    float _linearDamping = 0.0f;  // 1/s
    float _angularDamping = 0.0f; // 1/s
    bool _gravityEnabled = true;
    bool _rotationEnabled = true;
    Vec2 _force;                  // kg*units/s^2, world axes
    float _torque = 0.0f;         // kg*units^2/s^2, counter-clockwise (the cross product's sense)
    Vec2 _pendingImpulse;         // kg*units/s, waiting for a solver body
    float _pendingAngularImpulse = 0.0f;  // kg*units^2/s, counter-clockwise

    Node* _node = nullptr;  // not retained: the node owns the body
    PhysicsWorld* _world = nullptr;
    b2Body* _b2Body = nullptr;
    unsigned _deferredChanges = 0;
};

}  // namespace eng
