// Special bubbles' numbers at their edges.
#include <cstdlib>
#include <set>
#include <vector>
#include "bubbles/BubbleBonus.h"
#include "bubbles/BubbleChameleon.h"
#include "bubbles/BubbleFeather.h"
#include "bubbles/BubbleFox.h"
#include "bubbles/BubbleWaterwheel.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "SpecialBubbleFixture.h"

namespace {

class BubbleBoundaryTest : public SpecialBubbleFixture {};

TEST_F(BubbleBoundaryTest, ABonusBubbleStartsOnOneTwoOrThreeAndEachComesUp) {
    boardWith("0_0_11");
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // The starting number comes from rand, so each round sets its own seed. Sixty seeds give
        // all three numbers ample chance to appear, and a failure names the seed that caused it.
        std::srand(seed);
        auto* bonus = dynamic_cast<BubbleBonus*>(spawn(BubbleType::Bonus));
        ASSERT_NE(bonus, nullptr);
        ASSERT_GE(bonus->number, 1) << "seed " << seed;
        ASSERT_LE(bonus->number, 3) << "seed " << seed;
        seen.insert(bonus->number);
        bonus->onDestroy();
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(BubbleBoundaryTest, ABonusNumberShowsForThreeTenthsThenShrinksToAFifthAndGrowsBackInSevenTenths) {
    // Each second: 0.3 s at full size, then at once the next number at 0.2 of its size, grown
    // back to full over 0.7 s.
    boardWith("3_0_160");
    auto* bonus = dynamic_cast<BubbleBonus*>(board->getBubble(3, 0));
    ASSERT_NE(bonus, nullptr);
    const int first = bonus->number;
    struct Sample {
        int frame;
        int number;
        float scale;
    };
    // Numbers run 1, 2, 3 and back to 1: with first at 3, first % 3 + 1 is 1 and the one after is
    // 2. The change falls at frame 18 (0.3 s) and growth ends at frame 60. Frame 39 is 21 frames
    // into the 42 of growth, so the scale is 0.2 + 0.8 / 2 = 0.6. Frames 77 and 79 lie on either
    // side of the next change, at 78.
    const Sample samples[] = {
        {17, first, 1.0f},
        {19, first % 3 + 1, 0.2f + 0.8f * (1.0f / 60.0f) / 0.7f},
        {39, first % 3 + 1, 0.2f + 0.8f * (21.0f / 60.0f) / 0.7f},
        {77, first % 3 + 1, 1.0f},
        {79, (first % 3 + 1) % 3 + 1, 0.2f + 0.8f * (1.0f / 60.0f) / 0.7f},
    };
    int frame = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.frame);
        // Sample frames count from the start of the test, so only the difference is stepped: 17
        // first, then 19 - 17 = 2.
        app->step(sample.frame - frame);
        frame = sample.frame;
        EXPECT_EQ(bonus->number, sample.number);
        // The number grows by about 0.019 a frame (0.8 over 42 frames), so the tolerance lets the
        // timing be off by one frame.
        EXPECT_NEAR(bonus->numberSprite->getScaleX(), sample.scale, 0.025f);
    }
}

TEST_F(BubbleBoundaryTest, ABombSwellsTo1Point8ItsScaleIn012Seconds) {
    boardWith("3_0_140/5_0_170");
    for (int x : {3, 5}) {
        SCOPED_TRACE(x);
        BubbleSprite* bomb = board->getBubble(x, 0);
        board->removeBubble(bomb, true);
        ASSERT_TRUE(bomb->explode(ExplosionReason::Match, 40, BubbleColor::None));
        app->step(3);
        // Three frames are 0.05 s of 0.12, so the swelling has covered 0.417 of its 0.8: 0.818 *
        // 1.333 is about 1.09.
        EXPECT_NEAR(bomb->getScale(), 0.8181818f * (1.0f + 0.8f * (3.0f / 60.0f) / 0.12f), 0.01f);
        // This makes nine frames, or 0.15 s, past the 0.12 s of swelling, so the bomb must be back
        // in its pool.
        app->step(6);
        EXPECT_TRUE(bomb->returned);
    }
}

TEST_F(BubbleBoundaryTest, AChameleonFadesOutOverHalfASecond) {
    boardWith("0_0_21");
    auto* chameleon = static_cast<BubbleChameleon*>(board->getBubble(0, 0));
    chameleon->changeColor();
    app->step(15);
    // Fifteen frames are half of the fade. Opacity falls by 8.5 a frame, so a tolerance of 8 does
    // not let a whole frame of error through.
    EXPECT_NEAR(chameleon->colorSprite->getOpacity(), 255.0f * 0.5f, 8.0f);
    app->step(15);
    EXPECT_LE(chameleon->colorSprite->getOpacity(), 8);
}

