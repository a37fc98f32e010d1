#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>
#include "core/BubbleColor.h"
#include "core/BubbleKind.h"
#include "core/BubbleType.h"
#include "core/Queue.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace eng {
class Label;
class Node;
class PhysicsBody;
class SkeletonAnimation;
}
class Board;
class BubbleFruit;
class BubbleOverlap;
class BubbleSprite;

// The single factory and recycling pool of bubbles, overlays, fruits and score labels, so that
// no node is made or destroyed during play once the pools are warm.
//
// Ownership: every object made for a pool is retained once when it is made and keeps that one
// reference for its whole life, pooled or in use; pushing and popping change no counts.
// clear() releases the pooled ones. A thin singleton: tests call destroyInstance() before
// their HeadlessApp goes, since pooled nodes belong to that app's Director.
//
// Which class makes which type is a registration table filled by registerBubbleClasses()
// (BubbleClasses.cpp) when the manager is created.
class SpawnManager {
public:
    using BubbleCreator = BubbleSprite* (*)();
    using OverlapCreator = BubbleOverlap* (*)();

    using BodyMaker = eng::PhysicsBody* (*)();

    // Pools 0..26 by BubbleType (20..22 hold overlays; 0 is never used), then returned fruits,
    // labels, never-used falling bodies and never-used fruits.
    static constexpr int FRUIT_POOL = 27;
    static constexpr int LABEL_POOL = 28;
    static constexpr int BODY_POOL = 29;
    static constexpr int NEW_FRUIT_POOL = 30;
    static constexpr int EFFECT_POOL = 31;
    static constexpr int POOL_COUNT = 32;
    static constexpr int PRELOADED_LABELS = 8;
    static constexpr float SCORE_LABEL_SCALE = 1.7f;
    static constexpr const char* SCORE_FONT = "new/fonts/pangci_bai.fnt";

    static SpawnManager* getInstance();
    // Releases every pooled object and the manager.
    static void destroyInstance();
    static bool hasInstance() { return _instance != nullptr; }
    // Tells managers apart: work posted for one must not reach the next (a level torn down
    // between the posting and the next frame).
    std::uint64_t getSerial() const { return serial; }

    // Registration: a type's creator returns a new, autoreleased, initialised object.
    void registerBubbleClass(BubbleType type, BubbleCreator creator);
    void registerOverlapClass(BubbleType type, OverlapCreator creator);

    BubbleSprite* spawnBubbleSprite(BubbleType type, BubbleColor color, Board* board);
    // From the type's pool or newly made (and retained), then initWithKind and a clean pose.
    // Null for a type no class makes.
    BubbleSprite* spawnBubbleSprite(BubbleKind kind, Board* board);
    // A new autoreleased bubble of the type's class, null for 20..22 and values outside 1..26.
    BubbleSprite* createBubbleSprite(BubbleType type);
    // Always a new bubble (no pool), retained and prepared like spawnBubbleSprite.
    BubbleSprite* createBubbleSpriteAlways(BubbleKind kind, Board* board);
    // Detaches and pools its overlay, returns a boss's children, unlinks a boss child, then
    // pools the bubble.
    void returnBubbleSprite(BubbleSprite* bubble);

    // Null for types other than 20..22. The caller attaches it with setOverlap.
    BubbleOverlap* spawnBubbleOverlap(BubbleKind kind, BubbleSprite* host);
    BubbleOverlap* createBubbleOverlap(BubbleType type);
    void returnBubbleOverlap(BubbleOverlap* overlap);

    // A returned fruit (the longest waiting first), else a never-used one made before play,
    // else a new one (retained); shown in the colour's fruit, with nothing of a previous use:
    // no parent, children, actions or timers, at the origin, upright, scale 1, opaque,
    // untinted, visible, its body (kept from an earlier fall) still and disabled.
    // Returned fruits go first, and a never-used one is taken only where a new one would be
    // made, so that every fall meets the same fruit, body or not, as without the reserve: a
    // fruit that carries a body from an earlier fall joins the solver at other moments.
    BubbleFruit* spawnFruit(BubbleColor color, Board* board);
    // New and autoreleased; spawnFruit retains what it makes.
    BubbleFruit* createFruit();
    void returnFruit(BubbleFruit* fruit);
    // Makes never-used fruits until `count` wait, returned and never-used together, so that a
    // drop of many bubbles (a win drops the whole board) makes no node in its frame, and loads
    // every colour's fruit picture (kept until clear()); the level scene calls it when built.
    void reserveFruits(int count);

