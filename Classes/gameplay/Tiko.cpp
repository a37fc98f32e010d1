/*
 * Drives one skeleton through named poses: each do-method hands play() an optional one-shot and
 * the loop that follows it. Until init has made the skeleton, these calls do nothing.
 */
#include "gameplay/Tiko.h"
#include "cache/spine/Spine.h"
#include "engine/animation/SkeletonAnimation.h"

bool Tiko::init(eng::Node* holder) {
    _spine = Spine::create(SKELETON);
    if (!_spine || !holder) return false;
    _spine->setAnimation(0, "stand_xin", true);
    holder->addChild(_spine);
    return true;
}

void Tiko::play(const std::string& once, const std::string& loop) {
    if (!_spine) return;
    _spine->setToSetupPose();
    if (once.empty()) {
        _spine->setAnimation(0, loop, true);
        return;
    }
    _spine->setAnimation(0, once, false);
    // Queued on the same track, so the loop waits for the one-shot to end; setAnimation here would
    // cut it off.
    _spine->addAnimation(0, loop, true);
}

void Tiko::doIdle() { play("", "jiaoji_circle"); }
void Tiko::doLoad() { play("huanqiu_kuai", "stand_xin"); }
void Tiko::doWorried() { play("jiaoji", "jiaoji_circle"); }
void Tiko::doWorriedSwitch() { play("jiaoji_huanqiu_kuai", "jiaoji_circle"); }
void Tiko::doVictory() { play("shengli", "shengli_circle"); }
void Tiko::doFail() { play("shibai", "shibai_circle"); }
