/*
 * Shows a coloured bubble picture with an animated chameleon above it, both drawn from the colour
 * stored in `kind`. init() builds the nodes, and initSprite() settles the colour and restores full
 * opacity for each use. A colour change and a fresh start both end in updateImage(), so `kind` has
 * to be set before it is called.
 */
#include "bubbles/BubbleChameleon.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "core/BubbleColorTable.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "level/Level.h"

BubbleSprite* BubbleChameleon::createInstance() {
    BubbleChameleon* bubble = new BubbleChameleon();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleChameleon::init() {
    if (!BubbleSprite::init()) return false;
    image = eng::Node::create();
    addChild(image);
    colorSprite = eng::Sprite::createWithSpriteFrameName("bubbles/emptybubble.png");
    if (!colorSprite) return false;
    image->addChild(colorSprite, 1);
    animation = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, "bianselong_hong", true);
    if (animation) image->addChild(animation, 2);
    return true;
}

bool BubbleChameleon::initSprite() {
    if (!hasColor() && board && board->level) kind = kind.withColor(board->level->getRandomColor());
    // A fade cut short during an earlier use could have left either node partly transparent.
    colorSprite->setOpacity(255);
    if (animation) animation->setOpacity(255);
    updateImage();
    return true;
}

void BubbleChameleon::changeColor() {
    if (board && board->level) changeColor(board->level->getRandomColor(getColor()));
}

void BubbleChameleon::changeColor(BubbleColor color) {
    // The swap waits for the first fade, so getColor() gives the old colour for 0.5 s and the
    // whole change takes 1 s. The chameleon fades over the same times, which hides its own switch
    // in updateImage().
    colorSprite->runAction(eng::Sequence::create(eng::FadeOut::create(FADE_TIME), eng::CallFunc::create([this, color] {
                                                     kind = kind.withColor(color);
                                                     updateImage();
                                                 }),
                                                 eng::FadeIn::create(FADE_TIME)));
    if (animation) {
        animation->runAction(eng::Sequence::create(eng::FadeOut::create(FADE_TIME), eng::FadeIn::create(FADE_TIME)));
    }
}

void BubbleChameleon::updateImage() {
    const char* frame = BubbleColorTable::getImage(getColor());
    // An empty name leaves the current picture in place.
    if (*frame) colorSprite->setSpriteFrame(std::string(frame));
    const char* skin = BubbleColorTable::getChameleonAnimation(getColor());
    if (*skin) BubbleEffects::restart(animation, skin, true);
}
