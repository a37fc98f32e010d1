// The level scene's numbers at their edges: the play area a falling body may stay in, the push a
// dropped body gets, when the fruit cannon holds a waiting fruit, and the sound of each shot.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "GamePlayFixture.h"
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/GameState.h"
#include "core/PhysicsTag.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"

namespace {
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
}  // namespace

// The tests call the layer's own methods and read its fields directly, which lets them put a body
// or a counter exactly on one side of a limit without playing up to it.
class LevelSceneBoundaryTest : public GamePlayFixture {
protected:
    // Kind and colour are fixed, so cases that use this bubble differ just by where it is put.
    BubbleSprite* spawnPlain() {
        return SpawnManager::getInstance()->spawnBubbleSprite(BubbleKind(BubbleType::Simple, BubbleColor::Red),
                                                              layer->board);
    }
};

TEST_F(LevelSceneBoundaryTest, TheSweepKeepsBodiesOnTheEdgesOfThePlayAreaAndTakesThemJustBeyond) {
    // The play area runs from x 0 to 720 and from y 0 up to the board's top, 1195. The body is
    // held still (no gravity, no speed, nothing to bump into: the walls stand just outside the
    // edges) so only its place decides.
    struct Case {
        eng::Vec2 world;
        bool swept;
    };
    // The cases come in pairs half a unit to either side of an edge: x 719.5 stays and x 720.5 is
    // taken.
    const Case cases[] = {
        {{0.5f, 600.0f}, false},   {{-0.5f, 600.0f}, true},   {{719.5f, 600.0f}, false},
        {{720.5f, 600.0f}, true},  {{360.0f, 0.5f}, false},   {{360.0f, -0.5f}, true},
        {{360.0f, 1194.5f}, false}, {{360.0f, 1195.5f}, true},
    };
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y);
        BubbleSprite* bubble = spawnPlain();
        const int before = layer->board->fallingBodyCount;
        // The body is handed over in the middle and moved afterwards. Given directly at x 0.5 it
        // would be destroyed by the hand-over's own, stricter edge check and would not reach the
        // sweep.
        layer->addBubbleOrFruit(bubble, eng::Vec2(360.0f, 600.0f), layer->board->bubbleScale, PhysicsTag::Bubble);
        ASSERT_EQ(layer->board->fallingBodyCount, before + 1);
        eng::PhysicsBody* body = bubble->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        body->setGravityEnable(false);
        body->setVelocity(eng::Vec2::ZERO);
        // With no bit set the body collides with nothing, so a wall can't push it back over the
        // edge being tested.
        body->setCollisionBitmask(0);
        // The cases are in world coordinates while setPosition works in the parent's, so the point
        // is converted first.
        bubble->setPosition(bubble->getParent()->convertToNodeSpace(c.world));
        app->step(2);
        EXPECT_EQ(bubble->returned, c.swept);
        // A swept body must also leave the count of falling bodies, so the count returns to its
        // value from before the hand-over; a body that stays keeps it one higher.
        EXPECT_EQ(layer->board->fallingBodyCount, before + (c.swept ? 0 : 1));
        if (!c.swept) {
            // Out of the way for the next case.
            bubble->setPosition(-100.0f, -100.0f);
            ASSERT_TRUE(app->stepUntil([&] { return bubble->returned; }, 10));
        }
    }
}

TEST_F(LevelSceneBoundaryTest, ADroppedBubbleIsPushedDownHarderThanADroppedFruitAndAShotFruitNotAtAll) {
    // Impulses (0, -45000) and (0, -30000) on bodies of mass 60: 750 and 500 units a second.
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    struct Case {
        PhysicsTag tag;
        float speed;
    };
    const Case cases[] = {{PhysicsTag::Bubble, -750.0f}, {PhysicsTag::Fruit, -500.0f}, {PhysicsTag::ShotFruit, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tag));
        // Both branches are cast to the common base, since the conditional operator needs one type
        // and the two spawn calls return different ones.
        eng::Node* node = c.tag == PhysicsTag::Bubble
                              ? static_cast<eng::Node*>(spawnPlain())
                              : static_cast<eng::Node*>(SpawnManager::getInstance()->spawnFruit(BubbleColor::Red,
                                                                                                 layer->board));
        ASSERT_NE(node, nullptr);
        layer->addBubbleOrFruit(node, eng::Vec2(360.0f, 700.0f), 1.0f, c.tag);
        eng::PhysicsBody* body = node->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->getMass(), 60.0f, 1e-3f);
        // A shot fruit is a fruit body too; both ask to hear of baskets (16) and lids (32).
        const bool bubble = c.tag == PhysicsTag::Bubble;
        // Three tags map to two kinds of body: the shot fruit carries 2 and category 4 just as the
        // dropped fruit does, and differs only in getting no push.
        EXPECT_EQ(body->getTag(), bubble ? 1 : 2);
        EXPECT_EQ(body->getCategoryBitmask(), bubble ? 2 : 4);
        // -1 has all bits set, so the body collides with every category.
        EXPECT_EQ(body->getCollisionBitmask(), -1);
        EXPECT_EQ(body->getContactTestBitmask(), 48);
        EXPECT_NEAR(body->getVelocity().x, 0.0f, 1e-3f);
        // No frame is stepped between the hand-over and this check, so gravity has not yet added
        // to the speed and the impulse alone is measured: -45000 / 60 = -750.
        EXPECT_NEAR(body->getVelocity().y, c.speed, 0.5f);
        // The next case starts at the same point, so this body is taken out of the simulation
        // first.
        body->setEnabled(false);
    }
}

