#include "scenes/LevelSelectScene.h"
#include <algorithm>
#include <cstdio>
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "ui/Util.h"

LevelSelectScene* LevelSelectScene::_instance = nullptr;

namespace {
eng::Node* createEnergyBar();
}

eng::Scene* LevelSelectScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LevelSelectScene* map = create();
    if (!scene || !map) return nullptr;
    scene->addChild(map);
    return scene;
}

LevelSelectScene* LevelSelectScene::create() {
    auto* map = new LevelSelectScene();
    if (!map->init()) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool LevelSelectScene::init() {
    if (!ScaledLayer::init()) return false;
    _instance = this;
    eng::Node* bar = createEnergyBar();
    addChild(bar, 1);
    bindEnergyBar(bar);

    GameData* data = GameData::getInstance();
    data->setEnergyListener([this](int energy) { onEnergyChanged(energy); });
    data->plusEnergy(0);
    refresh(false);
    scheduleUpdate();
    return true;
}

LevelSelectScene::~LevelSelectScene() {
    if (_instance == this) _instance = nullptr;
    GameData::getInstance()->setEnergyListener(nullptr);
}

namespace {
eng::Node* createEnergyBar() {
    eng::Node* bar = eng::Node::create();
    bar->setName("energy_bar");
    bar->setPosition(eng::Vec2(150, 1230));
    eng::ui::Text* label = eng::ui::Text::create("", "", 30);
    label->setName("label");
    bar->addChild(label);
    eng::ui::Text* time = eng::ui::Text::create("", "", 22);
    time->setName("time");
    time->setPosition(eng::Vec2(0, -30));
    bar->addChild(time);
    eng::Node* infinite = eng::Node::create();
    infinite->setName("infinite");
    bar->addChild(infinite);
    eng::Node* plus = eng::Node::create();
    plus->setName("btn_plus");
    plus->setPosition(eng::Vec2(70, 0));
    bar->addChild(plus);
    return bar;
}
}  // namespace

void LevelSelectScene::bindEnergyBar(eng::Node* bar) {
    _energyLabel = bar ? bar->getChildByName<eng::ui::Text>("label") : nullptr;
    _energyTimeLabel = bar ? bar->getChildByName<eng::ui::Text>("time") : nullptr;
    _energyInfinite = bar ? bar->getChildByName("infinite") : nullptr;
    _energyPlus = bar ? bar->getChildByName("btn_plus") : nullptr;
}

void LevelSelectScene::refresh(bool) { refreshEnergyTime(); }

bool LevelSelectScene::countsDown() {
    const GameData* data = GameData::getInstance();
    return data->isUnlimitedEnergy() || data->getEnergy() < MAX_REGEN_ENERGY;
}

void LevelSelectScene::refreshEnergyTime() {
    GameData* data = GameData::getInstance();
    const GameClock::Seconds now = GameClock::now();
    if (data->isUnlimitedEnergy()) {
        // "lasttime" holds the end of the unlimited period.
        const GameClock::Seconds left = data->getLastEnergyTime() - now;
        _energyTime = static_cast<float>(left);
        if (left <= 0) data->plusEnergy(-GameData::UNLIMITED_ENERGY);
    } else if (data->getEnergy() < MAX_REGEN_ENERGY) {
        const GameClock::Seconds last = data->getLastEnergyTime();
        const GameClock::Seconds elapsed = now - last;
        if (last == 0) {
            // Lives below the cap with no life ever counted: counting starts now, instead of a
            // countdown that would never run out.
            data->setLastEnergyTime(now);
            _energyTime = ENERGY_PERIOD;
        } else if (elapsed <= 0) {
            // "lasttime" in the future (the clock was set back): no lives, a full period.
            _energyTime = ENERGY_PERIOD;
        } else {
            const GameClock::Seconds periods = elapsed / ENERGY_PERIOD;
            if (periods > 0) {
                const int room = MAX_REGEN_ENERGY - data->getEnergy();
                data->plusEnergy(static_cast<int>(std::min<GameClock::Seconds>(periods, room)));
                data->setLastEnergyTime(now);
            }
            if (data->getEnergy() < MAX_REGEN_ENERGY) _energyTime = static_cast<float>(ENERGY_PERIOD - elapsed % ENERGY_PERIOD);
        }
        if (data->getEnergy() < MAX_REGEN_ENERGY) {
            _energyAccum = 0.0f;
            scheduleUpdate();
        }
    }
    updateEnergyTime();
}

void LevelSelectScene::update(float dt) {
    if (!countsDown()) return;
    _energyAccum += dt;
    if (_energyAccum < 1.0f) return;
    _energyAccum -= 1.0f;
    energyStep();
}

void LevelSelectScene::onTick() {
    if (countsDown()) energyStep();
}

void LevelSelectScene::energyStep() {
    _energyTime -= 1.0f;
    // At zero or below, not only at exactly zero: a countdown that skipped past zero would
    // otherwise never grant its life.
    if (_energyTime <= 0.0f) {
        GameData* data = GameData::getInstance();
        data->plusEnergy(1);  // unlimited lives stay unlimited; their listener ends the period
        data->setLastEnergyTime(GameClock::now());
        if (data->getEnergy() < MAX_REGEN_ENERGY) _energyTime = ENERGY_PERIOD;
    }
    updateEnergyTime();
}

void LevelSelectScene::startEnergyCountdown() {
    _energyTime = ENERGY_PERIOD;
    _energyAccum = 0.0f;
    scheduleUpdate();
    GameData::getInstance()->setLastEnergyTime(GameClock::now());
}

void LevelSelectScene::updateEnergyTime() {
    const int seconds = static_cast<int>(_energyTime);
    if (_energyTimeLabel) _energyTimeLabel->setString(countsDown() ? Util::getTimeString(seconds) : "FULL");
    if (_energyTimeListener) {
        const EnergyTimeListener call = _energyTimeListener;  // it may replace itself
        call(seconds);
    }
}

void LevelSelectScene::onEnergyChanged(int energy) {
    const bool unlimited = energy == GameData::UNLIMITED_ENERGY;
    if (_energyLabel) {
        _energyLabel->setVisible(!unlimited);
        if (!unlimited) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", energy);
            _energyLabel->setString(text);
        }
    }
    if (_energyPlus) _energyPlus->setVisible(!unlimited);
    if (_energyInfinite) _energyInfinite->setVisible(unlimited);
    if (unlimited) {
        refreshEnergyTime();
        scheduleUpdate();
    } else if (energy >= MAX_REGEN_ENERGY) {
        updateEnergyTime();
    }
}

void LevelSelectScene::onEnterTransitionDidFinish() { ScaledLayer::onEnterTransitionDidFinish(); }

void LevelSelectScene::scrollViewDidScroll(eng::ui::ScrollView*) {}

void LevelSelectScene::onLanguageChanged() {}

eng::Node* LevelSelectScene::getEnergyCounter() const { return _energyLabel; }
