/*
 * Keeps a body's settings in its own fields and mirrors them into a Box2D body that exists only
 * while the attached node belongs to a scene with a physics world. Setters store a value and pass
 * a change flag to change(), which applies it at once, or defers it while the solver is locked;
 * with no solver body it does nothing, because createSolverBody() later reads the stored fields.
 * Dynamic bodies write their transform to the node, while static ones take theirs from it.
 * Lengths, angles and masses are converted on the way in and out, so callers work in node units
 * and degrees.
 */
#include "engine/physics/PhysicsBody.h"
#include <algorithm>
#include <cmath>
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include "engine/base/Log.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace eng {

using namespace physics_units;

namespace {

// A static body's node counts as moved when it is this far from its body (metres, radians).
constexpr float FOLLOW_DISTANCE_EPSILON = 1e-5f;
constexpr float FOLLOW_ANGLE_EPSILON = 1e-5f;

const char* shapeName(PhysicsShapeType type) {
    switch (type) {
        case PhysicsShapeType::Circle: return "circle";
        case PhysicsShapeType::Box: return "box";
        case PhysicsShapeType::Polygon: return "polygon";
        case PhysicsShapeType::Edge: return "edge";
    }
    // Reached only by a value outside the enumerators above, so the log line still has a word to
    // print.
    return "shape";
}

// Area moments (kg*units^2) and densities (kg/units^2) carry two length dimensions.
constexpr float areaToMetres(float perSquareUnit) { return toMetres(toMetres(perSquareUnit)); }
constexpr float areaToUnits(float perSquareMetre) { return toUnits(toUnits(perSquareMetre)); }

// Hands the new reference to the autorelease pool, so a caller that wants to keep the body must
// retain or attach it.
PhysicsBody* autoreleased(PhysicsBody* body) {
    body->autorelease();
    return body;
}

// Adds the rotation of the node and all its ancestors, ignoring scale. The sum is not wrapped: a
// node at 20 degrees under a parent at 350 gives 370, and the solver angle keeps that full value
// too. A null node gives 0.
float worldRotationOf(const Node* node) {
    float degrees = 0.0f;
    for (const Node* n = node; n != nullptr; n = n->getParent()) degrees += n->getRotation();
    return degrees;
}

}  // namespace

// Builds the body outside any world, so the fields can be written directly and addShape() touches
// no solver. One invalid shape fails the whole body: it is deleted here, before the pool has a
// claim on it, and the result is null. An empty shape list is accepted.
PhysicsBody* PhysicsBody::create(const PhysicsBodyDef& def) {
    auto* body = new PhysicsBody();
    body->_dynamic = def.dynamic;
    body->_tag = def.tag;
    body->_categoryBitmask = def.categoryBitmask;
    body->_collisionBitmask = def.collisionBitmask;
    body->_contactTestBitmask = def.contactTestBitmask;
    body->_linearDamping = def.linearDamping;
    body->_angularDamping = def.angularDamping;
    body->_gravityEnabled = def.gravityEnabled;
    body->_rotationEnabled = def.rotationEnabled;
    for (const PhysicsShape& shape : def.shapes) {
        if (!body->addShape(shape)) {
            delete body;
            return nullptr;
        }
    }
    return autoreleased(body);
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBodyDef def;
    def.shapes.push_back(PhysicsShape::circle(radius, material, offset));
    return create(def);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBodyDef def;
    def.shapes.push_back(PhysicsShape::box(size, material, offset));
    return create(def);
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    PhysicsBodyDef def;
    def.shapes.push_back(PhysicsShape::polygon(points, material, offset));
    return create(def);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& from, const Vec2& to, const PhysicsMaterial& material) {
    PhysicsBodyDef def;
    // A Box2D edge has no area and so adds no mass, which suits a static body.
    def.dynamic = false;
    def.shapes.push_back(PhysicsShape::edge(from, to, material));
    return create(def);
}

PhysicsBody::~PhysicsBody() {
    leaveWorld();
}

// --- shapes ----------------------------------------------------------------------------------

bool PhysicsBody::addShape(const PhysicsShape& shape) {
    if (!shape.isValid()) {
        log("PhysicsBody: ignored an invalid %s shape", shapeName(shape.type));
        return false;
    }
    // The whole fixture set is rebuilt from _shapes, so the list must be up to date before the
    // change is announced.
    _shapes.push_back(shape);
    change(CHANGE_SHAPES);
    return true;
}