TEST_F(LevelSceneBoundaryTest, ABodyHandedOverWithinOneRadiusLessOneOfAnEdgeIsDestroyedAtOnce) {
    // m = 360/11 - 1 = 31.727: a body must be handed over at least m inside x 0..720 and
    // y 0..1195 to fall at all.
    struct Case {
        eng::Vec2 position;
        bool kept;
    };
    // The far limits are 720 - 31.727 = 688.273 and 1195 - 31.727 = 1163.273, so 688.8 and 1163.8
    // are refused while 687.8 and 1162.8 fall.
    const Case cases[] = {
        {{31.2f, 600.0f}, false},  {{32.2f, 600.0f}, true},   {{688.8f, 600.0f}, false},
        {{687.8f, 600.0f}, true},  {{360.0f, 31.2f}, false},  {{360.0f, 32.2f}, true},
        {{360.0f, 1163.8f}, false}, {{360.0f, 1162.8f}, true},
    };
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        BubbleSprite* bubble = spawnPlain();
        const int before = layer->board->fallingBodyCount;
        layer->addBubbleOrFruit(bubble, c.position, layer->board->bubbleScale, PhysicsTag::Bubble);
        // Checked without stepping a frame: the decision is made inside addBubbleOrFruit, and a
        // refused body must not be counted as falling even for a moment.
        EXPECT_EQ(bubble->returned, !c.kept);
        EXPECT_EQ(layer->board->fallingBodyCount, before + (c.kept ? 1 : 0));
        if (c.kept) bubble->getPhysicsBody()->setEnabled(false);
    }
}

TEST_F(LevelSceneBoundaryTest, TheFruitCannonFillsItsWaitingSlotOnlyWithTwoMovesLeft) {
    struct Case {
        int moves;
        bool current;
        bool waiting;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // The cases share one test body, so the fixture is taken down and set up by hand for a
        // fresh level. The order keeps the calls paired with those GoogleTest makes around the
        // test.
        TearDown();
        SetUp();
        ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
        // Set before prepareFruits, which fills the slots by the moves left: with 1 move the
        // cannon is loaded and nothing waits, with 2 a second fruit does.
        level->remainMove = c.moves;
        layer->prepareFruits();
        // An assertion and not an expectation, because the block below follows the pointer when a
        // fruit should be there.
        ASSERT_EQ(layer->currentFruit != nullptr, c.current);
        ASSERT_EQ(layer->nextFruit != nullptr, c.waiting);
        if (c.current) {
            EXPECT_EQ(layer->currentFruit->getPosition(), layer->cannonPos);
            EXPECT_EQ(layer->currentFruit->getLocalZOrder(), 7);
        }
        if (c.waiting) {
            EXPECT_EQ(layer->nextFruit->getPosition(), layer->nextBubblePos);
            EXPECT_EQ(layer->nextFruit->getLocalZOrder(), 7);
        }
    }
}

