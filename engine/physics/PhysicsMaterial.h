#pragma once

namespace eng {

// Surface and bulk properties of one shape. The defaults give a moderately bouncy, moderately
// rough surface; static scenery (walls) usually keeps them.
struct PhysicsMaterial {
    // Mass per area, kg per square design unit: a 100 x 100 box of density 0.01 weighs 100 kg.
    // Only dynamic bodies use it, and only while no explicit mass is set.
    float density = 0.01f;
    // 0 (no bounce) .. 1 (elastic); the larger of the two touching shapes' values applies.
    float restitution = 0.5f;
    // Coulomb coefficient, unitless; the geometric mean of the two shapes' values applies.
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
        : density(aDensity), restitution(aRestitution), friction(aFriction) {}
};

}  // namespace eng
