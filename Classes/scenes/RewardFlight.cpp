#include "scenes/RewardFlight.h"
#include <memory>
#include "cache/Particle.h"
#include "cache/spine/Spine.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "scenes/LevelSelectScene.h"

namespace {

// How far the curve bows to the side of the straight line, as a part of its length.
constexpr float kBow = 0.35f;

// The skeleton's reactions hop to the next main-thread turn; by then the dialog may have
// closed and taken the item with it, so each step first checks that it is still on screen.
void later(eng::Node* item, std::function<void()> step) {
    eng::Director* director = eng::Director::getInstance();
    if (!director) return;
    eng::RefPtr<eng::Node> keep(item);
    director->getScheduler()->performFunctionInMainThread([keep, step = std::move(step)] {
        if (keep->isRunning() && keep->getParent()) step();
    });
}

eng::BezierConfig curveTo(const eng::Vec2& from, const eng::Vec2& to, int index) {
    const eng::Vec2 along = to - from;
    const eng::Vec2 side(-along.y * kBow, along.x * kBow);
    const float sign = index % 2 == 0 ? 1.0f : -1.0f;
    eng::BezierConfig config;
    config.controlPoint_1 = from + along * 0.25f + side * sign;
    config.controlPoint_2 = from + along * 0.75f + side * (sign * 0.5f);
    config.endPosition = to;
    return config;
}

// Plays `name` once and runs `then` (next turn) when it completes; an item without the
// animation (no skeleton data, an unknown name) goes on at once.
void playOnce(eng::Node* item, const std::string& name, std::function<void()> then) {
    auto* skeleton = dynamic_cast<eng::SkeletonAnimation*>(item);
    if (!skeleton || !skeleton->setAnimation(0, name, false)) {
        later(item, std::move(then));
        return;
    }
    auto shared = std::make_shared<std::function<void()>>(std::move(then));
    skeleton->setCompleteListener([item, name, shared](int, const std::string& done) {
        if (done != name || !*shared) return;
        auto step = std::move(*shared);
        *shared = nullptr;
        later(item, std::move(step));
    });
}

void travel(eng::Node* dialog, eng::Node* item, int index, const eng::Vec2& target, const RewardFlight::Names& names,
            std::function<void()> onArrived) {
    if (auto* skeleton = dynamic_cast<eng::SkeletonAnimation*>(item)) {
        skeleton->setCompleteListener(nullptr);
        skeleton->setAnimation(0, names.travel, true);
    }
    const eng::Vec2 end = dialog->convertToNodeSpace(target);
    auto* arrive = eng::CallFunc::create([item, names, onArrived = std::move(onArrived)] {
        if (onArrived) onArrived();
        playOnce(item, names.end, [item] { item->removeFromParent(); });
    });
    item->runAction(eng::Sequence::create(eng::DelayTime::create(RewardFlight::STAGGER * static_cast<float>(index)),
                                          eng::BezierTo::create(RewardFlight::TRAVEL_TIME,
                                                                curveTo(item->getPosition(), end, index)),
                                          arrive));
}

eng::Node* createItem() {
    eng::Node* item = Spine::create(RewardFlight::SKELETON);
    // Without the skeleton data the flight still runs (and pays) on a bare node.
    if (!item) item = eng::Node::create();
    if (eng::Node* trail = Particle::create(RewardFlight::PARTICLE)) item->addChild(trail);
    return item;
}

}  // namespace

void RewardFlight::start(eng::Node* dialog, eng::Node* source, eng::Node* target, const Names& names,
                         std::function<void()> onThirdArrived) {
    if (!dialog) {
        eng::log("RewardFlight: no dialog to fly in");
        return;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Without a source node the items start from the middle of the screen.
    const eng::Vec2 from = source ? worldCentre(source) : eng::Vec2(win.width * 0.5f, win.height * 0.5f);
    const eng::Vec2 to = target ? worldCentre(target) : fallbackTarget();
    for (int i = 0; i < COUNT; ++i) {
        eng::Node* item = createItem();
        item->setPosition(dialog->convertToNodeSpace(from));
        dialog->addChild(item, Z_ORDER);
        std::function<void()> arrived = i == COUNT - 1 ? onThirdArrived : nullptr;
        playOnce(item, names.start, [dialog, item, i, to, names, arrived] {
            travel(dialog, item, i, to, names, arrived);
        });
    }
}

eng::Node* RewardFlight::coinCounter() {
    return LevelSelectScene::_instance ? LevelSelectScene::_instance->getCoinCounter() : nullptr;
}

eng::Node* RewardFlight::jewelCounter() {
    return LevelSelectScene::_instance ? LevelSelectScene::_instance->getJewelCounter() : nullptr;
}

eng::Node* RewardFlight::energyCounter() {
    return LevelSelectScene::_instance ? LevelSelectScene::_instance->getEnergyCounter() : nullptr;
}

eng::Vec2 RewardFlight::worldCentre(eng::Node* node) {
    if (!node) return fallbackTarget();
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
}

eng::Vec2 RewardFlight::fallbackTarget() {
    // Where the map's top bar would be: the top centre, a little below the edge.
    eng::Director* director = eng::Director::getInstance();
    const eng::Size size = director ? director->getVisibleSize() : eng::Size(720, 1280);
    return eng::Vec2(size.width * 0.5f, size.height * 0.92f);
}
