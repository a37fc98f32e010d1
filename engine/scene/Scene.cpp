/*
 * Builds scenes in two phases, construction then init, and ties the optional physics world's life
 * and stepping to the scene that owns it.
 */
#include "engine/scene/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    Scene* scene = new Scene();
    if (scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    _physicsWorld = new PhysicsWorld(this);
    // Right after the action manager, so bodies see this frame's moves; paused with the scene.
    getScheduler()->scheduleUpdate(_physicsWorld, Scheduler::PRIORITY_SYSTEM + 1, false,
                                   [this](float dt) {
                                       // The update is registered under the world, not the scene,
                                       // so pausing the scene does not pause this entry and the
                                       // lambda has to ask about the scene itself.
                                       if (isRunning() && !getScheduler()->isTargetPaused(this) &&
                                           _physicsWorld->isAutoStep())
                                           _physicsWorld->step(dt);
                                   });
    return true;
}

Scene::~Scene() {
    if (_physicsWorld) {
        // The update lambda captures this scene and reads the world, so it comes off the scheduler
        // before either goes away.
        getScheduler()->unscheduleUpdate(_physicsWorld);
        // Children (and their bodies) go first, while the world still exists.
        removeAllChildrenWithCleanup(true);
        delete _physicsWorld;
    }
}

}  // namespace eng
