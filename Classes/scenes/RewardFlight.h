#pragma once
#include <functional>
#include <string>
#include "engine/base/Vec2.h"

namespace eng {
class Node;
}

// The three items that carry bought or won goods from a dialog to a counter: skeletons of
// "texiaodonghua" with the particle "new/particles/itemfly.plist", drawn in the dialog at
// z-order 100. Each plays `start` once, then (next main-thread turn) loops `travel`, waits
// 0.1 * i s, flies a Bezier curve of 0.5 s to the target and plays `end` before it goes.
class RewardFlight {
public:
    static constexpr int COUNT = 3;
    static constexpr int Z_ORDER = 100;
    static constexpr float TRAVEL_TIME = 0.5f;
    static constexpr float STAGGER = 0.1f;
    static constexpr const char* SKELETON = "texiaodonghua";
    static constexpr const char* PARTICLE = "new/particles/itemfly.plist";

    struct Names {
        std::string start;
        std::string travel;
        std::string end;
    };

    // Starts the three flights from `source` to `target` (both may be null: a missing source
    // starts at the dialog's centre, a missing target heads for fallbackTarget()).
    // `onThirdArrived` runs once, when the third reaches the target; flights removed with the
    // dialog never call it.
    static void start(eng::Node* dialog, eng::Node* source, eng::Node* target, const Names& names,
                      std::function<void()> onThirdArrived);

    // The map's top-bar counters ("label" of each), or null with no map.
    static eng::Node* coinCounter();
    static eng::Node* jewelCounter();
    static eng::Node* energyCounter();

    // World position of a node's centre; fallbackTarget() for null.
    static eng::Vec2 worldCentre(eng::Node* node);
    // With no map to fly to, the items head for the top centre of the visible screen.
    static eng::Vec2 fallbackTarget();
};
