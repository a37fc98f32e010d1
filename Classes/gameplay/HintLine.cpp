/*
 * Draws the dotted aim line as two sub-lines whose dots crawl along the aim. initWithColor must
 * succeed before show is called, because it builds both lines with all the dots they will ever
 * have. From then on show only moves and turns the lines and changes which dots are visible, so
 * aiming creates no nodes.
 */
#include "gameplay/HintLine.h"
#include <cmath>
#include "core/Math.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/sprites/Sprite.h"

namespace {
constexpr const char* DOT_FRAMES[BUBBLE_COLOR_COUNT] = {
    "bubbles/dot_empty.png", "bubbles/dot_red.png",  "bubbles/dot_green.png",
    "bubbles/dot_yellow.png", "bubbles/dot_blue.png", "bubbles/dot_purple.png",
};

// The inner node is the outer node's first child. Null or childless sub-lines give null, which
// callers treat as having no dots.
eng::Node* innerOf(const eng::Node* subLine) {
    return subLine && !subLine->getChildren().empty() ? subLine->getChildren().front() : nullptr;
}
}  // namespace

HintLine* HintLine::create() {
    HintLine* line = new HintLine();
    if (!line->init()) {
        delete line;
        return nullptr;
    }
    line->autorelease();
    return line;
}

bool HintLine::initWithColor(BubbleColor color, float length, bool longAim) {
    int index = static_cast<int>(color);
    // The colour indexes DOT_FRAMES in makeSubLine, so an invalid one is refused before any node
    // is built.
    if (!isValidBubbleColor(index)) return false;
    _color = color;
    _longAim = longAim;
    // One dot per gap plus one for the start: a length of 600 gives 600 / 30 + 1 = 21 dots.
    int dots = static_cast<int>(length / DOT_GAP) + 1;
    _mainLine = makeSubLine(dots);
    _reboundLine = makeSubLine(longAim ? dots : SHORT_REBOUND_DOTS);
    _mainLine->setVisible(false);
    _reboundLine->setVisible(false);
    setVisible(false);
    return true;
}

// The outer node takes the position and rotation from show, while the inner one runs the crawl.
// With a single node, the crawl's jump back to zero would overwrite the line's position.
eng::Node* HintLine::makeSubLine(int dots) {
    eng::Node* outer = eng::Node::create();
    eng::Node* inner = eng::Node::create();
    const char* frame = DOT_FRAMES[static_cast<int>(_color)];
    for (int k = 0; k < dots; ++k) {
        eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName(frame);
        // A missing frame gives a blank sprite, so the line keeps its number of dots and their
        // spacing.
        if (!dot) dot = eng::Sprite::create();
        dot->setPosition(0.0f, DOT_GAP * static_cast<float>(k));
        inner->addChild(dot);
    }
    // Move one gap along the line, then jump back: the dots seem to crawl forever.
    inner->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(CRAWL_SECONDS, eng::Vec2(0.0f, DOT_GAP)), eng::Place::create(eng::Vec2::ZERO))));
    outer->addChild(inner);
    addChild(outer);
    return outer;
}

void HintLine::showDots(eng::Node* subLine, int count) {
    eng::Node* inner = innerOf(subLine);
    if (!inner) return;
    int k = 0;
    for (eng::Node* dot : inner->getChildren()) {
        // Asking for more dots than were built simply shows them all.
        dot->setVisible(k < count);
        ++k;
    }
}

int HintLine::getVisibleDotCount(const eng::Node* subLine) {
    eng::Node* inner = innerOf(subLine);
    if (!inner) return 0;
    int count = 0;
    for (eng::Node* dot : inner->getChildren()) {
        if (dot->isVisible()) ++count;
    }
    return count;
}

// For a distance of 100, d is 3 and r is 10, so a fourth dot is added and the origin lies 20
// behind `from`. The dots start at -20, 10, 40 and 70 and crawl one gap to 10, 40, 70 and 100. For
// an exact 90, r is 0 and three dots starting at `from` already end at 90.
void HintLine::show(const eng::Vec2& from, const eng::Vec2& to, bool rebound, const eng::Vec2& to2) {
    float rot = Math::getRotation(from, to);
    float a = from.distance(to);
    int d = static_cast<int>(a / DOT_GAP);
    float r = a - DOT_GAP * static_cast<float>(d);
    eng::Vec2 origin = from;
    // Start the dots early by the remainder, so that their crawl ends exactly at `to`.
    if (r > 0.0f) {
        d += 1;
        origin = from + Math::getVector(rot) * (r - DOT_GAP);
    }
    _mainLine->setPosition(origin);
    _mainLine->setRotation(rot);
    showDots(_mainLine, d);
    if (rebound) {
        _reboundLine->setPosition(to);
        // A side wall reverses only the horizontal direction, so the rebound has the mirrored
        // angle. Without long aim its two dots stay visible as built.
        _reboundLine->setRotation(-rot);
        if (_longAim) showDots(_reboundLine, static_cast<int>(to.distance(to2) / DOT_GAP));
    }
    _mainLine->setVisible(true);
    _reboundLine->setVisible(rebound);
    setVisible(true);
}

void HintLine::hide() { setVisible(false); }
