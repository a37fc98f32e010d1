#include "engine/physics/PhysicsWorld.h"
#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactRouter.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

using namespace physics_units;

namespace {

// One standard gravity, in design units/s^2.
constexpr Vec2 DEFAULT_GRAVITY{0.0f, -980.0f};

void eraseValue(std::vector<PhysicsBody*>& bodies, PhysicsBody* body) {
    bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end());
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene)
    : _scene(scene),
      _router(std::make_unique<PhysicsContactRouter>(*this)),
      _solver(std::make_unique<b2World>(toMetres(DEFAULT_GRAVITY))) {
    _solver->SetContactFilter(_router.get());
    _solver->SetContactListener(_router.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Nodes may outlive the scene's world (the scene's children are released after this):
    // cut every body loose before the solver frees the solver bodies.
    for (PhysicsBody* body : _bodies) body->onWorldDestroyed();
    _bodies.clear();
    _deferred.clear();
    _doomed.clear();
    _solver.reset();
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    _solver->SetGravity(toMetres(gravity));
    for (PhysicsBody* body : _bodies) {
        if (body->_b2Body != nullptr) body->_b2Body->SetAwake(true);
    }
}

Vec2 PhysicsWorld::getGravity() const {
    return toUnits(_solver->GetGravity());
}

void PhysicsWorld::setSubsteps(int substeps) {
    _substeps = std::max(1, substeps);
}

void PhysicsWorld::setIterations(int velocityIterations, int positionIterations) {
    _velocityIterations = std::max(1, velocityIterations);
    _positionIterations = std::max(1, positionIterations);
}

bool PhysicsWorld::isLocked() const {
    return _solver->IsLocked();
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0.0f || _stepping) return;
    // With nothing awake that could move, a solver step changes nothing but still costs its
    // fixed set-up (timers, islands) ten times a frame: the bulk of a quiet level's frame.
    if (!hasMovingBody()) return;
    _stepping = true;
    followStaticNodes();
    const float substepTime = dt / static_cast<float>(_substeps);
    for (int i = 0; i < _substeps; ++i) {
        for (std::size_t j = 0; j < _bodies.size(); ++j) _bodies[j]->applyForcesForSubstep();
        _solver->Step(substepTime, _velocityIterations, _positionIterations);
        applyDeferred();
    }
    writeBackTransforms();
    _stepping = false;
}

bool PhysicsWorld::hasMovingBody() const {
    for (const PhysicsBody* body : _bodies) {
        const b2Body* solverBody = body->_b2Body;
        if (solverBody == nullptr || solverBody->GetType() != b2_dynamicBody || !solverBody->IsEnabled()) continue;
        // An asleep body with a standing force would be woken by that force.
        if (solverBody->IsAwake() || body->_force != Vec2::ZERO || body->_torque != 0.0f) return true;
    }
    return false;
}

void PhysicsWorld::setContactBeginListener(ContactBeginListener listener, Node* owner) {
    _contactBegin = std::move(listener);
    _listenerOwner = owner;
}

void PhysicsWorld::removeContactBeginListener() {
    _contactBegin = nullptr;
    _listenerOwner = nullptr;
}

bool PhysicsWorld::listenerActive() const {
    if (!_contactBegin) return false;
    if (_listenerOwner == nullptr) return true;
    Scheduler* scheduler = _listenerOwner->getScheduler();
    return _listenerOwner->isRunning() && (scheduler == nullptr || !scheduler->isTargetPaused(_listenerOwner));
}

bool PhysicsWorld::dispatchContactBegin(PhysicsContact& contact) {
    if (!listenerActive()) return true;
    // A copy: the listener may replace itself while it runs.
    ContactBeginListener listener = _contactBegin;
    return listener(contact);
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) _bodies.push_back(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body, b2Body* solverBody) {
    eraseValue(_bodies, body);
    eraseValue(_deferred, body);
    if (solverBody == nullptr) return;
    // From here on the solver's callbacks see a body without an owner and ignore it.
    solverBody->GetUserData().pointer = 0;
    if (isLocked()) {
        _doomed.push_back(solverBody);
    } else {
        _solver->DestroyBody(solverBody);
    }
}

void PhysicsWorld::deferChanges(PhysicsBody* body) {
    if (std::find(_deferred.begin(), _deferred.end(), body) == _deferred.end()) _deferred.push_back(body);
}

void PhysicsWorld::applyDeferred() {
    // The solver is unlocked here, so nothing joins either list while its copy is walked.
    _doomedDraining.swap(_doomed);
    for (b2Body* solverBody : _doomedDraining) _solver->DestroyBody(solverBody);
    _doomedDraining.clear();
    _deferredDraining.swap(_deferred);
    for (PhysicsBody* body : _deferredDraining) {
        const unsigned changes = body->_deferredChanges;
        body->_deferredChanges = 0;
        body->applyChanges(changes);
    }
    _deferredDraining.clear();
}

void PhysicsWorld::writeBackTransforms() {
    _writingBack = true;
    // By index: a node's overridden setPosition could remove bodies while this runs.
    for (std::size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->writeTransformToNode();
    _writingBack = false;
}

void PhysicsWorld::followStaticNodes() {
    for (std::size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->followStaticNode();
}

}  // namespace eng
