/*
 * Checks that sequences and repeats run their children in order and on the exact frame, with 60
 * frames to the second. Each test builds a compound action, steps the scene a counted number of
 * frames and compares positions, callback counts or the number of actions still running. Time left
 * over in a frame when a child or loop ends goes to the next one, which the loop tests show by
 * counting ends over many frames. The last tests stop a sequence or remove its node part-way and
 * check that nothing more of it runs.
 */
#include <string>
#include <vector>
#include "ActionTestScene.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"

namespace {

using eng::Node;
using eng::Vec2;

class SequenceTest : public ActionTestScene {};

TEST_F(SequenceTest, CallbackRunsInTheFrameTheMoveEnds) {
    Node* node = makeNode();
    Vec2 seenAtCall;
    bool called = false;
    node->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, Vec2(50, 0)), eng::CallFunc::create([&] {
        called = true;
        // Read inside the callback to prove that the move has already written its end value, 100 +
        // 50, when the next child runs.
        seenAtCall = node->getPosition();
    })));
    EXPECT_EQ(framesUntil([&] { return called; }), 30);
    EXPECT_EQ(seenAtCall, Vec2(150, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, InstantsAtTheStartRunOnTheFirstFrame) {
    Node* node = makeNode();
    int calls = 0;
    // The move takes its start from the node when its turn comes, after Place: 60 points in 60
    // frames from 0, so x = 1 after the first frame.
    node->runAction(eng::Sequence::create(eng::CallFunc::create([&] { ++calls; }), eng::Hide::create(),
                                          eng::Place::create(Vec2(0, 0)), eng::MoveBy::create(1.0f, Vec2(60, 0))));
    _app.step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isVisible());
    // The move also had its first frame: the instants took no time from it.
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);
    _app.step(59);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, NestedSequencesKeepExactTotals) {
    Node* node = makeNode();
    std::vector<std::string> log;
    // `what` is copied into the callback because the parameter is gone by the time it runs; the
    // log is shared by reference and must outlive the action.
    auto mark = [&](std::string what) { return eng::CallFunc::create([&log, what] { log.push_back(what); }); };
    auto* inner = eng::Sequence::create(eng::MoveBy::create(0.5f, Vec2(10, 0)), mark("a"),
                                        eng::MoveBy::create(0.25f, Vec2(10, 0)));
    auto* later = eng::Sequence::create(eng::DelayTime::create(0.25f),
                                        eng::Sequence::create(eng::MoveBy::create(0.5f, Vec2(0, 10)), mark("b")));
    node->runAction(eng::Sequence::create(inner, later, mark("c")));
    EXPECT_EQ(framesUntil([&] { return !log.empty(); }), 30);
    // 0.25 + 0.25 + 0.5 s after "a"; "c" follows "b" in the same frame.
    EXPECT_EQ(framesUntil([&] { return log.size() >= 2; }), 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->getPosition(), Vec2(120, 210));
}

TEST_F(SequenceTest, LoopsOfRepeatForeverDoNotDrift) {
    Node* node = makeNode();
    int loops = 0;
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.5f, Vec2(10, 0)), eng::MoveBy::create(0.5f, Vec2(0, 5)),
        eng::CallFunc::create([&] { ++loops; }))));
    for (int k = 1; k <= 100; ++k) {
        _app.step(30);
        // Half-way through loop k the x move has run k times and the y move k - 1 times. The
        // compare is exact, so a rounding error carried from loop to loop fails, and ASSERT stops
        // at the first such loop.
        ASSERT_EQ(node->getPosition(), Vec2(100.0f + 10.0f * k, 200.0f + 5.0f * (k - 1))) << "loop " << k;
        _app.step(30);
        ASSERT_EQ(loops, k);
        ASSERT_EQ(node->getPosition(), Vec2(100.0f + 10.0f * k, 200.0f + 5.0f * k)) << "loop " << k;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(SequenceTest, RepeatForeverCarriesLeftoverTimeAcrossLoops) {
    // A 0.025 s loop is a frame and a half: carrying the rest of each frame into the next
    // loop gives two loops every three frames, dropping it one loop every two frames.
    Node* node = makeNode();
    int loops = 0;
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(0.025f), eng::CallFunc::create([&] { ++loops; }))));
    _app.step(300);  // 5 s = 200 loops of 1.5 frames
    EXPECT_EQ(loops, 200);
}

// An interval written outside the engine, as the game's own moves are: it counts its ends.
class CountedWait : public eng::ActionInterval {
public:
    // Returns an autoreleased action, so a caller that keeps it must retain it. `ends` is held by
    // reference and must outlive the action and its clones.
    static CountedWait* create(float duration, int& ends) {
        auto* action = new CountedWait(ends);
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }
    // A clone adds to the same counter as its original.
    CountedWait* clone() const override { return create(_duration, _ends); }
    void update(float t) override {
        // Counts every update at or past the end, so the totals below hold only if each run gets a
        // single update with t at 1.
        if (t >= 1.0f) ++_ends;
    }

private:
    explicit CountedWait(int& ends) : _ends(ends) {}
    int& _ends;
};

