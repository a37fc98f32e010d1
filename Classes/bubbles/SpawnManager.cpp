/*
 * Makes and reuses the objects of play through an array of queues, indexed by type number for
 * bubbles and overlays and by fixed pool numbers for fruits, effects, labels and bodies. A spawn
 * pops a waiting object or creates one when the queue is empty, then resets what an earlier use
 * may have left; a return queues it again. Apart from bodies, what is created here is adopted,
 * which holds one reference whether the object waits or is in use. The reserve and preload methods
 * fill queues and hold textures ahead of need.
 */
#include "bubbles/SpawnManager.h"
#include <cstdio>
#include "bubbles/BubbleBoss.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleClasses.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"
#include "cache/spine/Spine.h"
#include "cache/spine/SpineDataManager.h"
#include "core/BubbleColorTable.h"
#include "engine/base/Log.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/particles/ParticleConfigCache.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/Label.h"

SpawnManager* SpawnManager::_instance = nullptr;

namespace {
std::uint64_t gManagerSerials = 0;
}  // namespace

namespace {
const char* const ATLASES[] = {
    "bubbles.plist",
    "new/play/img_bubbles.plist",
    "new/play/img_bubble2.plist",
    "new/play/bubble_effects.plist",
    "new/play/cannon_shoot.plist",
    "new/play/img_frog.plist",
    "new/play/img_mud.plist",
    "new/play/img_tiko.plist",
    "new/play/muddy_slime.plist",
    "new/play/img_feather.plist",
    "new/play/img_newimages1.plist",
};

// Every particle effect of play: bursts, trails, the fever cannon, pots, specials.
const char* const PLAY_EFFECTS[] = {
    "new/particles/bubble_explode_red.plist",
    "new/particles/bubble_explode_green.plist",
    "new/particles/bubble_explode_yellow.plist",
    "new/particles/bubble_explode_blue.plist",
    "new/particles/bubble_explode_purple.plist",
    "new/particles/bubble_tail_red.plist",
    "new/particles/bubble_tail_green.plist",
    "new/particles/bubble_tail_yellow.plist",
    "new/particles/bubble_tail_blue.plist",
    "new/particles/bubble_tail_purple.plist",
    "new/particles/CannonSuperFever_red.plist",
    "new/particles/CannonSuperFever_green.plist",
    "new/particles/CannonSuperFever_yellow.plist",
    "new/particles/CannonSuperFever_blue.plist",
    "new/particles/CannonSuperFever_purple.plist",
    "new/particles/bubble_die.plist",
    "new/particles/wucaiqiudie.plist",
    "new/particles/rocketdie.plist",
    "new/particles/rocketfire.plist",
    "new/particles/bombdie.plist",
    "new/particles/balltx.plist",
    "new/particles/PotEnter.plist",
    "new/particles/rescuebird.plist",
    "new/particles/warningegg.plist",
    "new/particles/siyecao_daiji.plist",
    "new/particles/siyecao_xuanfeng.plist",
};

// Every skeleton of play (the bubbles' specials and deaths, the characters, the bonus, the
// word and win effects): their data and every picture their animations show.
const char* const PLAY_SKELETONS[] = {
    "teshuqiu", "niao", "csj", "niaomamam", "huangshulang", "jindutiao", "zi", "win",
    "xiaozhu", "huojian", "shuazi", "shirenhua", "wucaiqiu", "dandonghua", "shan", "shandian2",
};

// Pictures of play made only when needed: the ball a weasel throws.
const char* const PLAY_PICTURES[] = {
    "bubbles/foxbubble.png",
};

// One-shot effects made with the level scene: a mud cluster or a row of specials bursts at once.
constexpr int RESERVED_EFFECTS = 12;

// The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
// enough.
std::string formatNumber(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}
}  // namespace

// After destroyInstance() the next call builds a new manager with empty pools and a higher serial.
SpawnManager* SpawnManager::getInstance() {
    if (!_instance) _instance = new SpawnManager();
    return _instance;
}

void SpawnManager::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

// The creators are registered during construction, so a spawn can find them from the first call
// on.
SpawnManager::SpawnManager() : serial(++gManagerSerials) { registerBubbleClasses(*this); }

