/*
 * Tests a list that groups bubbles under one reason and keeps a delay beside each of them. The
 * reason and the number of members decide the score per bubble. Removals must shorten both arrays
 * alike, and a clone must not depend on its source. Members are made-up addresses that are only
 * compared.
 */
#include <gtest/gtest.h>
#include <memory>
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"

namespace {

// The list only stores pointers; these stand in for bubbles it never dereferences.
BubbleSprite* fake(int i) { return reinterpret_cast<BubbleSprite*>(static_cast<uintptr_t>(0x1000 + 16 * i)); }

// Adds n different members, each with a delay of 0.12 s.
void fill(BubbleList& list, int n) {
    List<BubbleSprite*> members;
    for (int i = 0; i < n; ++i) members.add(fake(i));
    list.add(members, 0.12f);
}

TEST(BubbleListTest, ScorePerBubbleByReasonAndSize) {
    struct Case {
        ExplosionReason reason;
        int count;
        int score;
    };
    // The match rows sit on both sides of each step: 2 and 3 give 10, 4 and 5 give 20, 6 to 11
    // give 40, and 12 or more give 60. A single matched bubble gives 40.
    const Case cases[] = {
        {ExplosionReason::Match, 1, 40},   {ExplosionReason::Match, 2, 10},   {ExplosionReason::Match, 3, 10},
        {ExplosionReason::Match, 4, 20},   {ExplosionReason::Match, 5, 20},   {ExplosionReason::Match, 6, 40},
        {ExplosionReason::Match, 11, 40},  {ExplosionReason::Match, 12, 60},  {ExplosionReason::Match, 30, 60},
        {ExplosionReason::Drop, 1, 150},   {ExplosionReason::Rainbow, 7, 60}, {ExplosionReason::Blast, 3, 10},
        {ExplosionReason::Missile, 9, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reason " << static_cast<int>(c.reason) << " count " << c.count);
        BubbleList list(0);
        list.reason = c.reason;
        fill(list, c.count);
        list.calcScore();
        EXPECT_EQ(list.score, c.score);
    }
}

TEST(BubbleListTest, MembersAndDelaysStayParallel) {
    BubbleList list(-3);
    // A negative size still gives a capacity of 8.
    EXPECT_EQ(list.bubbles.capacity, 8);
    EXPECT_EQ(list.score, 0);
    fill(list, 5);
    list.delays[2] = 0.5f;
    list.remove(fake(1));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.bubbles[1], fake(2));
    EXPECT_FLOAT_EQ(list.delays[1], 0.5f);
    // With four members the valid indexes are 0 to 3, so -1 and 4 remove nothing.
    list.removeAt(-1);
    list.removeAt(4);
    EXPECT_EQ(list.count(), 4);
    list.remove([](BubbleSprite* b) { return b == fake(0) || b == fake(4); });
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.bubbles[0], fake(2));
    EXPECT_EQ(list.bubbles[1], fake(3));
    EXPECT_EQ(list.delays.count, 2);
    list.update(0.2f);
    // Delays count down and may pass zero: 0.5 - 0.2 is 0.3, and 0.12 - 0.2 is -0.08.
    EXPECT_FLOAT_EQ(list.delays[0], 0.3f);
    EXPECT_NEAR(list.delays[1], -0.08f, 1e-6);
    list.setDelays(0.0f);
    EXPECT_FLOAT_EQ(list.delays[1], 0.0f);
}

TEST(BubbleListTest, CloneCopiesEverything) {
    BubbleList list(4);
    list.reason = ExplosionReason::Rainbow;
    list.color = BubbleColor::Purple;
    fill(list, 3);
    list.calcScore();
    std::unique_ptr<BubbleList> copy(list.clone());
    // Removing from the source after cloning shows that the copy has its own arrays: it still
    // holds three members, this one among them.
    list.remove(fake(0));
    EXPECT_EQ(copy->reason, ExplosionReason::Rainbow);
    EXPECT_EQ(copy->color, BubbleColor::Purple);
    EXPECT_EQ(copy->score, 60);
    EXPECT_EQ(copy->count(), 3);
    EXPECT_EQ(copy->delays.count, 3);
    EXPECT_TRUE(copy->contains(fake(0)));
}

}  // namespace
