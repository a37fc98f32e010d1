/*
 * Turns the action's progress into a point on a circle. The centre and sweep are fixed at
 * creation, the radius and start angle only when the action starts, so startWithTarget must run
 * before update.
 */
#include "core/CircleTo.h"
#include <cmath>
#include "core/Math.h"
#include "engine/scene/Node.h"

CircleTo* CircleTo::create(float duration, const eng::Vec2& center, float deltaAngle) {
    CircleTo* action = new CircleTo();
    // Not autoreleased yet, so a failed init has to delete the object here.
    if (!action->initWithDuration(duration, center, deltaAngle)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CircleTo::initWithDuration(float duration, const eng::Vec2& aCenter, float aDeltaAngle) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    center = aCenter;
    deltaAngle = aDeltaAngle;
    return true;
}

CircleTo* CircleTo::clone() const { return create(_duration, center, deltaAngle); }

CircleTo* CircleTo::reverse() const { return create(_duration, center, -deltaAngle); }

void CircleTo::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    const eng::Vec2& position = target->getPosition();
    radius = center.distance(position);
    startAngle = Math::getRotation(center, position);
}

void CircleTo::update(float t) {
    if (!_target) return;
    float angle = startAngle + deltaAngle * t;
    // Angles run clockwise from straight up, cosf and sinf counter-clockwise from the x axis: 90
    // gives 0 radians, the point right of the centre.
    float r = Math::PI * (90.0f - angle) / 180.0f;
    _target->setPosition(center + eng::Vec2(cosf(r), sinf(r)) * radius);
}