SpawnManager::~SpawnManager() {
    clear();
    // clear() has already released the waiting objects and erased them from adopted. What remains
    // here was still in use, and its reference is dropped once.
    for (eng::Ref* object : adopted) object->release();
}

void SpawnManager::registerBubbleClass(BubbleType type, BubbleCreator creator) {
    // A type outside the bubble range is ignored, and a second registration replaces the first.
    if (isBubblePool(static_cast<int>(type))) bubbleCreators[static_cast<int>(type)] = creator;
}

void SpawnManager::registerOverlapClass(BubbleType type, OverlapCreator creator) {
    if (isOverlapPool(static_cast<int>(type))) overlapCreators[static_cast<int>(type)] = creator;
}

// Type 0 belongs to neither range, and the overlay types are cut out of the bubble range, so a
// type number never names both kinds of pool.
bool SpawnManager::isBubblePool(int type) { return type >= 1 && type <= BUBBLE_TYPE_MAX && !isOverlapPool(type); }

bool SpawnManager::isOverlapPool(int type) {
    return type >= static_cast<int>(BubbleType::Straw) && type <= static_cast<int>(BubbleType::MuddySlime);
}

void SpawnManager::adopt(eng::Ref* object) {
    // The createInstance() methods return autoreleased objects; without this reference an object
    // would be lost as soon as nothing else held it.
    object->retain();
    adopted.insert(object);
}

int SpawnManager::getPooledCount(int pool) const {
    return pool >= 0 && pool < POOL_COUNT ? pools[pool].count : 0;
}

void SpawnManager::resetMotion(eng::Node* node) {
    if (eng::PhysicsBody* body = node->getPhysicsBody()) body->resetMotion();
}

void SpawnManager::reservePool(int pool, int count) {
    Queue<eng::Ref*>& queue = pools[pool];
    // Grows the queue ahead of use; a count within the present capacity changes nothing.
    if (count > queue.capacity) queue.setSize(count);
}

// --- bubbles ----------------------------------------------------------------------------------

BubbleSprite* SpawnManager::spawnBubbleSprite(BubbleType type, BubbleColor color, Board* board) {
    return spawnBubbleSprite(BubbleKind(type, color), board);
}

BubbleSprite* SpawnManager::spawnBubbleSprite(BubbleKind kind, Board* board) {
    const int type = static_cast<int>(kind.type());
    if (!isBubblePool(type)) {
        eng::log("SpawnManager: no bubble class makes type %d", type);
        return nullptr;
    }
    // The cast relies on each queue holding bubbles of its own type, which returnBubbleSprite()
    // ensures by filing them under getType().
    BubbleSprite* bubble = static_cast<BubbleSprite*>(pools[type].pop());
    if (!bubble) {
        bubble = createBubbleSprite(kind.type());
        if (!bubble) return nullptr;
        adopt(bubble);
    }
    prepareBubble(bubble, kind, board);
    return bubble;
}

BubbleSprite* SpawnManager::createBubbleSprite(BubbleType type) {
    const int index = static_cast<int>(type);
    if (!isBubblePool(index)) return nullptr;
    if (!bubbleCreators[index]) {
        eng::log("SpawnManager: bubble type %d has no registered class", index);
        return nullptr;
    }
    return bubbleCreators[index]();
}

// Makes a new bubble even when one is waiting. It is adopted like the others, so it can be
// returned to the pool later.
BubbleSprite* SpawnManager::createBubbleSpriteAlways(BubbleKind kind, Board* board) {
    BubbleSprite* bubble = createBubbleSprite(kind.type());
    if (!bubble) return nullptr;
    adopt(bubble);
    prepareBubble(bubble, kind, board);
    return bubble;
}

void SpawnManager::prepareBubble(BubbleSprite* bubble, BubbleKind kind, Board* board) {
    // Shared by new and reused bubbles. The resets come after initWithKind() and undo what play
    // may have left, such as a bubble hidden by a tornado's sweep.
    bubble->initWithKind(kind, board);
    bubble->setRotation(0.0f);
    bubble->setOpacity(255);
    bubble->setVisible(true);
    bubble->setPivotRotation(0.0f);
    if (bubble->image) {
        bubble->image->setScale(1.0f);
        bubble->image->setPosition(eng::Vec2::ZERO);
    }
    resetMotion(bubble);
}