TEST_F(LevelSceneBoundaryTest, ARainbowBallFiresWithTheCandySoundAndEveryOtherBubbleWithTheCannonSound) {
    struct Case {
        BubbleType type;
        const char* sound;
    };
    const Case cases[] = {
        {BubbleType::Simple, "sounds/cannon_shoot.ogg"},
        {BubbleType::BoosterRainbow, "sounds/magic_candy_shoot.ogg"},
        {BubbleType::FriendRainbow, "sounds/magic_candy_shoot.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TearDown();
        SetUp();
        auto backend = std::make_unique<eng::SilentAudioBackend>();
        // The plain pointer is taken before the move, as the audio engine owns the backend
        // afterwards and the test still needs to read it.
        eng::SilentAudioBackend* silent = backend.get();
        eng::AudioEngine::setBackend(std::move(backend));
        ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
        if (c.type != BubbleType::Simple) {
            BubbleSprite* ball = SpawnManager::getInstance()->createBubbleSpriteAlways(
                BubbleKind(c.type, BubbleColor::None), layer->board);
            ASSERT_NE(ball, nullptr);
            // The bubble the level loaded is given up before the special ball takes its place and
            // position, so the cannon doesn't hold two.
            layer->currentBubble->onDestroy();
            ball->setPosition(layer->cannonPos);
            layer->addChild(ball, 7);
            layer->currentBubble = ball;
        }
        // Sounds are numbered upwards, so this mark separates the level's opening sounds from
        // those of the shot.
        const int lastBefore = silent->lastId();
        // shootBubble is called without the touch that normally leads to it, so the state is set
        // by hand.
        GameState::_state = GameState::FLYING;
        layer->shootBubble(eng::Vec2(360.0f, 900.0f));
        std::vector<std::string> played;
        for (const auto& entry : silent->voices()) {
            if (entry.first > lastBefore) played.push_back(entry.second.file);
        }
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front(), c.sound);
        // Sounds of this part play at full volume.
        EXPECT_FLOAT_EQ(silent->voice(lastBefore + 1)->volume, 1.0f);
    }
}

TEST_F(LevelSceneBoundaryTest, TheBonusCannonAimsBetweenMinus45And45Degrees) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    // Both extremes start at 0, so a cannon that leaned to one side only would leave the other
    // extreme there and fail the final checks.
    float lowest = 0.0f;
    float highest = 0.0f;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // Seeding with 1 to 200 makes the angles repeatable on one platform, and a failure names
        // the seed that gave it.
        std::srand(seed);
        layer->bonusAngle = 0.0f;
        layer->startBonusTime();
        ASSERT_GE(layer->bonusAngle, -45.0f) << "seed " << seed;
        ASSERT_LE(layer->bonusAngle, 45.0f) << "seed " << seed;
        lowest = std::min(lowest, layer->bonusAngle);
        highest = std::max(highest, layer->bonusAngle);
    }
    // The whole range is used, not a narrower one.
    EXPECT_LT(lowest, -40.0f);
    EXPECT_GT(highest, 40.0f);
}

TEST_F(LevelSceneBoundaryTest, TheSwitchAndTheFriendsRainbowHaveTheirOwnSounds) {
    struct Case {
        const char* name;
        const char* sound;
    };
    const Case cases[] = {{"switch", "sounds/cannon_swap.ogg"}, {"friend rainbow", "sounds/magic_candy_set.ogg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto backend = std::make_unique<eng::SilentAudioBackend>();
        eng::SilentAudioBackend* silent = backend.get();
        eng::AudioEngine::setBackend(std::move(backend));
        ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
        const int lastBefore = silent->lastId();
        // The name is turned into a string because comparing two char pointers would compare
        // addresses and not text.
        if (std::string(c.name) == "switch") {
            layer->switchCannonBubbles();
        } else {
            // The gauge is full: the friend throws and a rainbow ball takes the cannon.
            level->friendTarget = 3;
            // Points equal to the target are enough: 3 of 3 starts the throw on the next check.
            layer->friendPoints = 3;
            layer->checkFriendBubble();
            ASSERT_NE(layer->friendNode, nullptr);
            EXPECT_EQ(layer->friendNode->getLocalZOrder(), 100);
            // The end of the throw alone is not enough; the cannon must also be ready, which shows
            // that the ball has arrived.
            ASSERT_TRUE(app->stepUntil([this] { return !layer->friendThrowing && layer->cannonReady; }, 600));
        }
        ASSERT_TRUE(app->stepUntil([this] { return layer->cannonReady; }, 60));
        std::vector<std::string> played;
        for (const auto& entry : silent->voices()) {
            if (entry.first > lastBefore) played.push_back(entry.second.file);
        }
        // The sound may stand anywhere among the new ones, unlike in the shot test, since the
        // throw can play others before it.
        EXPECT_NE(std::find(played.begin(), played.end(), c.sound), played.end());
    }
}