void PhysicsBody::removeAllShapes() {
    _shapes.clear();
    change(CHANGE_SHAPES);
}

// --- settings --------------------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
    _dynamic = dynamic;
    change(CHANGE_TYPE);
}

void PhysicsBody::setCategoryBitmask(int mask) {
    _categoryBitmask = mask;
    change(CHANGE_FILTER);
}

void PhysicsBody::setCollisionBitmask(int mask) {
    _collisionBitmask = mask;
    change(CHANGE_FILTER);
}

void PhysicsBody::setEnabled(bool enabled) {
    _enabled = enabled;
    change(CHANGE_ENABLED);
}

void PhysicsBody::setMass(float mass) {
    // Zero means no override: the mass then comes from the shapes' densities. A negative value is
    // clamped to that same meaning.
    _mass = std::max(0.0f, mass);
    change(CHANGE_MASS);
}

// With a solver body this is the mass in effect, derived or overridden; without one it is just the
// override, so 0 if none was set.
float PhysicsBody::getMass() const {
    return _b2Body != nullptr ? _b2Body->GetMass() : _mass;
}

void PhysicsBody::setMoment(float moment) {
    _moment = std::max(0.0f, moment);
    change(CHANGE_MASS);
}

float PhysicsBody::getMoment() const {
    if (_b2Body == nullptr) return _moment;
    const b2Vec2 centre = _b2Body->GetLocalCenter();
    return areaToUnits(_b2Body->GetInertia() - _b2Body->GetMass() * b2Dot(centre, centre));
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    _velocity = velocity;
    change(CHANGE_VELOCITY);
}

Vec2 PhysicsBody::getVelocity() const {
    return _b2Body != nullptr ? toUnits(_b2Body->GetLinearVelocity()) : _velocity;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    change(CHANGE_VELOCITY);
}

float PhysicsBody::getAngularVelocity() const {
    return _b2Body != nullptr ? toNodeAngle(_b2Body->GetAngularVelocity()) : _angularVelocity;
}

void PhysicsBody::setLinearDamping(float damping) {
    _linearDamping = damping;
    change(CHANGE_MOTION);
}

void PhysicsBody::setAngularDamping(float damping) {
    _angularDamping = damping;
    change(CHANGE_MOTION);
}

void PhysicsBody::setGravityEnable(bool enabled) {
    _gravityEnabled = enabled;
    change(CHANGE_MOTION);
}

void PhysicsBody::setRotationEnable(bool enabled) {
    _rotationEnabled = enabled;
    change(CHANGE_MOTION);
}

void PhysicsBody::applyImpulse(const Vec2& impulse, const Vec2& offset) {
    // Impulses add up until applyPendingImpulse() spends them, so several given before the body
    // joins a world, or during a step, all count. The offset is measured from the body's position
    // along world axes.
    _pendingImpulse += impulse;
    _pendingAngularImpulse += offset.cross(impulse);
    change(CHANGE_IMPULSE);
}

void PhysicsBody::applyForce(const Vec2& force, const Vec2& offset) {
    // No change flag is needed: applyForcesForSubstep() reads these sums directly. The force keeps
    // acting until resetForces() is called.
    _force += force;
    _torque += offset.cross(force);
}

void PhysicsBody::resetForces() {
    _force = Vec2::ZERO;
    _torque = 0.0f;
}

void PhysicsBody::resetMotion() {
    // Cleared before the velocities are set, so an impulse still waiting cannot set the body
    // moving again when it is applied.
    _pendingImpulse = Vec2::ZERO;
    _pendingAngularImpulse = 0.0f;
    setVelocity(Vec2::ZERO);
    setAngularVelocity(0.0f);
    resetForces();
}

// --- node and world --------------------------------------------------------------------------

void PhysicsBody::attachToNode(Node* node) {
    if (_node == node) return;
    // The old node's world is left first, since joinWorld() ignores a body that already has one. A
    // node that is not running yet joins later, through onNodeEnter().
    detachFromNode();
    _node = node;
    if (_node != nullptr && _node->isRunning()) onNodeEnter();
}

void PhysicsBody::detachFromNode() {
    leaveWorld();
    _node = nullptr;
}

