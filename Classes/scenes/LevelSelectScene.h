#pragma once
#include <functional>
#include "ui/ScaledLayer.h"

namespace eng {
class Scene;
namespace ui {
class Text;
}
}  // namespace eng

// The world map. So far it holds the lives part: the countdown to the next life, kept while
// the map exists and caught up from the stored "lasttime" when the map is refreshed, and the
// lives counter of the top bar. The level path, the feature buttons and the greeting dialogs
// build on this class.
//
// The countdown only runs while the map's per-frame update runs; lives granted meanwhile go
// through GameData and its lives listener, which the map installs for its lifetime.
class LevelSelectScene : public pro::ScaledLayer {
public:
    using EnergyTimeListener = std::function<void(int seconds)>;

    static constexpr int MAX_REGEN_ENERGY = 5;      // lives refill up to this many
    static constexpr int ENERGY_PERIOD = 1800;      // seconds per regenerated life

    // The live map, or null.
    static LevelSelectScene* _instance;

    static eng::Scene* createScene();
    static LevelSelectScene* create();
    bool init() override;
    ~LevelSelectScene() override;

    // Takes the top bar's lives nodes ("label", "time", "infinite", "btn_plus" under `bar`).
    // init() binds a bar of its own; a map layout binds its "energy_bar" instead.
    void bindEnergyBar(eng::Node* bar);

    // Brings the map up to date; for now the lives countdown.
    void refresh(bool force);

    // Catches the lives up from "lasttime" and sets the countdown.
    void refreshEnergyTime();
    // One countdown step per second of dt while lives are below the cap or unlimited.
    void update(float dt) override;
    // The same one-second step, without the accumulator.
    void onTick();
    // Shows the countdown (or "FULL") and tells the countdown listener.
    void updateEnergyTime();
    // A level started with full lives: the next life is counted from now.
    void startEnergyCountdown();
    // The lives listener installed on the player data.
    void onEnergyChanged(int energy);

    void setEnergyTimeListener(EnergyTimeListener listener) { _energyTimeListener = std::move(listener); }
    float getEnergyTime() const { return _energyTime; }
    eng::ui::Text* getEnergyTimeLabel() const { return _energyTimeLabel; }
    eng::ui::Text* getEnergyLabel() const { return _energyLabel; }

protected:
    LevelSelectScene() = default;

private:
    static bool countsDown();
    eng::Node* createEnergyBar();
    void energyStep();

    float _energyTime = 0.0f;   // seconds to the next life (or to the end of unlimited lives)
    float _energyAccum = 0.0f;  // dt gathered toward the next one-second step
    eng::ui::Text* _energyLabel = nullptr;
    eng::ui::Text* _energyTimeLabel = nullptr;
    eng::Node* _energyInfinite = nullptr;
    eng::Node* _energyPlus = nullptr;
    EnergyTimeListener _energyTimeListener;
};