    // Falling bodies made by `make` and never used, until `count` wait in the pool. Every body
    // of the pool must come from the same `make`.
    void reserveBodies(int count, BodyMaker make);
    // A never-used body from the pool, or a new one from `make`; autoreleased either way, as a
    // new body is. A body taken is the caller's: it does not come back to the pool.
    eng::PhysicsBody* takeBody(BodyMaker make);

    // A retained label of n in the score font, centred, scaled 1.7; null when the font is missing.
    eng::Label* createScoreLabel(int n);
    // From the pool (text and full opacity reset) or new, tinted with the colour's score tint.
    eng::Label* spawnScoreLabel(int n, BubbleColor color);
    void returnScoreLabel(eng::Label* label);

    // Loads the game's sprite-frame atlases and fills the label pool up to 8.
    void preloadResources();
    // A one-shot effect of the special bubbles' skeleton: a finished one from the pool or a new
    // one (retained), with nothing of its last use: no parent, tracks, listeners, actions or
    // timers, at rest in the setup pose, time scale 1, opaque, untinted, visible. Null when the
    // skeleton cannot be loaded.
    eng::SkeletonAnimation* spawnEffectSkeleton();
    // Takes a finished effect off the scene into the pool (its update stays scheduled, paused
    // while it waits); a second return while pooled does nothing.
    void returnEffectSkeleton(eng::SkeletonAnimation* effect);
    // Makes effects until `count` wait (a burst of special bubbles shows one each).
    void reserveEffectSkeletons(int count);

    // Reads every particle effect and skeleton a turn can show (the Director's effect cache,
    // the skeleton cache), with every picture they name (kept until clear()), so that the first
    // burst or animation of a kind in play reads no file; the level scene calls it when built.
    // Also reserves one-shot effects for a large burst.
    void preloadEffects();
    // Releases every pooled object (objects in use keep theirs).
    void clear();
    void update() {}

    // Objects waiting in a pool (for tests and the preload screen).
    int getPooledCount(int pool) const;
    // Objects holding their lifelong reference, pooled or in use: nodes of the live Director.
    std::size_t getAdoptedCount() const { return adopted.size(); }

private:
    SpawnManager();
    ~SpawnManager();
    SpawnManager(const SpawnManager&) = delete;
    SpawnManager& operator=(const SpawnManager&) = delete;

    static bool isBubblePool(int type);
    static bool isOverlapPool(int type);
    void prepareBubble(BubbleSprite* bubble, BubbleKind kind, Board* board);
    static void resetMotion(eng::Node* node);
    // Room in the pool's queue for `count` waiting objects, so that returning them all grows nothing.
    void reservePool(int pool, int count);
    // Loads the picture and keeps it loaded until clear(); "" is skipped.
    void holdPicture(const std::string& image);

    // Takes the one lifelong reference of a newly made object.
    void adopt(eng::Ref* object);

    static SpawnManager* _instance;
    const std::uint64_t serial;
    Queue<eng::Ref*> pools[POOL_COUNT];
    // Every object holding its lifelong reference, pooled or in use, so that destroying the
    // manager releases the ones still in use too and nothing outlives the run.
    std::unordered_set<eng::Ref*> adopted;
    // Held so that a level's end, which lets go of unused pictures, keeps the fruits' ones.
    eng::RefPtr<eng::Texture2D> fruitPictures[BUBBLE_COLOR_COUNT];
    // The same for the effects' pictures.
    std::vector<eng::RefPtr<eng::Texture2D>> effectPictures;
    BubbleCreator bubbleCreators[BUBBLE_TYPE_MAX + 1] = {};
    OverlapCreator overlapCreators[BUBBLE_TYPE_MAX + 1] = {};
};
