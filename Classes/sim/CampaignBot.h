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
    // A spending bot's boosters: when the level is going badly (a third of the moves left and
    // under half the targets done), before a shot, at most one booster a shot, the first of the
    // rocket, the rainbow ball and the brush in stock is pressed ("btn_booster1".."3"); with
    // none in stock, the shop of the first one the jewels pay for is opened ("btn_plus").
    // True when it pressed something; the shot (or the dialog) follows in later decisions.
    bool useBooster(GameDriver& driver, GamePlayLayer& layer, int jewels);
    // An armed rocket is fired straight up, when the cannon takes it: true when it was.
    bool fireArmedRocket(GameDriver& driver, GamePlayLayer& layer);
    static bool goingBadly(const GamePlayLayer& layer);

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
    // The shot count when the last booster was pressed: one booster a shot.
    int _boosterAtShot = -1;
};
