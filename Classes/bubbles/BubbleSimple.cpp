/*
 * Draws the plain bubble as a sprite frame chosen by colour and plays its pop. The sprite is made
 * once in init, while initSprite picks a missing colour and refreshes the frame at each use. On
 * death, a match, blast or rainbow runs a short swelling action that ends by returning the bubble
 * to its pool; other reasons leave the removal to the caller.
 */
#include "bubbles/BubbleSimple.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "core/BubbleColorTable.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/sprites/Sprite.h"
#include "level/Level.h"

namespace {
constexpr float POP_SCALE = 1.8f;
constexpr float POP_TIME = 0.14f;

const char* const POP_SOUNDS[] = {
    "",
    "sounds/bubble_pang_1.ogg",
    "sounds/bubble_pang_2.ogg",
    "sounds/bubble_pang_3_1.ogg",
    "sounds/bubble_pang_3_2.ogg",
    "sounds/bubble_pang_3_3.ogg",
};
// Six entries, so orders 0 to 5 are in range and 6 gives an empty name.
constexpr int POP_SOUND_COUNT = sizeof(POP_SOUNDS) / sizeof(POP_SOUNDS[0]);

const char* const EXPLODE_PARTICLES[BUBBLE_COLOR_COUNT] = {
    "",
    "new/particles/bubble_explode_red.plist",
    "new/particles/bubble_explode_green.plist",
    "new/particles/bubble_explode_yellow.plist",
    "new/particles/bubble_explode_blue.plist",
    "new/particles/bubble_explode_purple.plist",
};
}  // namespace

BubbleSprite* BubbleSimple::createInstance() {
    BubbleSimple* bubble = new BubbleSimple();
    // A failed object is deleted directly, as it has not been handed to the autorelease pool yet.
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

const char* BubbleSimple::getPopSound(int order) {
    return order >= 0 && order < POP_SOUND_COUNT ? POP_SOUNDS[order] : "";
}

const char* BubbleSimple::getExplodeParticle(BubbleColor color) {
    const int index = static_cast<int>(color);
    return isValidBubbleColor(index) ? EXPLODE_PARTICLES[index] : "";
}

bool BubbleSimple::init() {
    if (!BubbleSprite::init()) return false;
    image = eng::Sprite::create();
    if (!image) return false;
    image->setPosition(eng::Vec2::ZERO);
    addChild(image);
    return true;
}

bool BubbleSimple::initSprite() {
    // A colour already in the kind is kept. Without a board or level there are no weights to draw
    // from, so the kind stays colourless.
    if (!hasColor() && board && board->level) kind = kind.withColor(board->level->getRandomColor());
    updateImage();
    return true;
}

void BubbleSimple::changeColor(BubbleColor color) {
    if (getColor() == color) return;
    kind = kind.withColor(color);
    updateImage();
}

void BubbleSimple::updateImage() {
    const char* frame = BubbleColorTable::getImage(getColor());
    // The cast holds because init always makes the image a Sprite. An empty name leaves the
    // current frame.
    if (*frame) static_cast<eng::Sprite*>(image)->setSpriteFrame(std::string(frame));
}

bool BubbleSimple::playDeathAnimation(ExplosionReason reason, int, BubbleColor) {
    if (reason == ExplosionReason::Match || reason == ExplosionReason::Blast) {
        popAndDestroy(getPopSound(order), true);
        // True keeps explodeSelf from pooling the bubble now, which would stop the pop action
        // before it ends.
        return true;
    }
    if (reason == ExplosionReason::Rainbow) {
        popAndDestroy("sounds/magic_candy_boom.ogg", false);
        return true;
    }
    return false;
}

// The sound pointer is stored until the action ends, so it must outlive the call; both callers
// pass string literals.
void BubbleSimple::popAndDestroy(const char* sound, bool withParticles) {
    // The target is absolute: a board scale of 0.5 swells to 0.9.
    const float scale = (board ? board->bubbleScale : Board::BUBBLE_SCALE) * POP_SCALE;
    runAction(eng::Sequence::create(eng::ScaleTo::create(POP_TIME, scale), eng::CallFunc::create([this, sound, withParticles] {
        BubbleEffects::playSound(sound);
        if (withParticles) {
            // Read before onDestroy, which takes the bubble off its parent.
            const eng::Vec2 position = getWorldPosition();
            addParticleEffect(getExplodeParticle(getColor()), position, 0.0f);
            addParticleEffect("new/particles/bubble_die.plist", position, 0.0f);
        }
        onDestroy();
    })));
}
