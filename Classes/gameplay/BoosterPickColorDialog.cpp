/*
 * Offers a choice of buckets that recolours the cannon bubble. create only loads the layout and
 * title; initWithLevel has to follow, as it picks the colours with getColors, places their buckets
 * and connects the taps. A tap leads to choose, which reports the colour once to the callback and
 * the level scene and then closes the dialog.
 */
#include "gameplay/BoosterPickColorDialog.h"
#include <string>
#include "cache/spine/Spine.h"
#include "core/Math.h"
#include "data/Localization.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "ui/DialogKit.h"
#include "ui/ScaledLayer.h"

namespace {
constexpr int MASK_OPACITY = 120;
constexpr int SHUFFLE_SWAPS = 4;
// Indexed by BubbleColor; the first entry is a filler, as the colours offered start at 1.
constexpr const char* STAND_ANIMATIONS[BUBBLE_COLOR_COUNT] = {
    "", "shua_red_stand", "shua_green_stand", "shua_yellow_stand", "shua_blue_stand", "shua_purple_stand",
};
}  // namespace

BoosterPickColorDialog* BoosterPickColorDialog::create() {
    auto* dialog = new BoosterPickColorDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool BoosterPickColorDialog::init() {
    if (!initWithMask(true, eng::Color4B(0, 0, 0, MASK_OPACITY))) return false;
    setBackKeyEnabled(false);
    _root = eng::LayoutLoader::createNode(LAYOUT_FILE);
    // An empty root lets init succeed without the layout. initWithLevel then finds no bucket and
    // returns false.
    if (!_root) {
        eng::log("BoosterPickColorDialog: \"%s\" cannot be read", LAYOUT_FILE);
        _root = eng::Node::create();
    }
    pro::ScaledLayer::addRootChild(this, _root, 0);
    _title = DialogKit::require(_root, "title", LAYOUT_FILE);
    onLanguageChanged();
    Localization::getInstance()->registerLocalized(this);
    return true;
}

void BoosterPickColorDialog::onLanguageChanged() {
    DialogKit::setText(_title, DialogKit::localized("ingame_colorpicker_colorchange"));
}

void BoosterPickColorDialog::onBeforeShow() { setPosition(0.0f, 0.0f); }

void BoosterPickColorDialog::getColors(List<BubbleColor>& list, BubbleColor colour, const Level& level) {
    list.clear();
    for (int c = 1; c < BUBBLE_COLOR_COUNT; ++c) {
        if (static_cast<BubbleColor>(c) != colour) list.add(static_cast<BubbleColor>(c));
    }
    // The size test ends the removal at three. For colour 2 the list is 1, 3, 4, 5: if both 4 and
    // 5 are off the board, only 4 goes and 5 is still offered. i stays put after a removal because
    // the next colour has moved into its place.
    for (int i = 0; list.count > SLOT_COUNT && i < list.count;) {
        if (!level.isCurrentColor(list[i])) {
            list.removeAt(i);
        } else {
            ++i;
        }
    }
    while (list.count > SLOT_COUNT) list.removeAt(Math::random(list.count));
    // A swap that draws the same index twice does nothing, so the order can also stay unchanged.
    for (int swap = 0; swap < SHUFFLE_SWAPS; ++swap) {
        int a = Math::random(list.count);
        int b = Math::random(list.count);
        if (a != b) std::swap(list[a], list[b]);
    }
}

bool BoosterPickColorDialog::initWithLevel(Level* level, BubbleColor colour) {
    if (!level) {
        eng::log("BoosterPickColorDialog: no level");
        return false;
    }
    _level = level;
    getColors(_offered, colour, *level);
    eng::Node* buckets[BUBBLE_COLOR_COUNT] = {};
    eng::Vec2 slots[SLOT_COUNT];
    // Hides the buckets and notes where the first three stand before any is moved. Reading the
    // positions in the next loop would pick up buckets already shifted.
    for (int c = 1; c < BUBBLE_COLOR_COUNT; ++c) {
        buckets[c] = DialogKit::require(_root, "bucket" + std::to_string(c), LAYOUT_FILE);
        DialogKit::setShown(buckets[c], false);
        if (c <= SLOT_COUNT && buckets[c]) slots[c - 1] = buckets[c]->getPosition();
    }
    int shown = 0;
    for (int j = 0; j < _offered.count && j < SLOT_COUNT; ++j) {
        BubbleColor offered = _offered[j];
        eng::Node* bucket = buckets[static_cast<int>(offered)];
        // A colour without a bucket leaves its slot empty; the others keep their places.
        if (!bucket) continue;
        ++shown;
        // Slots follow the shuffled order, not the bucket numbers: for 5, 1, 3 bucket5 moves to
        // the place of bucket1 and bucket1 to that of bucket2.
        bucket->setPosition(slots[j]);
        bucket->setVisible(true);
        eng::SkeletonAnimation* brush = Spine::create("shuazi");
        if (brush) {
            brush->setAnimation(0, STAND_ANIMATIONS[static_cast<int>(offered)], true);
            brush->setPosition(eng::Vec2(bucket->getContentSize().width / 2.0f, 0.0f));
            bucket->addChild(brush);
        }
        // The tap is connected even when the brush could not be created; choose then passes on a
        // null brush.
        DialogKit::onClick(bucket, [this, offered, brush] { choose(offered, brush); });
    }
    if (shown == 0) {
        eng::log("BoosterPickColorDialog: \"%s\" has no bucket of the colours offered", LAYOUT_FILE);
        return false;
    }
    return true;
}

void BoosterPickColorDialog::choose(BubbleColor colour, eng::Node* brush) {
    // Stops a second tap, on this or another bucket, from recolouring the bubble again.
    if (_chosen) return;
    _chosen = true;
    if (onColor) onColor(colour);
    // The brush hangs in a bucket of this dialog, so the scene receives it before close().
    if (GamePlayLayer::_instance) GamePlayLayer::_instance->onSelectColorFunc(colour, brush);
    close();
}
