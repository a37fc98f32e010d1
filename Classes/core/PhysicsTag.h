#pragma once

// Tags of the bodies in the gameplay physics world. A ShotFruit is handed over with tag 6 but
// its body carries Fruit (2).
enum class PhysicsTag : int {
    Bubble = 1,
    Fruit = 2,
    Wall = 3,
    Basket = 4,
    BasketRim = 5,
    ShotFruit = 6,
};
