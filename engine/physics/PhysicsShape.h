#pragma once
#include <vector>
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

namespace eng {

enum class PhysicsShapeType { Circle, Box, Polygon, Edge };

// One piece of a body's outline, in design units of the scene (the node's scale is not
// applied), placed relative to the node's anchor point and turning with the node.
struct PhysicsShape {
    // The solver's limit on the corners of one convex polygon.
    static constexpr std::size_t MAX_POLYGON_POINTS = 8;

    PhysicsShapeType type = PhysicsShapeType::Circle;
    float radius = 0.0f;       // design units; circles only
    Size size;                 // design units, full width and height; boxes only
    std::vector<Vec2> points;  // design units; polygons 3..8 (their convex hull is used), edges 2
    Vec2 offset;               // design units from the anchor point to the circle's or box's
                               // centre, or added to every polygon and edge point
    PhysicsMaterial material;

    static PhysicsShape circle(float radius, const PhysicsMaterial& material = {}, const Vec2& offset = Vec2::ZERO);
    static PhysicsShape box(const Size& size, const PhysicsMaterial& material = {}, const Vec2& offset = Vec2::ZERO);
    static PhysicsShape polygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                const Vec2& offset = Vec2::ZERO);
    // A two-sided segment, for thin walls and floors.
    static PhysicsShape edge(const Vec2& from, const Vec2& to, const PhysicsMaterial& material = {});

    // False for outlines the solver cannot take: non-positive sizes, a polygon with the wrong
    // number of points or no area, an edge of zero length.
    bool isValid() const;
};

}  // namespace eng
