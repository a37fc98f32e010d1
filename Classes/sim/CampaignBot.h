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

    void setAimNoise(float degrees, unsigned seed) { _bot.setAimNoise(degrees, seed); }
    // Whether the layer takes a shot now.
    static bool readyToShoot(const GamePlayLayer& layer);
    // Aims and fires once; true when the layer took the shot.
    bool shoot(GameDriver& driver, GamePlayLayer& layer);
    // A booster tutorial holds the board until the player presses the booster it points at
    // ("btn_booster1".."btn_booster3") and, for the rocket, fires it: does the next step of
    // that and returns true, or false when no tutorial is waiting for the player.
    bool followBoosterTutorial(GameDriver& driver, GamePlayLayer& layer);
    // Tells the trace about a level scene that has just been entered, each turn that has
    // ended since the last shot, and the level's end.
    void levelStarted(GamePlayLayer& layer);
    void update(GamePlayLayer& layer);
    void levelEnded(GamePlayLayer& layer, unsigned frames);
    int shots() const { return _shots; }

private:
    // Press on the aim line, drag along it, release: the player's shot at `angle`.
    void fireAt(GameDriver& driver, const GamePlayLayer& layer, float angle);

    ShotBot _bot;
    SimTrace* _trace;
    int _shots = 0;
    bool _turnPending = false;
};