void PhysicsBody::onNodeEnter() {
    if (_node != nullptr) joinWorld(worldOfNode());
}

void PhysicsBody::onNodeExit() {
    // The node stays attached, so entering again rejoins a world with the velocities leaveWorld()
    // saved.
    leaveWorld();
}

void PhysicsBody::syncFromNode() {
    // While the world writes solver results to the nodes, a node's move comes from the solver, and
    // pushing it back would only overwrite the body with a converted copy of its own transform.
    if (_world == nullptr || _world->isWritingBack()) return;
    change(CHANGE_TRANSFORM);
}

// Climbs to the topmost ancestor; only a Scene there can supply a world. Needs an attached node,
// which onNodeEnter() checks.
PhysicsWorld* PhysicsBody::worldOfNode() const {
    const Node* root = _node;
    while (root->getParent() != nullptr) root = root->getParent();
    const auto* scene = dynamic_cast<const Scene*>(root);
    return scene != nullptr ? scene->getPhysicsWorld() : nullptr;
}

void PhysicsBody::joinWorld(PhysicsWorld* world) {
    if (world == nullptr || _world != nullptr) return;
    _world = world;
    _world->addBody(this);
    // The create flag is set by hand because change() drops everything while there is no solver
    // body.
    if (_world->isLocked()) {
        // The solver cannot add bodies while it steps.
        _deferredChanges |= CHANGE_CREATE;
        _world->deferChanges(this);
    } else {
        createSolverBody();
    }
}

void PhysicsBody::createSolverBody() {
    b2BodyDef def;
    // Lets code that is handed the Box2D body find its way back to this object.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _b2Body = _world->solver()->CreateBody(&def);
    createFixtures();
    // Shapes are left out because the fixtures were just made, and mass because the type and
    // motion steps add it. A new Box2D body is static by default, so the type has to be pushed as
    // well.
    applyChanges(CHANGE_TYPE | CHANGE_FILTER | CHANGE_ENABLED | CHANGE_TRANSFORM | CHANGE_VELOCITY | CHANGE_MOTION |
                 CHANGE_IMPULSE);
}

// Safe to repeat: without a world it does nothing. The live velocities are read back before the
// solver body goes, so the getters keep answering and a later join resumes the motion.
void PhysicsBody::leaveWorld() {
    if (_world == nullptr) return;
    if (_b2Body != nullptr) {
        _velocity = toUnits(_b2Body->GetLinearVelocity());
        _angularVelocity = toNodeAngle(_b2Body->GetAngularVelocity());
    }
    _world->removeBody(this, _b2Body);
    _b2Body = nullptr;
    _world = nullptr;
    _deferredChanges = 0;
}

// Unlike leaveWorld(), this calls neither the world nor the solver body, so the velocities fall
// back to the values last stored here.
void PhysicsBody::onWorldDestroyed() {
    _b2Body = nullptr;
    _world = nullptr;
    _deferredChanges = 0;
}

// --- pushing settings into the solver --------------------------------------------------------

void PhysicsBody::change(unsigned changes) {
    if (_b2Body == nullptr) return;  // a solver body made later reads every setting
    // Box2D forbids changes such as new fixtures or transforms during a step. The flags are
    // merged, and since they carry no values, what gets applied is whatever the fields hold by
    // then.
    if (_world->isLocked()) {
        _deferredChanges |= changes;
        _world->deferChanges(this);
    } else {
        applyChanges(changes);
    }
}