void SpawnManager::returnBubbleSprite(BubbleSprite* bubble) {
    if (!bubble) return;
    // The overlay goes back to its own pool first, so the bubble does not wait with a straw or
    // slime still on it.
    if (bubble->overlay) returnBubbleOverlap(bubble->removeOverlap());
    if (bubble->isBoss()) {
        BubbleBoss* boss = static_cast<BubbleBoss*>(bubble);
        // onDestroy takes a child off the scene and brings it back here; one already returned
        // (and perhaps spawned again for another boss) is left alone.
        for (BubbleBossChild* child : boss->children) {
            if (child->boss == boss) child->onDestroy();
        }
        // Emptied so that a pooled boss keeps no pointers to children that may since serve another
        // boss.
        boss->children.clear();
    } else if (bubble->isBossChild()) {
        // Clearing the link makes the boss's loop above skip this child if it was returned before
        // its boss.
        static_cast<BubbleBossChild*>(bubble)->boss = nullptr;
    }
    // The current type picks the queue, so it must still be the one the bubble was spawned with.
    pools[static_cast<int>(bubble->getType())].push(bubble);
}

// --- overlays ---------------------------------------------------------------------------------

BubbleOverlap* SpawnManager::spawnBubbleOverlap(BubbleKind kind, BubbleSprite* host) {
    const int type = static_cast<int>(kind.type());
    if (!isOverlapPool(type)) return nullptr;
    BubbleOverlap* overlap = static_cast<BubbleOverlap*>(pools[type].pop());
    if (!overlap) {
        overlap = createBubbleOverlap(kind.type());
        if (!overlap) return nullptr;
        adopt(overlap);
    }
    overlap->initWithKind(kind, host);
    overlap->setRotation(0.0f);
    overlap->setVisible(true);
    return overlap;
}

BubbleOverlap* SpawnManager::createBubbleOverlap(BubbleType type) {
    const int index = static_cast<int>(type);
    if (!isOverlapPool(index)) return nullptr;
    if (!overlapCreators[index]) {
        eng::log("SpawnManager: overlay type %d has no registered class", index);
        return nullptr;
    }
    return overlapCreators[index]();
}

void SpawnManager::returnBubbleOverlap(BubbleOverlap* overlap) {
    // A null overlay or one whose type lies outside the overlay range is ignored.
    if (overlap && isOverlapPool(static_cast<int>(overlap->getType()))) {
        pools[static_cast<int>(overlap->getType())].push(overlap);
    }
}

// --- fruits and labels ------------------------------------------------------------------------

BubbleFruit* SpawnManager::spawnFruit(BubbleColor color, Board* board) {
    BubbleFruit* fruit = static_cast<BubbleFruit*>(pools[FRUIT_POOL].pop());
    // Fruits that have been used are taken before reserved ones, and a new one is made when both
    // queues are empty.
    if (!fruit) fruit = static_cast<BubbleFruit*>(pools[NEW_FRUIT_POOL].pop());
    if (!fruit) {
        fruit = createFruit();
        if (!fruit) return nullptr;
        adopt(fruit);
    }
    // A fruit is pooled when it leaves the scene; one returned while still on a parent must
    // not be shown in two places.
    if (fruit->getParent()) BubbleSprite::leaveSceneForPool(fruit);
    fruit->initWithColor(color, board);
    fruit->removeAllChildren();
    // Both marks are cleared on leaving the pool; with pooled still set, returnFruit() would
    // refuse the fruit.
    fruit->returned = false;
    fruit->pooled = false;
    fruit->setPosition(eng::Vec2::ZERO);
    fruit->setRotation(0.0f);
    fruit->setScale(1.0f);
    fruit->setOpacity(255);
    fruit->setColor(eng::Color3B::WHITE);
    fruit->setVisible(true);
    if (eng::PhysicsBody* body = fruit->getPhysicsBody()) body->setEnabled(false);
    resetMotion(fruit);
    return fruit;
}

BubbleFruit* SpawnManager::createFruit() { return BubbleFruit::create(); }

