#pragma once
#include "sim/ShotBot.h"

class GameDriver;
class GamePlayLayer;
class SimTrace;

// The campaign's hands inside a level: when the cannon is ready it asks the ShotBot for an
// aim and fires it as a player does, a press on the aim line, a drag along it and a release.
// With a trace, each shot adds the simulator's level, board, shot, turn and end lines.
class CampaignBot {
public:
    // The press sits this far along the aim (of the release distance): at an 80-degree aim it
    // is still more than 25 units above the cannon.
    static constexpr float PRESS_FRACTION = 0.6f;

    explicit CampaignBot(SimTrace* trace = nullptr) : _trace(trace) {}

    // Whether the layer takes a shot now.
    static bool readyToShoot(const GamePlayLayer& layer);
    // Aims and fires once; true when the layer took the shot.
    bool shoot(GameDriver& driver, GamePlayLayer& layer);
    // Tells the trace about a level scene that has just been entered, each turn that has
    // ended since the last shot, and the level's end.
    void levelStarted(GamePlayLayer& layer);
    void update(GamePlayLayer& layer);
    void levelEnded(GamePlayLayer& layer, unsigned frames);
    int shots() const { return _shots; }

private:
    ShotBot _bot;
    SimTrace* _trace;
    int _shots = 0;
    bool _turnPending = false;
};