// The order matters. Steps that disturb the mass add CHANGE_MASS to the local flags, so
// applyMass() runs once after them all. The type comes before the velocity because Box2D ignores
// velocities on static bodies, and the impulse comes last because its effect depends on the final
// mass and adds to the velocity.
void PhysicsBody::applyChanges(unsigned changes) {
    if (changes & CHANGE_CREATE) {
        createSolverBody();
        return;
    }
    if (_b2Body == nullptr) return;
    if (changes & CHANGE_SHAPES) {
        destroyFixtures();
        createFixtures();
        changes |= CHANGE_MASS;
    }
    if (changes & CHANGE_TYPE) {
        _b2Body->SetType(_dynamic ? b2_dynamicBody : b2_staticBody);
        changes |= CHANGE_MASS;
    }
    if (changes & CHANGE_FILTER) {
        // The masks are not copied into the fixtures; refiltering makes Box2D ask again whether
        // existing contacts should collide.
        for (b2Fixture* fixture = _b2Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
            fixture->Refilter();
        }
    }
    if (changes & CHANGE_ENABLED) _b2Body->SetEnabled(_enabled);
    if (changes & CHANGE_TRANSFORM) applyTransformFromNode();
    if (changes & CHANGE_VELOCITY) {
        _b2Body->SetLinearVelocity(toMetres(_velocity));
        _b2Body->SetAngularVelocity(toSolverAngle(_angularVelocity));
    }
    if (changes & CHANGE_MOTION) {
        _b2Body->SetLinearDamping(_linearDamping);
        _b2Body->SetAngularDamping(_angularDamping);
        _b2Body->SetGravityScale(_gravityEnabled ? 1.0f : 0.0f);
        // Locking rotation recomputes the mass from the densities.
        _b2Body->SetFixedRotation(!_rotationEnabled);
        changes |= CHANGE_MASS;
    }
    if (changes & CHANGE_MASS) applyMass();
    if (changes & CHANGE_IMPULSE) applyPendingImpulse();
    // A sleeping body would not react to the new settings, and writeTransformToNode() skips
    // sleepers.
    _b2Body->SetAwake(true);
}

void PhysicsBody::createFixtures() {
    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        const PhysicsShape& shape = _shapes[i];
        b2FixtureDef def;
        // A density is per area, so it converts the opposite way to an area: at 100 units per
        // metre, 0.001 kg per square unit becomes 10 kg per square metre.
        def.density = areaToUnits(shape.material.density);
        def.friction = shape.material.friction;
        def.restitution = shape.material.restitution;
        // The fixture carries its shape's index in _shapes, so reordering that list requires
        // rebuilding the fixtures.
        def.userData.pointer = i;
        // Declared outside the switch because def.shape points at one of them until
        // CreateFixture() has cloned it.
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        switch (shape.type) {
            case PhysicsShapeType::Circle:
                circle.m_radius = toMetres(shape.radius);
                circle.m_p = toMetres(shape.offset);
                def.shape = &circle;
                break;
            case PhysicsShapeType::Box:
                polygon.SetAsBox(toMetres(shape.size.width * 0.5f), toMetres(shape.size.height * 0.5f),
                                 toMetres(shape.offset), 0.0f);
                def.shape = &polygon;
                break;
            case PhysicsShapeType::Polygon: {
                b2Vec2 points[PhysicsShape::MAX_POLYGON_POINTS];
                for (std::size_t j = 0; j < shape.points.size(); ++j) {
                    points[j] = toMetres(shape.points[j] + shape.offset);
                }
                polygon.Set(points, static_cast<int32>(shape.points.size()));
                def.shape = &polygon;
                break;
            }
            case PhysicsShapeType::Edge:
                edge.SetTwoSided(toMetres(shape.points[0] + shape.offset), toMetres(shape.points[1] + shape.offset));
                def.shape = &edge;
                break;
        }
        _b2Body->CreateFixture(&def);
    }
}

void PhysicsBody::destroyFixtures() {
    b2Fixture* fixture = _b2Body->GetFixtureList();
    while (fixture != nullptr) {
        // Read before the fixture is destroyed, as its link goes with it.
        b2Fixture* next = fixture->GetNext();
        _b2Body->DestroyFixture(fixture);
        fixture = next;
    }
}

// Starts again from the densities each time, so an earlier override never feeds into the next.
// Static bodies and bodies without overrides keep that result. With a derived mass of 2 and moment
// of 3, an override of mass 4 alone scales the moment to 6; a centre 0.5 m from the origin then
// makes data.I 6 + 4 * 0.25 = 7.
void PhysicsBody::applyMass() {
    _b2Body->ResetMassData();
    if (!_dynamic || (_mass <= 0.0f && _moment <= 0.0f)) return;
    b2MassData data;
    _b2Body->GetMassData(&data);
    const float centreSquared = b2Dot(data.center, data.center);
    const float derivedMass = data.mass;
    const float derivedMoment = data.I - derivedMass * centreSquared;  // kg*m^2 about the centre
    const float mass = _mass > 0.0f ? _mass : derivedMass;
    float moment = 0.0f;
    if (_moment > 0.0f) {
        moment = areaToMetres(_moment);
    } else if (derivedMass > 0.0f) {
        moment = derivedMoment * mass / derivedMass;  // same shape, scaled mass
    }
    data.mass = mass;
    data.I = moment + mass * centreSquared;  // the solver wants it about the body origin
    _b2Body->SetMassData(&data);
}