void SpawnManager::returnFruit(BubbleFruit* fruit) {
    // The mark turns a second return into a no-op. Queued twice, one fruit would be handed to two
    // users.
    if (!fruit || fruit->pooled) return;
    fruit->pooled = true;
    pools[FRUIT_POOL].push(fruit);
}

void SpawnManager::reserveFruits(int count) {
    if (eng::Director* director = eng::Director::getInstance()) {
        for (int color = 0; color < BUBBLE_COLOR_COUNT; ++color) {
            const char* image = BubbleFruit::getFruitImage(static_cast<BubbleColor>(color));
            // A colour with an empty picture name is skipped; the other textures are held until
            // clear().
            if (*image) fruitPictures[color] = director->getTextureCache()->addImage(image);
        }
    }
    // Both queues get the full size because a reserved fruit leaves one and is returned to the
    // other.
    reservePool(FRUIT_POOL, count);
    reservePool(NEW_FRUIT_POOL, count);
    // Waiting fruits of both queues count: with 3 returned, 2 unused and 10 wanted, 5 are made.
    while (pools[FRUIT_POOL].count + pools[NEW_FRUIT_POOL].count < count) {
        BubbleFruit* fruit = createFruit();
        if (!fruit) return;
        adopt(fruit);
        // Waiting like a returned one: a stray onDestroy must not queue it.
        fruit->returned = true;
        fruit->pooled = true;
        pools[NEW_FRUIT_POOL].push(fruit);
    }
}

eng::SkeletonAnimation* SpawnManager::spawnEffectSkeleton() {
    auto* effect = static_cast<eng::SkeletonAnimation*>(pools[EFFECT_POOL].pop());
    if (!effect) {
        effect = Spine::create(BubbleEffects::SPECIAL_SKELETON);
        if (!effect) return nullptr;
        adopt(effect);
        // A new skeleton has nothing to reset, so it skips the steps below.
        return effect;
    }
    // Listeners first: clearing the last use's tracks must not call them.
    effect->setCompleteListener(nullptr);
    effect->setEndListener(nullptr);
    effect->clearTracks();
    effect->setToSetupPose();
    effect->setTimeScale(1.0f);
    effect->setPosition(eng::Vec2::ZERO);
    effect->setRotation(0.0f);
    effect->setScale(1.0f);
    effect->setOpacity(255);
    effect->setColor(eng::Color3B::WHITE);
    effect->setVisible(true);
    return effect;
}

void SpawnManager::returnEffectSkeleton(eng::SkeletonAnimation* effect) {
    // Skeletons this manager did not adopt, such as a bubble's own animation, are left alone.
    if (!effect || adopted.count(effect) == 0) return;
    Queue<eng::Ref*>& pool = pools[EFFECT_POOL];
    for (int32_t i = 0; i < pool.count; ++i) {
        // The queue is a ring, so entry i lies at head + i wrapped by the capacity: with head 10
        // and capacity 12, entry 3 is in slot 1. One already waiting is not queued again.
        if (pool.items[(pool.head + i) % pool.capacity] == effect) return;
    }
    // Taken off its parent before queuing, so that the next user can add it elsewhere.
    BubbleSprite::leaveSceneForPool(effect);
    pool.push(effect);
}

void SpawnManager::reserveEffectSkeletons(int count) {
    reservePool(EFFECT_POOL, count);
    // Counts waiting skeletons, not those in use, so a call during play may make more than the
    // first one did.
    while (pools[EFFECT_POOL].count < count) {
        eng::SkeletonAnimation* effect = Spine::create(BubbleEffects::SPECIAL_SKELETON);
        if (!effect) return;
        adopt(effect);
        // Played and cleared once, as a used one has been: its first burst then makes no track
        // or event storage.
        const auto& animations = effect->getSkeletonData()->getAnimations();
        if (!animations.empty()) {
            effect->setAnimation(0, animations.begin()->first, false);
            effect->clearTracks();
            effect->setToSetupPose();
        }
        pools[EFFECT_POOL].push(effect);
    }
}

