// The callables of call actions live in the action (small captures) or in the actions'
// recycled blocks (large ones), and that memory is handed out again: a capture must run with its
// own values, be destroyed exactly once, and never share storage with a live one.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <set>
#include <vector>
#include "engine/actions/Action.h"
#include "engine/actions/ActionFunction.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/base/RefPtr.h"
#include "ActionTestScene.h"

namespace {

using eng::ActionFunction;

// Captures that fit in place and ones that do not: the sum of `values` plus the tag.
struct Small {
    std::shared_ptr<int> seen;
    int tag;
    void operator()() const { *seen += tag; }
};
struct Large {
    std::shared_ptr<int> seen;
    std::array<int, 40> values;
    void operator()() const { *seen += std::accumulate(values.begin(), values.end(), 0); }
};

Large largeOf(std::shared_ptr<int> seen, int start) {
    Large made{std::move(seen), {}};
    std::iota(made.values.begin(), made.values.end(), start);
    return made;
}
int sumFrom(int start) { return 40 * start + 780; }

TEST(ActionFunctionTest, SmallCapturesStayInPlaceAndLargeOnesRunFromTheirOwnBlock) {
    auto seen = std::make_shared<int>(0);
    ActionFunction<void()> small(Small{seen, 7});
    ActionFunction<void()> large(largeOf(seen, 100));
    EXPECT_TRUE(small.isInPlace());
    EXPECT_FALSE(large.isInPlace());
    small();
    large();
    EXPECT_EQ(*seen, 7 + sumFrom(100));

    // Copies run the same; moves take the callable along and leave the source empty.
    ActionFunction<void()> smallCopy(small);
    ActionFunction<void()> largeCopy(large);
    ActionFunction<void()> largeMoved(std::move(large));
    EXPECT_FALSE(static_cast<bool>(large));
    *seen = 0;
    smallCopy();
    largeCopy();
    largeMoved();
    EXPECT_EQ(*seen, 7 + 2 * sumFrom(100));
    // seen + small + smallCopy + largeCopy + largeMoved hold it.
    EXPECT_EQ(seen.use_count(), 5);
    small.reset();
    largeCopy.reset();
    largeMoved = nullptr;
    EXPECT_EQ(seen.use_count(), 2);
}

TEST(ActionFunctionTest, EmptyCallablesMakeAnEmptyFunction) {
    std::function<void()> none;
    void (*nothing)() = nullptr;
    EXPECT_FALSE(static_cast<bool>(ActionFunction<void()>(none)));
    EXPECT_FALSE(static_cast<bool>(ActionFunction<void()>(nothing)));
    EXPECT_FALSE(static_cast<bool>(ActionFunction<void()>(nullptr)));
    EXPECT_EQ(eng::CallFunc::create(none), nullptr);
}

class CallFuncCaptureTest : public ActionTestScene {};

TEST_F(CallFuncCaptureTest, RecycledBlocksNeverMixTheCapturesOfLiveAndLaterActions) {
    // Sixteen large captures alive at once, then released and sixteen more made from the freed
    // blocks: each action runs its own values, clones included, and every capture is destroyed
    // once its action is gone.
    auto seen = std::make_shared<int>(0);
    eng::Node* node = makeNode();
    std::vector<eng::RefPtr<eng::CallFunc>> live;
    for (int i = 0; i < 16; ++i) live.emplace_back(eng::CallFunc::create(largeOf(seen, 1000 * i)));
    live.clear();
    _app.step();  // the autorelease pool lets go of them
    EXPECT_EQ(seen.use_count(), 1);

    std::vector<int> sums;
    auto record = std::make_shared<std::vector<int>>();
    int expected = 0;
    for (int i = 0; i < 16; ++i) {
        Large capture = largeOf(seen, 50 * i + 3);
        const int sum = sumFrom(50 * i + 3);
        expected += 2 * sum;
        eng::CallFunc* action = eng::CallFunc::create([capture, record, sum] {
            capture();
            record->push_back(sum);
        });
        ASSERT_NE(action, nullptr);
        node->runAction(action);
        node->runAction(action->clone());
        sums.push_back(sum);
    }
    *seen = 0;
    _app.step(2);
    EXPECT_EQ(*seen, expected);
    ASSERT_EQ(record->size(), 32u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(std::count(record->begin(), record->end(), sums[i]), 2) << i;
    _app.step();
    EXPECT_EQ(seen.use_count(), 1);
}

TEST_F(CallFuncCaptureTest, CallFuncNHandsItsTargetToALargeCapture) {
    auto seen = std::make_shared<int>(0);
    eng::Node* node = makeNode();
    eng::Node* got = nullptr;
    const Large capture = largeOf(seen, 1);
    node->runAction(eng::CallFuncN::create([capture, &got](eng::Node* target) {
        capture();
        got = target;
    }));
    _app.step();
    EXPECT_EQ(got, node);
    EXPECT_EQ(*seen, sumFrom(1));
}

TEST_F(CallFuncCaptureTest, ReservedMemoryServesABusyFrameAndIsNotHandedOutTwice) {
    const std::size_t before = eng::Action::recycledMemory();
    eng::Action::reserveMemory(before + 64 * 1024);
    const std::size_t reserved = eng::Action::recycledMemory();
    if (reserved == 0) GTEST_SKIP() << "sanitizer build: actions use the heap directly";
    EXPECT_GE(reserved, before + 64 * 1024);
    // Reserving what is already held takes nothing more.
    eng::Action::reserveMemory(reserved);
    EXPECT_EQ(eng::Action::recycledMemory(), reserved);

    // Two hundred actions alive at once: all cut from the reserve, none overlapping another.
    std::vector<eng::RefPtr<eng::Action>> live;
    std::set<const void*> addresses;
    for (int i = 0; i < 100; ++i) {
        live.emplace_back(eng::DelayTime::create(1.0f));
        live.emplace_back(eng::CallFunc::create([] {}));
    }
    for (const auto& action : live) addresses.insert(action.get());
    EXPECT_EQ(addresses.size(), live.size());
    EXPECT_EQ(eng::Action::recycledMemory(), reserved);
    live.clear();
    _app.step();
    for (int i = 0; i < 100; ++i) live.emplace_back(eng::DelayTime::create(1.0f));
    EXPECT_EQ(eng::Action::recycledMemory(), reserved);
}

}  // namespace
