/*
 * Builds shape descriptions as plain values and judges whether their outlines are usable. The
 * factories check nothing and hand back even a bad outline, so isValid is where sizes, point
 * counts and minimum extents are tested.
 */
#include "engine/physics/PhysicsShape.h"
#include <cmath>

namespace eng {

namespace {

// Below this (square design units) the solver welds a polygon into nothing.
constexpr float MIN_POLYGON_AREA = 1.0f;
// Points closer than this (design units) are welded together by the solver.
constexpr float MIN_EDGE_LENGTH = 0.5f;

// Shoelace sum, with the modulo closing the outline from the last point to the first. A 10 x 10
// square from the origin sums to 200, giving 100; the absolute value makes either winding count
// the same. No points give 0.
float polygonArea(const std::vector<Vec2>& points) {
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        twiceArea += points[i].cross(points[(i + 1) % points.size()]);
    }
    return std::fabs(twiceArea) * 0.5f;
}

}  // namespace

PhysicsShape PhysicsShape::circle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsShape shape;
    shape.type = PhysicsShapeType::Circle;
    shape.radius = radius;
    shape.offset = offset;
    shape.material = material;
    return shape;
}

PhysicsShape PhysicsShape::box(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsShape shape;
    shape.type = PhysicsShapeType::Box;
    shape.size = size;
    shape.offset = offset;
    shape.material = material;
    return shape;
}

PhysicsShape PhysicsShape::polygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                   const Vec2& offset) {
    PhysicsShape shape;
    shape.type = PhysicsShapeType::Polygon;
    shape.points = points;
    shape.offset = offset;
    shape.material = material;
    return shape;
}

PhysicsShape PhysicsShape::edge(const Vec2& from, const Vec2& to, const PhysicsMaterial& material) {
    PhysicsShape shape;
    shape.type = PhysicsShapeType::Edge;
    // The points carry the whole placement, so offset keeps its default.
    shape.points = {from, to};
    shape.material = material;
    return shape;
}

bool PhysicsShape::isValid() const {
    switch (type) {
        case PhysicsShapeType::Circle:
            return radius > 0.0f;
        case PhysicsShapeType::Box:
            return size.width > 0.0f && size.height > 0.0f;
        case PhysicsShapeType::Polygon:
            // The limits are inclusive: the triangle (0,0), (2,0), (0,1) has area 1 and passes.
            return points.size() >= 3 && points.size() <= MAX_POLYGON_POINTS && polygonArea(points) >= MIN_POLYGON_AREA;
        case PhysicsShapeType::Edge:
            // The count is tested first because both points are then indexed.
            return points.size() == 2 && points[0].distance(points[1]) >= MIN_EDGE_LENGTH;
    }
    // Reached only when type holds a value outside the enumerators.
    return false;
}

}  // namespace eng