void SpawnManager::reserveBodies(int count, BodyMaker make) {
    reservePool(BODY_POOL, count);
    while (pools[BODY_POOL].count < count) {
        eng::PhysicsBody* body = make ? make() : nullptr;
        // The count cannot rise without a body, so a missing or failing maker must end the loop.
        if (!body) return;
        // The pool's own reference, handed on by takeBody.
        body->retain();
        pools[BODY_POOL].push(body);
    }
}

eng::PhysicsBody* SpawnManager::takeBody(BodyMaker make) {
    auto* body = static_cast<eng::PhysicsBody*>(pools[BODY_POOL].pop());
    if (!body) return make ? make() : nullptr;
    // Turns the pool's reference into a pending release: the taker has to attach or retain the
    // body before the autorelease pool is drained.
    body->autorelease();
    return body;
}

eng::Label* SpawnManager::createScoreLabel(int n) {
    eng::Label* label = eng::Label::createWithBMFont(SCORE_FONT, formatNumber(n), eng::TextAlign::Center);
    if (!label) return nullptr;
    label->setScale(SCORE_LABEL_SCALE);
    adopt(label);
    return label;
}

eng::Label* SpawnManager::spawnScoreLabel(int n, BubbleColor color) {
    eng::Label* label = static_cast<eng::Label*>(pools[LABEL_POOL].pop());
    if (label) {
        label->setString(formatNumber(n));
        // The last use may have faded the label.
        label->setOpacity(255);
    } else {
        label = createScoreLabel(n);
        if (!label) return nullptr;
    }
    // Set for new and reused labels alike, as createScoreLabel() is not told the colour.
    label->setColor(BubbleColorTable::getTint(color));
    return label;
}

void SpawnManager::returnScoreLabel(eng::Label* label) {
    if (label) pools[LABEL_POOL].push(label);
}

void SpawnManager::preloadResources() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* atlas : ATLASES) frames->addSpriteFramesWithFile(atlas);
    while (pools[LABEL_POOL].count < PRELOADED_LABELS) {
        eng::Label* label = createScoreLabel(0);
        // Leaving the loop on failure matters: the queue would not grow and the condition would
        // stay true.
        if (!label) break;
        pools[LABEL_POOL].push(label);
    }
}

void SpawnManager::preloadEffects() {
    eng::Director* director = eng::Director::getInstance();
    if (!director) return;
    eng::ParticleConfigCache* effects = director->getParticleConfigCache();
    // Dropped first so that a repeated preload does not pile up references to the same textures.
    effectPictures.clear();
    for (const char* file : PLAY_EFFECTS) {
        std::string error;
        const eng::ParticleConfig* config = effects->load(file, error);
        if (!config) {
            // An effect that fails to load is logged and passed over, and the remaining ones are
            // still loaded.
            eng::log("SpawnManager: effect not preloaded: %s", error.c_str());
            continue;
        }
        holdPicture(config->texture);
    }
    for (const char* name : PLAY_SKELETONS) {
        const eng::SkeletonData* data = SpineDataManager::getInstance()->getSpineAnimationDataBy(name);
        if (!data) continue;
        holdPicture(data->getImage());
        // An animation can name its own picture besides the skeleton's; empty names are filtered
        // out by holdPicture().
        for (const auto& entry : data->getAnimations()) holdPicture(entry.second.image);
    }
    for (const char* picture : PLAY_PICTURES) holdPicture(picture);
    reserveEffectSkeletons(RESERVED_EFFECTS);
}

void SpawnManager::holdPicture(const std::string& image) {
    eng::Director* director = eng::Director::getInstance();
    if (image.empty() || !director) return;
    // The stored reference keeps the texture alive even if the cache lets go of it.
    if (eng::Texture2D* picture = director->getTextureCache()->addImage(image)) effectPictures.emplace_back(picture);
}

void SpawnManager::clear() {
    for (eng::RefPtr<eng::Texture2D>& picture : fruitPictures) picture.reset();
    effectPictures.clear();
    for (Queue<eng::Ref*>& pool : pools) {
        // A null from pop() means the queue is empty. Objects in use are in no queue, so they stay
        // adopted and can still be returned.
        while (eng::Ref* object = pool.pop()) {
            // Bodies were never adopted, so this does nothing for them; the release then drops the
            // reference taken in reserveBodies().
            adopted.erase(object);
            object->release();
        }
    }
}
