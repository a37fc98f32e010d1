/*
 * Covers a scene's layer with a full-screen layout during scene changes and runs a callback once
 * the cover is hidden again. init loads the layout hidden; close and open both go through
 * hideAfter, which runs the delay, the hiding and the callback as one action sequence on the
 * layout's root. The piglet and the text may be missing, so each use checks them.
 */
#include "scenes/LoadingScreen.h"
#include "cache/spine/Spine.h"
#include "core/Math.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "ui/DialogKit.h"
#include "ui/ScaledLayer.h"

namespace {
constexpr const char* kPiglet = "xiaozhu";
constexpr float kPigletScale = 0.4f;
constexpr float kCloseSeconds = 1.5f;
constexpr float kFadeSeconds = 0.8f;
constexpr float kOpenSeconds = 1.0f;
constexpr int kTipImageCount = 4;
}  // namespace

int LoadingScreen::_tipImageIndex = 0;
int LoadingScreen::_imageShow = 0;

bool LoadingScreen::init(eng::Node* layer, int z) {
    if (!layer) {
        eng::log("LoadingScreen: no layer to cover");
        return false;
    }
    _root = eng::LayoutLoader::createNode(LAYOUT_FILE);
    if (!_root) return false;
    _root->setVisible(false);
    layer->addChild(_root, z);

    _piglet = Spine::create(kPiglet);
    if (_piglet) {
        _piglet->setScale(kPigletScale);
        pro::ScaledLayer::adjustNodeScale(_piglet, pro::ScaledLayer::Fit);
        if (eng::Node* marker = DialogKit::require(_root, "root", LAYOUT_FILE)) _piglet->setPosition(marker->getPosition());
        _root->addChild(_piglet);
        _piglet->setAnimation(0, "show", true);
    }
    _label = DialogKit::require(_root, "_label", LAYOUT_FILE);
    return true;
}

void LoadingScreen::reset(bool newImage, int imageShow, bool) {
    // Zero keeps the value of an earlier reset; the field is static, so it is shared by all
    // covers.
    if (imageShow != 0) _imageShow = imageShow;
    if (newImage) _tipImageIndex = Math::random(0, kTipImageCount);
    if (_root) _root->setVisible(true);
    // open leaves the piglet and the text at opacity 0, and this is the place that brings them
    // back to 255 before the cover is used again.
    if (_piglet) _piglet->setOpacity(255);
    if (_label) _label->setOpacity(255);
}

void LoadingScreen::close(std::function<void()> then) { hideAfter(kCloseSeconds, std::move(then)); }

void LoadingScreen::open(std::function<void()> then) {
    if (_piglet) _piglet->runAction(eng::FadeOut::create(kFadeSeconds));
    if (_label) _label->runAction(eng::FadeOut::create(kFadeSeconds));
    // The fade takes 0.8 s and the cover hides after 1.0 s, so both have been invisible for about
    // 0.2 s by then.
    hideAfter(kOpenSeconds, std::move(then));
}

void LoadingScreen::setState(bool) {
    if (_root) _root->setVisible(true);
}

void LoadingScreen::hideAfter(float delay, std::function<void()> then) {
    if (!_root) {
        if (then) then();
        return;
    }
    _root->setVisible(true);
    // Hide comes before the callback, so `then` finds the cover already hidden. The callback is
    // moved into the action because it must outlive this call.
    _root->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Hide::create(),
                                           eng::CallFunc::create([then = std::move(then)] {
                                               if (then) then();
                                           })));
}
