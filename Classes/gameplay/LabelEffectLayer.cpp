/*
 * Plays the big word animations at one fixed point of the visible area. A single words skeleton is
 * built hidden in init and reused for most names, while "bonestime" creates its own skeleton on
 * each call. Both are hidden again through hideOnComplete.
 */
#include "gameplay/LabelEffectLayer.h"
#include "cache/spine/Spine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

namespace {
eng::Vec2 wordsPosition() {
    eng::Director* director = eng::Director::getInstance();
    eng::Size visible = director->getVisibleSize();
    return director->getVisibleOrigin() +
           eng::Vec2(visible.width * LabelEffectLayer::WORDS_X, visible.height * LabelEffectLayer::WORDS_Y);
}
}  // namespace

LabelEffectLayer* LabelEffectLayer::create() {
    LabelEffectLayer* layer = new LabelEffectLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LabelEffectLayer::init() {
    if (!Layer::init()) return false;
    _words = Spine::create("zi");
    // The layer still initialises when the skeleton is missing, and playSpineWithString then
    // ignores ordinary names.
    if (_words) {
        _words->setAnimation(0, "fever", false);
        _words->setPosition(wordsPosition());
        _words->setVisible(false);
        addChild(_words);
    }
    return true;
}

void LabelEffectLayer::hideOnComplete(eng::SkeletonAnimation* spine) {
    spine->setCompleteListener([spine](int, const std::string&) {
        spine->setCompleteListener(nullptr);
        // The queued call holds a reference, so the skeleton still exists when it runs, even if
        // the layer has let go of it by then.
        eng::RefPtr<eng::SkeletonAnimation> held(spine);
        eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [held] { held->setVisible(false); });
    });
}

void LabelEffectLayer::playSpineWithString(const std::string& name) {
    if (name == "bonestime") {
        _win = Spine::create("win");
        if (!_win) return;
        _win->setAnimation(0, "show", false);
        _win->setPosition(wordsPosition());
        addChild(_win);
        hideOnComplete(_win);
        return;
    }
    if (!_words) return;
    // The previous run ended by hiding this skeleton, so it has to be shown again.
    _words->setVisible(true);
    // Clears whatever pose the last animation left, which the next one might not set itself.
    _words->setToSetupPose();
    _words->setAnimation(0, name, false);
    hideOnComplete(_words);
}
