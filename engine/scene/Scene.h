#pragma once
#include "engine/scene/Node.h"

namespace eng {

class PhysicsWorld;

// Root of a screen. Its content size is the design size; its anchor is ignored.
// A scene made with createWithPhysics owns a physics world that steps once per frame.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();
    ~Scene() override;

    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }

protected:
    Scene() = default;

private:
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace eng
