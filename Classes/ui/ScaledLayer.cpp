/*
 * Measures how far the window's shape departs from the design's and scales and shifts nodes to
 * make up for it, noting each rule in the node's LayoutFit. The class-wide values come from
 * initValues, and a _rateYX of 0 means they are not computed yet. When the frame size changes,
 * followFrameSize takes the values before and after, and refit carries each recorded node from the
 * old placement to the new one.
 */
#include "ui/ScaledLayer.h"
#include <algorithm>
#include <cmath>
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "ui/LayoutFit.h"

using namespace eng;

namespace pro {

namespace {
// The root layout is centred in the design space the design resolution fixes.
constexpr float kRootDesignWidth = 720.0f;
constexpr float kRootDesignHeight = 1280.0f;
constexpr const char* kFitCheckKey = "pro_scaledlayer_fit";

// The factor a scale rule applies for the rate r: fit squeezes the longer axis, fill
// stretches the shorter one.
Vec2 ruleFactor(float r, int mode) {
    // A rate of 0 stands for values not computed yet; treating it as neutral also keeps the
    // divisions below away from zero.
    if (r == 0.0f || r == 1.0f) return Vec2(1.0f, 1.0f);
    // For r = 1.25 fit gives (1, 0.8) and fill (1.25, 1); for r = 0.8 fit gives (0.8, 1) and fill
    // (1, 1.25).
    if (mode == ScaledLayer::Fit) return r > 1.0f ? Vec2(1.0f, 1.0f / r) : Vec2(r, 1.0f);
    if (mode == ScaledLayer::Fill) return r > 1.0f ? Vec2(r, 1.0f) : Vec2(1.0f, 1.0f / r);
    return Vec2(1.0f, 1.0f);
}

// Each rule multiplies the scale again, so repeated rules compound as powers: at r = 1.25 two fits
// give (1, 0.64), and one fit with one fill gives (1.25, 0.8).
Vec2 combinedFactor(float r, int fits, int fills) {
    Vec2 fit = ruleFactor(r, ScaledLayer::Fit);
    Vec2 fill = ruleFactor(r, ScaledLayer::Fill);
    return Vec2(std::pow(fit.x, float(fits)) * std::pow(fill.x, float(fills)),
                std::pow(fit.y, float(fits)) * std::pow(fill.y, float(fills)));
}
}  // namespace

Size ScaledLayer::_screenSize;
Size ScaledLayer::_designSize;
float ScaledLayer::_scaleX = 0.0f;
float ScaledLayer::_scaleY = 0.0f;
float ScaledLayer::_rateYX = 0.0f;

ScaledLayer* ScaledLayer::create() {
    ScaledLayer* layer = new ScaledLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ScaledLayer::init() {
    if (!Layer::init()) return false;
    initValues();
    return true;
}

void ScaledLayer::onEnter() {
    Layer::onEnter();
    if (Scheduler* scheduler = getScheduler()) {
        // Each layer on screen schedules its own check, but the values are shared: the first to
        // notice a change updates them, and the others then find nothing to do.
        scheduler->schedule([](float) { followFrameSize(); }, &_fitCheckTarget, 0.0f, false, kFitCheckKey);
    }
}

void ScaledLayer::onExit() {
    if (Scheduler* scheduler = getScheduler()) scheduler->unschedule(kFitCheckKey, &_fitCheckTarget);
    Layer::onExit();
}

void ScaledLayer::initValues() {
    // A computed rate makes later calls return at once, so resetValues has to run before the
    // window is read again.
    if (_rateYX != 0.0f) return;
    const Director* director = Director::getInstance();
    if (!director) return;
    _screenSize = director->getFrameSize();
    _designSize = director->getWinSize();
    _scaleX = _screenSize.width / _designSize.width;
    _scaleY = _screenSize.height / _designSize.height;
    // A 1080 x 2400 frame over a 720 x 1280 design gives scales 1.5 and 1.875, hence a rate of
    // 1.25.
    _rateYX = _scaleY / _scaleX;
}

void ScaledLayer::resetValues() {
    _screenSize = Size();
    _designSize = Size();
    _scaleX = 0.0f;
    _scaleY = 0.0f;
    _rateYX = 0.0f;
}

ScaledLayer::Values ScaledLayer::currentValues() { return Values{_screenSize, _designSize, _scaleX, _scaleY, _rateYX}; }

bool ScaledLayer::followFrameSize() {
    const Director* director = Director::getInstance();
    if (_rateYX == 0.0f || !director) return false;
    const Size frame = director->getFrameSize();
    // A minimised window reports no area; its layout waits for the window to come back.
    if (frame.width <= 0.0f || frame.height <= 0.0f) return false;
    if (frame == _screenSize && director->getWinSize() == _designSize) return false;
    // Copied before the reset, because refit needs the old values to work out what the earlier
    // placement contributed.
    const Values from = currentValues();
    resetValues();
    initValues();
    const Values to = currentValues();
    // This walks the live registry by reference, so refit must not create or destroy a record.
    for (LayoutFit* fit : LayoutFit::all()) refit(*fit, from, to);
    return true;
}

std::size_t ScaledLayer::getFittedNodeCount() { return LayoutFit::all().size(); }

// Positions move by the difference between the old and the new placement, and scales by the
// ratio of the new factor to the old, so whatever the owner did to the node meanwhile stays.
// A scale its owner replaced since the last rule is the owner's own and is left alone.
void ScaledLayer::refit(LayoutFit& fit, const Values& from, const Values& to) {
    Node* node = fit.node;
    if (fit.fits + fit.fills > 0 && fit.scaleUnchanged()) {
        const Vec2 before = combinedFactor(from.rateYX, fit.fits, fit.fills);
        const Vec2 after = combinedFactor(to.rateYX, fit.fits, fit.fills);
        // Going from rate 1.25 to 1.6 with one fit, a y scale of 0.4 becomes 0.4 / 0.8 * 0.625 =
        // 0.3125: the owner's own 0.5 survives and only the squeeze changes.
        node->setScale(node->getScaleX() / before.x * after.x, node->getScaleY() / before.y * after.y);
        // Without this the next change of shape would take the new scale for one set by the owner
        // and skip the node.
        fit.rememberScale();
    }
    if (fit.kind == LayoutFit::Kind::Root) {
        node->setPosition(node->getPosition() - rootPosition(from, fit.base) + rootPosition(to, fit.base));
    } else if (fit.kind == LayoutFit::Kind::Holder) {
        const Vec2 before = holderPosition(from, fit.mode, fit.base, fit.vertical, fit.horizontal);
        const Vec2 after = holderPosition(to, fit.mode, fit.base, fit.vertical, fit.horizontal);
        node->setPosition(node->getPosition() - before + after);
    }
}

Vec2 ScaledLayer::rootPosition(const Values& values, const Vec2& base) {
    Vec2 placed = base;
    if (values.rateYX > 1.0f) {
        // At rate 1.25 the 1280 high layout shrinks to 1024, and half of the 256 left over puts it
        // at y = 128. The other axis keeps its base coordinate.
        placed.y = (1.0f - 1.0f / values.rateYX) * kRootDesignHeight * 0.5f;
    } else if (values.rateYX < 1.0f && values.rateYX > 0.0f) {
        placed.x = (1.0f - values.rateYX) * kRootDesignWidth * 0.5f;
    }
    return placed;
}

void ScaledLayer::addRootChild(Node* parent, Node* node, int z) {
    if (!parent || !node) return;
    initValues();
    // Read before the node is moved, since refit computes both the old and the new placement from
    // this original position.
    const Vec2 base = node->getPosition();
    node->setPosition(rootPosition(currentValues(), base));
    // A node with a foreign user object gets no record: it is still placed and scaled now, but
    // does not follow later changes.
    if (LayoutFit* fit = LayoutFit::of(node)) {
        fit->kind = LayoutFit::Kind::Root;
        fit->base = base;
    }
    adjustNodeScale(node, Fit);
    parent->addChild(node, z);
}

void ScaledLayer::adjustNodeScale(Node* node, int mode) {
    initValues();
    if (!node || (mode != Fit && mode != Fill)) return;
    LayoutFit* fit = LayoutFit::of(node);
    if (fit) fit->beginScaleRule();
    const float r = _rateYX;
    if (r != 1.0f) {
        const Vec2 factor = ruleFactor(r, mode);
        node->setScale(node->getScaleX() * factor.x, node->getScaleY() * factor.y);
    }
    // Counted even at rate 1, where the scale stays as it was, so that a later change of shape can
    // still apply the rule.
    if (fit) fit->endScaleRule(mode);
}

void ScaledLayer::adjustNodeScale1(Node* node, int mode) {
    initValues();
    if (!node || node->getScaleX() != 1.0f || node->getScaleY() != 1.0f) return;
    adjustNodeScale(node, mode);
}

void ScaledLayer::addChildLayout(Node* node, int mode, const Vec2& position, int vertical, int horizontal, int z) {
    if (!node) return;
    initValues();
    Node* holder = Node::create();
    // Any other mode leaves the holder unscaled at the given position and without a record.
    const bool scaled = _rateYX != 1.0f && (mode == Fit || mode == Fill);
    if (scaled && _rateYX > 1.0f) {
        holder->setScale(1.0f, 1.0f / _rateYX);
    } else if (scaled) {
        holder->setScale(_rateYX, 1.0f);
    }
    holder->setPosition(holderPosition(currentValues(), mode, position, vertical, horizontal));
    // The holder is squeezed like a fitted node whatever the mode; it follows a new window
    // shape as one.
    if (LayoutFit* fit = (mode == Fit || mode == Fill) ? LayoutFit::of(holder) : nullptr) {
        fit->kind = LayoutFit::Kind::Holder;
        fit->base = position;
        fit->mode = mode;
        fit->vertical = vertical;
        fit->horizontal = horizontal;
        // Recorded as one Fit because the holder was squeezed that way for Fill too; the real
        // mode, kept in the record, matters only to holderPosition.
        fit->endScaleRule(Fit);
    }
    node->setPosition(Vec2::ZERO);
    // Callers wrap nodes taken out of a loaded layout; the node moves with its actions intact.
    RefPtr<Node> keep(node);
    // The keep reference holds the node alive between leaving its old parent and joining the
    // holder.
    node->removeFromParentAndCleanup(false);
    holder->addChild(node);
    addChild(holder, z);
}

Vec2 ScaledLayer::holderPosition(const Values& values, int mode, const Vec2& position, int vertical,
                                 int horizontal) {
    const float r = values.rateYX;
    if (r == 1.0f || r == 0.0f || (mode != Fit && mode != Fill)) return position;
    // One scale for both axes, in frame pixels per design unit; dividing by the axis's own scale
    // below turns pixels back into design units.
    const float s = mode == Fit ? std::min(values.scaleX, values.scaleY) : std::max(values.scaleX, values.scaleY);
    Vec2 placed = position;
    if (r > 1.0f) {
        if (vertical == Bottom) placed.y = s * position.y / values.scaleY;
        // With scales 1.5 and 1.875, a 2400 high frame and Fit, y = 1180 lies 100 units below the
        // top, or 150 pixels, and lands at 2250 / 1.875 = 1200. For Bottom, y = 100 becomes 80.
        if (vertical == Top) placed.y = (values.screen.height - s * (values.design.height - position.y)) / values.scaleY;
    } else {
        if (horizontal == Left) placed.x = s * position.x / values.scaleX;
        // The same on the x axis: with scales 2 and 1.6, a 1440 wide frame and Fit, x = 620
        // becomes (1440 - 160) / 2 = 640. An anchor value matching neither edge keeps the
        // coordinate.
        if (horizontal == Right) placed.x = (values.screen.width - s * (values.design.width - position.x)) / values.scaleX;
    }
    return placed;
}

}  // namespace pro