TEST_F(BubbleBoundaryTest, AFeathersBirdSitsAt08AndThePerchingOneGrowsTo12InASecondAndLandsIn15) {
    boardWith("4_0_12/5_0_12", 2);
    auto* feather = dynamic_cast<BubbleFeather*>(board->getBubble(4, 0));
    ASSERT_NE(feather, nullptr);
    ASSERT_NE(feather->bird, nullptr);
    EXPECT_FLOAT_EQ(feather->bird->getScale(), 0.8f);
    board->removeBubble(feather, true);
    feather->explode(ExplosionReason::Match, 10, BubbleColor::Green);
    std::vector<eng::SkeletonAnimation*> flyers;
    for (eng::Node* node : host.effectLayer->getChildren()) {
        auto* spine = dynamic_cast<eng::SkeletonAnimation*>(node);
        // Both birds in flight play this animation, which tells them apart from the other nodes on
        // the effect layer.
        if (spine && spine->getCurrentAnimationName(0) == "D4_80") flyers.push_back(spine);
    }
    ASSERT_EQ(flyers.size(), 2u);
    // Held here: the counter's bird leaves the scene when it lands.
    eng::RefPtr<eng::SkeletonAnimation> first(flyers[0]);
    eng::RefPtr<eng::SkeletonAnimation> second(flyers[1]);
    // The percher is the one that grows.
    app->step(30);
    // The order of the two birds on the layer is not relied on. After 30 frames the larger one
    // must be the percher, since it is the one that grows.
    eng::SkeletonAnimation* percher = first->getScale() > second->getScale() ? first.get() : second.get();
    // Half a second in it is on its way from its first size to 1.2.
    EXPECT_GT(percher->getScale(), 1.0f);
    EXPECT_LT(percher->getScale(), 1.2f - 0.02f);
    app->step(31);
    // Frame 61 is just past one second, so the growth has ended at exactly its final size.
    EXPECT_NEAR(percher->getScale(), 1.2f, 1e-3f);
    app->step(27);
    // Frame 88 is just before 1.5 s (frame 90) and frame 92 just after it. The change of animation
    // between the two marks the landing.
    EXPECT_EQ(percher->getCurrentAnimationName(0), "D4_80");
    app->step(4);
    EXPECT_EQ(percher->getCurrentAnimationName(0), "D3_80");
}

TEST_F(BubbleBoundaryTest, AWaterwheelTurnsItsRingInHalfASecond) {
    boardWith("0_0_11/5_2_11/6_2_11");
    auto* wheel = static_cast<BubbleWaterwheel*>(spawn(BubbleType::Waterwheel));
    board->addBubble(wheel, 5, 3);
    List<BubbleSprite*> ring;
    // The ring has six slots, one for each neighbour, and an empty cell stays null so that the
    // others keep their positions.
    for (int d = 0; d < 6; ++d) ring.add(nullptr);
    // The wheel at (5, 3) is on an odd row, so its two upper neighbours are (5, 2) and (6, 2).
    // They fill slots 0 and 1.
    ring[0] = board->getBubble(5, 2);
    ring[1] = board->getBubble(6, 2);
    int ended = 0;
    wheel->rotate(ring, [] {}, [&ended] { ++ended; });
    // 28 frames are 0.47 s and 32 are 0.53 s, so the end callback has to come between them, and
    // only once.
    app->step(28);
    EXPECT_EQ(ended, 0);
    app->step(4);
    EXPECT_EQ(ended, 1);
}

TEST_F(BubbleBoundaryTest, AMatchedPlainBubbleSwellsTo1Point8ItsScaleIn014SecondsThenPops) {
    boardWith("3_0_11");
    BubbleSprite* red = board->getBubble(3, 0);
    ASSERT_TRUE(red->explode(ExplosionReason::Match, 10, BubbleColor::Red));
    app->step(4);
    // Four frames are 0.067 s of 0.14, which is 0.476 of the swelling: 0.818 * (1 + 0.8 * 0.476)
    // is about 1.13.
    EXPECT_NEAR(red->getScale(), 0.8181818f * (1.0f + 0.8f * (4.0f / 60.0f) / 0.14f), 0.01f);
    // The swelling lasts 8.4 frames. At frame 7 the bubble is still on show, and by frame 10 it
    // has been returned.
    app->step(3);
    EXPECT_FALSE(red->returned);
    app->step(3);
    EXPECT_TRUE(red->returned);
}

