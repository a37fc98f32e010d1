#include "bubbles/BubbleSpiderWhite.h"
#include "bubbles/BubbleEffects.h"
#include "engine/animation/SkeletonAnimation.h"

BubbleSprite* BubbleSpiderWhite::createInstance() {
    BubbleSpiderWhite* bubble = new BubbleSpiderWhite();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleSpiderWhite::init() {
    if (!BubbleSprite::init()) return false;
    animation = BubbleEffects::createSpine("shirenhua", "stand", true);
    // The plant is drawn by its animation alone; an empty node stands in when it is missing.
    image = animation ? static_cast<eng::Node*>(animation) : eng::Node::create();
    addChild(image);
    return true;
}
