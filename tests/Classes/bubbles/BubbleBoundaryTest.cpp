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