TEST_F(SequenceTest, AGameMadeIntervalCarriesItsLeftoverTimeAcrossLoops) {
    // As above, a frame and a half per loop: 200 loops in 5 s only when the rest of each frame
    // goes on to the next loop, in a repeat and in a sequence alike.
    Node* node = makeNode();
    int repeated = 0;
    int sequenced = 0;
    node->runAction(eng::RepeatForever::create(CountedWait::create(0.025f, repeated)));
    // One frame, 0.0167 s, is longer than a 0.0125 s child, so a child can end inside a frame and
    // the next one start in it. Two ends per loop over 200 loops make 400.
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(CountedWait::create(0.0125f, sequenced), CountedWait::create(0.0125f, sequenced))));
    _app.step(300);
    EXPECT_EQ(repeated, 200);
    EXPECT_EQ(sequenced, 400);
}

TEST_F(SequenceTest, RepeatRunsItsCountAndEnds) {
    Node* node = makeNode();
    int calls = 0;
    node->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(0.25f, Vec2(4, 0)), eng::CallFunc::create([&] { ++calls; })), 3));
    // A round is 15 frames, so the three end on frames 15, 30 and 45; frame 44 is the last with
    // the repeat still running.
    _app.step(44);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    _app.step();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPosition(), Vec2(112, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A repeated instant runs all its times in one frame.
    node->runAction(eng::Repeat::create(eng::CallFunc::create([&] { ++calls; }), 4));
    _app.step();
    EXPECT_EQ(calls, 7);
}

TEST_F(SequenceTest, ReverseRunsReversedChildrenBackwards) {
    Node* node = makeNode();
    std::vector<std::string> log;
    auto* forward = eng::Sequence::create(eng::MoveBy::create(0.5f, Vec2(10, 0)),
                                          eng::CallFunc::create([&] { log.push_back("call"); }),
                                          eng::RotateBy::create(0.5f, 90.0f));
    // The reverse plays the turn back, then the callback, then the move back. The callback thus
    // runs on frame 30 and again on frame 90, which gives the two log entries.
    node->runAction(eng::Sequence::create(forward, forward->reverse()));
    _app.step(60);
    EXPECT_EQ(node->getPosition(), Vec2(110, 200));
    EXPECT_EQ(node->getRotation(), 120.0f);
    _app.step(30);  // the turn is undone first
    EXPECT_EQ(node->getRotation(), START_ROTATION);
    EXPECT_EQ(node->getPositionX(), 110.0f);
    EXPECT_EQ(log.size(), 2u);
    _app.step(30);
    EXPECT_EQ(node->getPosition(), Vec2(START_X, START_Y));
}

TEST_F(SequenceTest, StoppingASequenceStopsItsChildren) {
    Node* node = makeNode();
    bool called = false;
    auto* sequence = eng::Sequence::create(eng::Spawn::create(eng::MoveBy::create(1.0f, Vec2(60, 0)),
                                                              eng::Blink::create(1.0f, 2)),
                                           eng::CallFunc::create([&] { called = true; }));
    node->runAction(sequence);
    _app.step(6);
    // The blink must have the node hidden at this moment, or the visibility check after the stop
    // would prove nothing.
    ASSERT_FALSE(node->isVisible());
    node->stopAction(sequence);
    // The blink was stopped and gave the node back its visibility.
    EXPECT_TRUE(node->isVisible());
    Vec2 stoppedAt = node->getPosition();
    _app.step(120);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_FALSE(called);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, RemoveSelfAtTheEndRemovesTheNode) {
    Node* parent = makeNode();
    Node* leaving = makeNode(parent);
    Node* staying = makeNode(parent);
    bool after = false;
    leaving->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.1f, 10.0f)));
    leaving->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, Vec2(5, 0)), eng::RemoveSelf::create(),
                                             eng::CallFunc::create([&] { after = true; })));
    leaving->runAction(eng::FadeOut::create(2.0f));
    staying->runAction(eng::MoveBy::create(1.0f, Vec2(60, 0)));
    _app.step(29);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    // On frame 30 the move ends and the node is removed; `leaving` must not be used from here on.
    _app.step();
    // Only the parent held the node: it is gone, with every action it was running.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren().front(), staying);
    // Counts over all nodes: what is left is the move of `staying`, while the endless turn and the
    // fade went with their node.
    EXPECT_EQ(_app.director().getActionManager()->getNumberOfRunningActions(), 1u);
    _app.step(30);
    EXPECT_FALSE(after);
    EXPECT_EQ(staying->getPosition(), Vec2(160, 200));
}

TEST_F(SequenceTest, CallbackRemovingItsNodeEndsTheSequence) {
    Node* node = makeNode();
    int calls = 0;
    node->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFuncN::create([&](Node* target) {
                                  ++calls;
                                  target->removeFromParent();
                              })),
        3));
    // Three rounds of 6 frames would take 18, so 20 frames leave room for more calls if the repeat
    // went on after the removal.
    _app.step(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
}

}  // namespace
