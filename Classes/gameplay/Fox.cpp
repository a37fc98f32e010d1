/*
 * Plays the weasel's animations and counts shots on a second skeleton beside it. updateStep raises
 * the count, and clear puts it back to 0 along with the counter's animation and the warning
 * particles. Reactions run through two helpers: play sets a looping state, while playOnce runs a
 * single animation and then a follow-up member function. The follow-up is deferred through the
 * scheduler, so it has to check that the scene is still there.
 */
#include "gameplay/Fox.h"
#include <string>
#include "cache/Particle.h"
#include "cache/spine/Spine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "level/Level.h"

namespace {
const eng::Vec2 COUNTER_POSITION(-85.0f, 250.0f);
constexpr float COUNTER_SCALE = 1.5f;
constexpr int COUNTER_Z_ORDER = 2;
constexpr int WARNING_Z_ORDER = 1;
}  // namespace

bool Fox::init(eng::Node* weaselNode, Level* level) {
    _node = weaselNode;
    _level = level;
    _step = 0;
    if (!weaselNode) return false;
    _weasel = Spine::create("huangshulang");
    if (_weasel) {
        _weasel->setAnimation(0, "stand", true);
        weaselNode->addChild(_weasel);
    }
    _counter = Spine::create("jindutiao");
    if (_counter) {
        _counter->setAnimation(0, "stand", true);
        _counter->setPosition(COUNTER_POSITION);
        _counter->setScale(COUNTER_SCALE);
        weaselNode->addChild(_counter, COUNTER_Z_ORDER);
    }
    return _weasel && _counter;
}

void Fox::clear() {
    _step = 0;
    if (_counter) {
        _counter->setToSetupPose();
        _counter->setAnimation(0, "stand", true);
    }
    if (_node) _node->removeChildByTag(WARNING_TAG);
}

void Fox::updateStep() {
    // The step stops at MAX_STEPS, so the name built below runs from "stand1" to "stand5"; isAngry
    // stays true until clear.
    if (_step < MAX_STEPS) ++_step;
    if (_counter) _counter->setAnimation(0, "stand" + std::to_string(_step), true);
    if (!_node) return;
    // The particles live for one step: the shot that makes 4 adds them, and the next, making 5,
    // removes them by tag.
    if (_step != WARNING_STEP) {
        _node->removeChildByTag(WARNING_TAG);
        return;
    }
    eng::ParticleSystem* warning = Particle::create("new/particles/warningegg.plist");
    if (!warning) return;
    warning->setPosition(COUNTER_POSITION);
    _node->addChild(warning, WARNING_Z_ORDER, WARNING_TAG);
}

void Fox::onHit() {
    if (_level && _level->isNearlySuccess()) {
        doDie();
    } else {
        doStun();
    }
}

void Fox::play(const std::string& once, const std::string& loop) {
    if (!_weasel) return;
    // Drops the listener of an interrupted playOnce, whose follow-up would otherwise replace the
    // animation chosen here.
    _weasel->setCompleteListener(nullptr);
    _weasel->setToSetupPose();
    if (once.empty()) {
        _weasel->setAnimation(0, loop, true);
        return;
    }
    _weasel->setAnimation(0, once, false);
    _weasel->addAnimation(0, loop, true);
}

// Low moves win over a last target: with 5 moves and 1 target left, "kaixin_circle2" plays.
void Fox::doIdle() {
    if (!_weasel || !_level) return;
    if (_level->remainMove <= 5) {
        play("", "kaixin_circle2");
    } else if (_level->get_remainTargets() == 1) {
        play("", "haipia_circle");
    } else {
        play("", "stand");
    }
}

void Fox::playOnce(const std::string& once, void (Fox::*then)()) {
    if (!_weasel) return;
    _weasel->setToSetupPose();
    _weasel->setAnimation(0, once, false);
    eng::SkeletonAnimation* weasel = _weasel;
    // The listener runs while the engine walks its nodes: the follow-up waits for the queue.
    _weasel->setCompleteListener([this, weasel, then](int, const std::string&) {
        weasel->setCompleteListener(nullptr);
        // The reference keeps the skeleton alive until the queued function has run, so its parent
        // can be tested there.
        eng::RefPtr<eng::SkeletonAnimation> held(weasel);
        eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, held, then] {
            // A scene replaced in the same frame has freed the layer, and this Fox with it;
            // its weasel node went too, which leaves the animation without a parent.
            if (!held->getParent()) return;
            (this->*then)();
        });
    });
}

void Fox::clearAndIdle() {
    clear();
    doIdle();
}

void Fox::doHappy() { playOnce("kaixin", &Fox::doIdle); }
void Fox::doStun() { playOnce("shoushang", &Fox::clearAndIdle); }
void Fox::doLaugh() { playOnce("rengqiu", &Fox::clearAndIdle); }
void Fox::doAfraid() { play("haipia", "haipia_circle"); }

// Unlike doStun, no return to idle follows: "shibai_circle" loops until another reaction is
// played.
void Fox::doDie() {
    clear();
    play("shibai", "shibai_circle");
}