TEST_F(BubbleBoundaryTest, ARainbowBallGlowsAtTwiceItsSizeBehindItsPicture) {
    boardWith("0_0_11");
    BubbleSprite* ball = spawn(BubbleType::BoosterRainbow);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->image, nullptr);
    eng::Node* glow = nullptr;
    for (eng::Node* child : ball->image->getChildren()) {
        // The glow is found by its z order: -1 puts it behind the picture it is attached to.
        if (child->getLocalZOrder() == -1) glow = child;
    }
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->getScale(), 2.0f);
}

TEST_F(BubbleBoundaryTest, ADefeatedWeaselWaitsThreeTenthsThenArrivesAtAQuarterOfItsSize) {
    boardWith("5_3_72");
    auto* fox = dynamic_cast<BubbleFox*>(board->getBubble(5, 3));
    ASSERT_NE(fox, nullptr);
    // The badge hangs a fifth of its height plus 30 below the picture's centre.
    const eng::Size picture = fox->image->getContentSize();
    const eng::Size badge = fox->badge->getContentSize();
    // Positions are measured from the picture's lower edge, so half its height is the centre. With
    // heights of 200 and 100 the badge would sit at 100 - (20 + 30) = 50.
    EXPECT_NEAR(fox->badge->getPositionY(), picture.height * 0.5f - (badge.height / 5.0f + 30.0f), 1e-3f);
    ASSERT_TRUE(fox->explode(ExplosionReason::Match, 40, BubbleColor::None));
    board->removeBubble(fox, false);
    // Keeps the flying figure alive after it lands and leaves the scene, so that its final scale
    // can still be read.
    eng::RefPtr<eng::SkeletonAnimation> flyer;
    for (eng::Node* node : host.effectLayer->getChildren()) {
        if (auto* spine = dynamic_cast<eng::SkeletonAnimation*>(node)) flyer = spine;
    }
    ASSERT_NE(flyer.get(), nullptr);
    const eng::Vec2 start = flyer->getPosition();
    // 17 frames are 0.28 s, within the wait of 0.3 s, so the start position must be exactly
    // unchanged. Three more frames bring it to 0.33 s, when the figure has set off.
    app->step(17);
    EXPECT_EQ(flyer->getPosition(), start);
    app->step(3);
    EXPECT_NE(flyer->getPosition(), start);
    ASSERT_TRUE(landFlights());
    EXPECT_NEAR(flyer->getScale(), 0.25f, 1e-3f);
}

TEST_F(BubbleBoundaryTest, AFreedWhiteBossArrivesAtATenthOfItsSize) {
    boardWith("2_2_40");
    BubbleSprite* boss = board->getBubble(2, 2);
    ASSERT_TRUE(boss->explode(ExplosionReason::Drop, 150, BubbleColor::None));
    board->removeBubble(boss, false);
    // The figure is looked up by the animation it plays in flight, which it does not have from the
    // start, so the search waits 0.75 s.
    app->step(45);
    eng::RefPtr<eng::SkeletonAnimation> flyer;
    for (eng::Node* node : host.effectLayer->getChildren()) {
        auto* spine = dynamic_cast<eng::SkeletonAnimation*>(node);
        if (spine && spine->getCurrentAnimationName(0) == "A3_160jingzhi") flyer = spine;
    }
    ASSERT_NE(flyer.get(), nullptr);
    ASSERT_TRUE(landFlights());
    EXPECT_NEAR(flyer->getScale(), 0.1f, 1e-3f);
}

TEST_F(BubbleBoundaryTest, ABlastedBonusBubbleReachesTheCannonAt800UnitsASecond) {
    // From (3, 0), centred at (7r, 1195 - r), to the cannon at (360, 160).
    boardWith("3_0_160");
    BubbleSprite* bonus = board->getBubble(3, 0);
    ASSERT_NE(bonus, nullptr);
    // The bubble's radius: eleven bubbles of width 2r span 720 units, and the centre in column 3
    // is at (2 * 3 + 1) * r = 7r.
    const float r = 360.0f / 11.0f;
    const float distance = eng::Vec2(7.0f * r, 1195.0f - r).distance(host.cannonPos);
    board->removeBubble(bonus, true);
    ASSERT_TRUE(bonus->explode(ExplosionReason::Blast, 10, BubbleColor::None));
    int frames = 0;
    // The limit of 300 frames ends the loop even if the flight never lands; the check below then
    // fails.
    while (board->flyingTargetCount > 0 && frames < 300) {
        app->step(1);
        ++frames;
    }
    // The distance is about 1011 units, so the flight takes 1.26 s, or about 76 frames, give or
    // take two.
    EXPECT_NEAR(frames, distance / 800.0f * 60.0f, 2.0f);
}

}  // namespace
