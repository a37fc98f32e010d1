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

}  // namespace
