#pragma once
#include <cstddef>
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

namespace eng {

class Node;

// Two bodies that have just started to touch, handed to the world's contact-begin listener.
// Valid only during the call: the bodies, shapes and nodes may be gone once it returns.
class PhysicsContact {
public:
    PhysicsContact(PhysicsBody* bodyA, std::size_t shapeIndexA, PhysicsBody* bodyB, std::size_t shapeIndexB)
        : _bodyA(bodyA), _bodyB(bodyB), _shapeIndexA(shapeIndexA), _shapeIndexB(shapeIndexB) {}

    PhysicsBody* getBodyA() const { return _bodyA; }
    PhysicsBody* getBodyB() const { return _bodyB; }
    const PhysicsShape& getShapeA() const { return _bodyA->getShapes()[_shapeIndexA]; }
    const PhysicsShape& getShapeB() const { return _bodyB->getShapes()[_shapeIndexB]; }
    Node* getNodeA() const { return _bodyA->getNode(); }
    Node* getNodeB() const { return _bodyB->getNode(); }
    // The bodies' tags.
    int getTagA() const { return _bodyA->getTag(); }
    int getTagB() const { return _bodyB->getTag(); }

private:
    PhysicsBody* _bodyA;
    PhysicsBody* _bodyB;
    std::size_t _shapeIndexA;
    std::size_t _shapeIndexB;
};

}  // namespace eng
