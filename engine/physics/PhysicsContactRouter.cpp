/*
 * Gates each pair of fixtures in two stages: the collision masks decide whether the solver pairs
 * them at all, then the contact-test masks decide whether the world's listener is asked about the
 * touch. A refusal from the listener is remembered by contact pointer, and PreSolve reads that
 * list until EndContact clears the entry.
 */
#include "engine/physics/PhysicsContactRouter.h"
#include <algorithm>
#include <cstdint>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Both directions must share a bit: categories 2 and 4 with masks 4 and 1 give 4 & 4 != 0 but 2 &
// 1 == 0, so the pair fails. A zero mask on either side therefore rules the pair out.
bool masksMeet(int categoryA, int maskB, int categoryB, int maskA) {
    return (static_cast<uint32_t>(categoryA) & static_cast<uint32_t>(maskB)) != 0 &&
           (static_cast<uint32_t>(categoryB) & static_cast<uint32_t>(maskA)) != 0;
}

}  // namespace

PhysicsBody* PhysicsContactRouter::bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsBody*>(fixture->GetBody()->GetUserData().pointer);
}

bool PhysicsContactRouter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    PhysicsBody* a = bodyOf(fixtureA);
    PhysicsBody* b = bodyOf(fixtureB);
    if (a == nullptr || b == nullptr) return false;
    return masksMeet(a->getCategoryBitmask(), b->getCollisionBitmask(), b->getCategoryBitmask(),
                     a->getCollisionBitmask());
}

void PhysicsContactRouter::BeginContact(b2Contact* contact) {
    PhysicsBody* a = bodyOf(contact->GetFixtureA());
    PhysicsBody* b = bodyOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return;
    if (!masksMeet(a->getCategoryBitmask(), b->getContactTestBitmask(), b->getCategoryBitmask(),
                   a->getContactTestBitmask())) {
        return;
    }
    PhysicsContact event(a, contact->GetFixtureA()->GetUserData().pointer, b,
                         contact->GetFixtureB()->GetUserData().pointer);
    if (!_world.dispatchContactBegin(event)) {
        // EndContact erases a single entry, so a duplicate would leave a stale pointer behind.
        if (!isPassing(contact)) _passing.push_back(contact);
        contact->SetEnabled(false);
    }
}

void PhysicsContactRouter::EndContact(b2Contact* contact) {
    // Looks up the pointer alone, without bodyOf, so it also works when destroying an ownerless
    // solver body ends the contact. Order carries no meaning, so the last entry fills the gap.
    auto found = std::find(_passing.begin(), _passing.end(), contact);
    if (found == _passing.end()) return;
    *found = _passing.back();
    _passing.pop_back();
}

bool PhysicsContactRouter::isPassing(const b2Contact* contact) const {
    return std::find(_passing.begin(), _passing.end(), contact) != _passing.end();
}

void PhysicsContactRouter::PreSolve(b2Contact* contact, const b2Manifold*) {
    // A body removed earlier in this step is still in the solver until the step ends.
    if (isPassing(contact) || bodyOf(contact->GetFixtureA()) == nullptr ||
        bodyOf(contact->GetFixtureB()) == nullptr) {
        contact->SetEnabled(false);
    }
}

}  // namespace eng
