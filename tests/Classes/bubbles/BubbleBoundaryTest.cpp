// Special bubbles' numbers at their edges.
#include <cstdlib>
#include <set>
#include "bubbles/BubbleBonus.h"
#include "SpecialBubbleFixture.h"

namespace {

class BubbleBoundaryTest : public SpecialBubbleFixture {};

TEST_F(BubbleBoundaryTest, ABonusBubbleStartsOnOneTwoOrThreeAndEachComesUp) {
    boardWith("0_0_11");
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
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
        app->step(sample.frame - frame);
        frame = sample.frame;
        EXPECT_EQ(bonus->number, sample.number);
        EXPECT_NEAR(bonus->numberSprite->getScaleX(), sample.scale, 0.025f);
    }
}

TEST_F(BubbleBoundaryTest, ABlastedBonusBubbleReachesTheCannonAt800UnitsASecond) {
    // From (3, 0), centred at (7r, 1195 - r), to the cannon at (360, 160).
    boardWith("3_0_160");
    BubbleSprite* bonus = board->getBubble(3, 0);
    ASSERT_NE(bonus, nullptr);
    const float r = 360.0f / 11.0f;
    const float distance = eng::Vec2(7.0f * r, 1195.0f - r).distance(host.cannonPos);
    board->removeBubble(bonus, true);
    ASSERT_TRUE(bonus->explode(ExplosionReason::Blast, 10, BubbleColor::None));
    int frames = 0;
    while (board->flyingTargetCount > 0 && frames < 300) {
        app->step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, distance / 800.0f * 60.0f, 2.0f);
}

}  // namespace
