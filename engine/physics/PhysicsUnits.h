#pragma once
#include <box2d/b2_math.h>
#include "engine/base/Vec2.h"

// The one boundary between design units and the solver's metres. Only the physics adapter's
// .cpp files include this header (it pulls in the solver's headers); everything else in the
// engine and the game speaks design units.
namespace eng::physics_units {

// 100 design units per metre: a bubble (radius 28 units) becomes a 0.28 m ball, well inside
// the solver's tuned range of 0.1 m to 10 m for moving objects, and its fixed 0.5 cm contact
// slop becomes half a design unit.
inline constexpr float PTM_RATIO = 100.0f;

inline constexpr float toMetres(float units) { return units / PTM_RATIO; }
inline constexpr float toUnits(float metres) { return metres * PTM_RATIO; }
inline b2Vec2 toMetres(const Vec2& units) { return {units.x / PTM_RATIO, units.y / PTM_RATIO}; }
inline Vec2 toUnits(const b2Vec2& metres) { return {metres.x * PTM_RATIO, metres.y * PTM_RATIO}; }

// Nodes turn clockwise in degrees, the solver counter-clockwise in radians.
inline constexpr float DEGREES_PER_RADIAN = 57.29577951308232f;
inline constexpr float toSolverAngle(float clockwiseDegrees) { return -clockwiseDegrees / DEGREES_PER_RADIAN; }
inline constexpr float toNodeAngle(float counterClockwiseRadians) { return -counterClockwiseRadians * DEGREES_PER_RADIAN; }

}  // namespace eng::physics_units