// Needs an attached node; both callers check for one first.
void PhysicsBody::nodeWorldTransform(Vec2& position, float& rotation) const {
    // The position is in the parent's space whatever the node's anchor settings.
    const Node* parent = _node->getParent();
    position = parent != nullptr ? parent->convertToWorldSpace(_node->getPosition()) : _node->getPosition();
    rotation = worldRotationOf(_node);
}

void PhysicsBody::applyTransformFromNode() {
    if (_node == nullptr) return;
    Vec2 position;
    float rotation = 0.0f;
    nodeWorldTransform(position, rotation);
    _b2Body->SetTransform(toMetres(position), toSolverAngle(rotation));
}

void PhysicsBody::applyPendingImpulse() {
    if (_dynamic && (_pendingImpulse != Vec2::ZERO || _pendingAngularImpulse != 0.0f)) {
        // Moves the turning effect from the body's position to its centre of mass. In metres, an
        // impulse (0, 2) at offset (1, 0) has moment 2; if the centre is also at (1, 0), 2 is
        // subtracted and the body does not spin.
        const b2Vec2 impulse = toMetres(_pendingImpulse);
        const b2Vec2 centreOffset = _b2Body->GetWorldCenter() - _b2Body->GetPosition();
        _b2Body->ApplyLinearImpulseToCenter(impulse, true);
        // The impulse was aimed relative to the anchor point, the solver turns about the centre.
        _b2Body->ApplyAngularImpulse(areaToMetres(_pendingAngularImpulse) - b2Cross(centreOffset, impulse), true);
    }
    // Cleared even for a static body, so an impulse it could not use does not fire if it turns
    // dynamic later.
    _pendingImpulse = Vec2::ZERO;
    _pendingAngularImpulse = 0.0f;
}

// --- called by the world ---------------------------------------------------------------------

void PhysicsBody::applyForcesForSubstep() {
    // The sums are left in place for the next substep. Applying them also wakes the body, so one
    // under a lasting force does not stay asleep.
    if (_b2Body == nullptr || !_dynamic || (_force == Vec2::ZERO && _torque == 0.0f)) return;
    const b2Vec2 force = toMetres(_force);
    const b2Vec2 centreOffset = _b2Body->GetWorldCenter() - _b2Body->GetPosition();
    _b2Body->ApplyForceToCenter(force, true);
    _b2Body->ApplyTorque(areaToMetres(_torque) - b2Cross(centreOffset, force), true);
}

void PhysicsBody::writeTransformToNode() {
    // A sleeping body has not moved, so its node is left alone.
    if (_b2Body == nullptr || _node == nullptr || !_dynamic || !_b2Body->IsEnabled() || !_b2Body->IsAwake()) return;
    const Vec2 world = toUnits(_b2Body->GetPosition());
    const Node* parent = _node->getParent();
    _node->setPosition(parent != nullptr ? parent->convertToNodeSpace(world) : world);
    const float parentRotation = parent != nullptr ? worldRotationOf(parent) : 0.0f;
    // The solver angle is a world angle: at 90 degrees under a parent turned by 30, the node
    // itself gets 60.
    _node->setRotation(toNodeAngle(_b2Body->GetAngle()) - parentRotation);
}

// Recomputes the target through the whole parent chain, so a move of any ancestor is noticed too.
void PhysicsBody::followStaticNode() {
    if (_b2Body == nullptr || _node == nullptr || _dynamic) return;
    Vec2 position;
    float rotation = 0.0f;
    nodeWorldTransform(position, rotation);
    const b2Vec2 target = toMetres(position);
    const float angle = toSolverAngle(rotation);
    // Within the tolerances the body is left as it is, which spares Box2D from updating its
    // collision tree for rounding noise.
    if ((target - _b2Body->GetPosition()).Length() > FOLLOW_DISTANCE_EPSILON ||
        std::fabs(angle - _b2Body->GetAngle()) > FOLLOW_ANGLE_EPSILON) {
        _b2Body->SetTransform(target, angle);
    }
}

}  // namespace eng
