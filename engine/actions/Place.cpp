/*
 * Sets a node's position in a single update whatever progress value is passed, and clones by
 * carrying over the stored position.
 */
#include "engine/actions/Place.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return finishCreate(action, true, "Place");
}

Place* Place::clone() const { return Place::create(_position); }

void Place::update(float) { _target->setPosition(_position); }

}  // namespace eng
