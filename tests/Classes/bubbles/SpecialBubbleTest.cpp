/*
 * Checks the special bubble classes on a board made from a level string, with a recording layer
 * that counts the effects they ask for. Tests either call onHit, explode or a bubble's own action
 * directly and step the app to let animations run, or leave the work to the fixture's resolve(). A
 * burst follows a fixed order: removeBubble with true takes the bubble off the grid, explode
 * starts its end, and the returned flag tells when it is back in its pool. A second fixture builds
 * the ring of neighbours a waterwheel turns. Step counts assume 60 frames a second.
 */
#include <gtest/gtest.h>
#include <functional>
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleBombSnail.h"
#include "bubbles/BubbleBonus.h"
#include "bubbles/BubbleBoosterRainbow.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleChameleon.h"
#include "bubbles/BubbleFeather.h"
#include "bubbles/BubbleFox.h"
#include "bubbles/BubbleFrog.h"
#include "bubbles/BubbleMissile.h"
#include "bubbles/BubbleMud.h"
#include "bubbles/BubbleMysteryBox.h"
#include "bubbles/BubbleRainbow.h"
#include "bubbles/BubbleRock.h"
#include "bubbles/BubbleSimple.h"
#include "bubbles/BubbleSpiderWhite.h"
#include "bubbles/BubbleTornado.h"
#include "bubbles/BubbleWaterwheel.h"
#include "bubbles/BubbleWhiteBoss.h"
#include "bubbles/BubbleWhiteChick.h"
#include "core/BubbleColorTable.h"
#include "ui/ScaledLayer.h"
#include "SpecialBubbleFixture.h"

namespace {

class SpecialBubbleTest : public SpecialBubbleFixture {};

// Wraps the cast in a plain function so that the table below can store one class check per row.
template <typename T>
bool is(BubbleSprite* bubble) {
    return dynamic_cast<T*>(bubble) != nullptr;
}

// The answers every class gives to the board, by type. Columns: movable, explodable,
// self-explodable, explodable by neighbour, swallows shots, enemy, boss, boss child, droppable.
struct Answers {
    BubbleType type;
    // True when the spawned object is of the expected class; one class may serve several types, as
    // with the three WhiteBoss sizes.
    std::function<bool(BubbleSprite*)> madeBy;
    // One character per column, a letter for yes and a dash for no: "ME------D" is movable,
    // explodable and droppable.
    const char* flags;
};

// The board decides what to do with a bubble from these answers, so a changed answer in a class
// shows up here as a changed string.
TEST_F(SpecialBubbleTest, EveryTypeIsMadeByItsClassAndAnswersTheBoard) {
    boardWith("0_0_11");
    const Answers table[] = {
        {BubbleType::Simple, is<BubbleSimple>, "ME------D"},
        {BubbleType::Chameleon, is<BubbleChameleon>, "ME-------"},
        {BubbleType::WhiteChick, is<BubbleWhiteChick>, "ME---e--D"},
        {BubbleType::WhiteBossSmall, is<BubbleWhiteBoss>, "ME---eb-D"},
        {BubbleType::WhiteBossMedium, is<BubbleWhiteBoss>, "ME---eb-D"},
        {BubbleType::WhiteBossLarge, is<BubbleWhiteBoss>, "ME---eb-D"},
        {BubbleType::Fox, is<BubbleFox>, "-ES--eb-D"},
        {BubbleType::SpiderWhite, is<BubbleSpiderWhite>, "---------"},
        {BubbleType::Rock, is<BubbleRock>, "-E------D"},
        {BubbleType::Rainbow, is<BubbleRainbow>, "MESN-----"},
        {BubbleType::Frog, is<BubbleFrog>, "-ES-W----"},
        {BubbleType::Waterwheel, is<BubbleWaterwheel>, "-E-------"},
        {BubbleType::Missile, is<BubbleMissile>, "-ES------"},
        {BubbleType::Bomb, is<BubbleBomb>, "-ES------"},
        {BubbleType::Mud, is<BubbleMud>, "ME--W----"},
        {BubbleType::Bonus, is<BubbleBonus>, "-ES------"},
        {BubbleType::BombSnail, is<BubbleBombSnail>, "-ES------"},
        {BubbleType::MysteryBox, is<BubbleMysteryBox>, "-ES------"},
        {BubbleType::Tornado, is<BubbleTornado>, "-ES------"},
        {BubbleType::Feather, is<BubbleFeather>, "ME---e--D"},
        {BubbleType::BossChild, is<BubbleBossChild>, "-E-----cD"},
        {BubbleType::BoosterRainbow, is<BubbleBoosterRainbow>, "-ES-----D"},
        {BubbleType::FriendRainbow, is<BubbleBoosterRainbow>, "-ES-----D"},
    };
    for (const Answers& row : table) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // Red is passed to each type, even where the level strings write it without a colour.
        BubbleSprite* bubble = spawn(row.type, BubbleColor::Red);
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(row.madeBy(bubble));
        EXPECT_EQ(bubble->getType(), row.type);
        // The nine answers are joined in column order and compared as one string, so a failure
        // shows at once which columns differ.
        const std::string answers = {bubble->isMovable() ? 'M' : '-',       bubble->isExplodable() ? 'E' : '-',
                                     bubble->isSelfExplodable() ? 'S' : '-', bubble->isExplodableByNeighbor() ? 'N' : '-',
                                     bubble->isBulletSwallow() ? 'W' : '-',  bubble->isEnemy() ? 'e' : '-',
                                     bubble->isBoss() ? 'b' : '-',           bubble->isBossChild() ? 'c' : '-',
                                     bubble->isDroppable() ? 'D' : '-'};
        EXPECT_EQ(answers, row.flags);
    }
    // These types are overlays and need a host, so the sprite factory must refuse them.
    for (BubbleType overlay : {BubbleType::Straw, BubbleType::Snail, BubbleType::MuddySlime}) {
        EXPECT_EQ(spawner->createBubbleSprite(overlay), nullptr);
    }
}

// The colour changes only while the bubble is faded out, so a player never sees a jump. Each round
// samples the fade three times: after 15 frames the old colour, after 45 the new one, after 75
// full opacity.
TEST_F(SpecialBubbleTest, ChameleonTakesAnotherColourHalfwayThroughItsFade) {
    boardWith("0_0_21/1_0_20");
    auto* chameleon = static_cast<BubbleChameleon*>(board->getBubble(0, 0));
    ASSERT_EQ(chameleon->getColor(), BubbleColor::Red);
    EXPECT_EQ(chameleon->animation->getCurrentAnimationName(0), "bianselong_hong");
    // Several rounds, because a draw that could repeat the old colour might pass a single one by
    // luck.
    for (int turn = 0; turn < 6; ++turn) {
        const BubbleColor before = chameleon->getColor();
        chameleon->changeColor();
        app->step(15);  // a quarter second: still fading out
        EXPECT_EQ(chameleon->getColor(), before);
        app->step(30);
        const BubbleColor after = chameleon->getColor();
        EXPECT_NE(after, before);
        EXPECT_NE(after, BubbleColor::None);
        // The skeleton must follow the colour, since matching goes by the colour and the player by
        // the picture.
        EXPECT_EQ(chameleon->animation->getCurrentAnimationName(0), BubbleColorTable::getChameleonAnimation(after));
        app->step(30);
        EXPECT_EQ(chameleon->colorSprite->getOpacity(), 255);
    }
    // Written without colour in the map, it took one of the level's three.
    const int drawn = static_cast<int>(board->getBubble(1, 0)->getColor());
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
}

// The taken colour decides what the rainbow leaves behind, so it is set by the first coloured
// explosion beside it and must not change after that.
TEST_F(SpecialBubbleTest, RainbowTakesTheColourOfAnExplodingNeighbour) {
    boardWith("0_0_100/1_0_12");
    auto* rainbow = static_cast<BubbleRainbow*>(board->getBubble(0, 0));
    // An explosion without a colour has nothing to give: no colour taken, no activation, no
    // effect.
    rainbow->onNeighborExploded(BubbleColor::None);
    EXPECT_EQ(rainbow->takenColor, BubbleColor::None);
    EXPECT_FALSE(rainbow->activated);
    EXPECT_EQ(host.countOf("addSpineEffect"), 0);

    rainbow->onNeighborExploded(BubbleColor::Green);
    EXPECT_EQ(rainbow->takenColor, BubbleColor::Green);
    EXPECT_TRUE(rainbow->activated);
    EXPECT_EQ(host.countOf("addSpineEffect"), 1);

    // Set by hand to stand for a rainbow already going off. Blue must then be ignored, and Green
    // stays.
    rainbow->exploding = true;
    rainbow->onNeighborExploded(BubbleColor::Blue);
    EXPECT_EQ(rainbow->takenColor, BubbleColor::Green);

    // Pooled and spawned again, it holds no colour.
    rainbow->exploding = false;
    board->removeBubble(rainbow, false);
    EXPECT_EQ(static_cast<BubbleRainbow*>(spawn(BubbleType::Rainbow))->takenColor, BubbleColor::None);
}

}  // namespace

namespace {

// Only direct hits by ordinary shots count. The frog swallows each such shot, which leaves the
// board and returns to its pool, and the last one activates it.
TEST_F(SpecialBubbleTest, FrogEatsThreeDirectHitsAndThenGoesOff) {
    boardWith("5_0_110");
    auto* frog = static_cast<BubbleFrog*>(board->getBubble(5, 0));
    BubbleSprite* stray = landShot(BubbleType::Simple, BubbleColor::Red, 4, 1);
    EXPECT_FALSE(frog->onHit(stray, false));  // only the bubble the shot struck eats it
    EXPECT_EQ(board->getBubble(4, 1), stray);
    BubbleSprite* ball = landShot(BubbleType::BoosterRainbow, BubbleColor::None, 5, 1);
    // True although nothing was eaten: the return value does not tell whether the shot was
    // swallowed, so the cell and shotsEaten are checked as well.
    EXPECT_TRUE(frog->onHit(ball, true));
    EXPECT_EQ(board->getBubble(5, 1), ball);  // rainbow balls are not eaten
    EXPECT_EQ(frog->shotsEaten, 0);

    // One idle name for each shot eaten, so the array must be as long as SHOTS_TO_ACTIVATE.
    const char* idleAfter[] = {"waB", "waB_2", "waB_2"};
    for (int i = 0; i < BubbleFrog::SHOTS_TO_ACTIVATE; ++i) {
        // Checked before each shot, so activation after the first or second would fail here.
        EXPECT_FALSE(frog->activated);
        BubbleSprite* shot = landShot(BubbleType::Simple, BubbleColor::Blue, 6, 1);
        EXPECT_TRUE(frog->onHit(shot, true));
        EXPECT_FALSE(board->hasBubble(6, 1));
        EXPECT_TRUE(shot->returned);
        EXPECT_EQ(frog->animation->getCurrentAnimationName(0), "waA");
        // A second and a half lets the eating animation waA end and the idle one take over.
        app->step(90);
        EXPECT_EQ(frog->animation->getCurrentAnimationName(0), idleAfter[i]);
    }
    EXPECT_EQ(frog->shotsEaten, 3);
    EXPECT_TRUE(frog->activated);
}

// The reason given to explode picks the ending. A match plays waC and returns the frog only when
// that is over, while a missile returns it within the call.
TEST_F(SpecialBubbleTest, FrogPlaysItsDeathUnlessMissileOrRainbowTookIt) {
    boardWith("5_0_110/6_0_110");
    auto* frog = static_cast<BubbleFrog*>(board->getBubble(5, 0));
    // The frog leaves the grid first, so its cell is already free while the death still plays.
    board->removeBubble(frog, true);
    ASSERT_TRUE(frog->explode(ExplosionReason::Match, 40, BubbleColor::None));
    EXPECT_EQ(frog->animation->getCurrentAnimationName(0), "waC");
    EXPECT_FALSE(frog->returned);
    // At most 180 frames, three seconds; a death that never ends fails here instead of hanging the
    // test.
    EXPECT_TRUE(app->stepUntil([frog] { return frog->returned; }, 180));
    EXPECT_EQ(frog->getParent(), nullptr);

    BubbleSprite* second = board->getBubble(6, 0);
    board->removeBubble(second, true);
    ASSERT_TRUE(second->explode(ExplosionReason::Missile, 10, BubbleColor::None));
    EXPECT_TRUE(second->returned);  // no death of its own: back to the pool at once
}

TEST_F(SpecialBubbleTest, AFrogReusedFromThePoolStillFinishesDying) {
    // The second play of a level takes its frogs from the pool: their animations must run.
    boardWith("5_0_110");
    // The first pass uses a new frog, the second the same object out of the pool. An animation
    // left stopped by the first death would keep the second from returning.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        auto* frog = static_cast<BubbleFrog*>(board->getBubble(5, 0));
        ASSERT_NE(frog, nullptr);
        board->removeBubble(frog, true);
        ASSERT_TRUE(frog->explode(ExplosionReason::Match, 40, BubbleColor::None));
        ASSERT_TRUE(app->stepUntil([frog] { return frog->returned; }, 180));
        BubbleSprite* again = spawn(BubbleType::Frog);
        EXPECT_EQ(again, frog);  // the same object, from the pool
        // Puts the reused frog where the next pass looks for it.
        board->addBubble(again, 5, 0);
    }
}

// A direct hit swaps the shot for a new mud bubble in the same cell and returns the shot to its
// pool. A hit from beside changes nothing, and rainbow balls are left as they are.
TEST_F(SpecialBubbleTest, MudTurnsTheShotThatStrikesItIntoMud) {
    boardWith("5_0_150");
    BubbleSprite* mud = board->getBubble(5, 0);
    BubbleSprite* shot = landShot(BubbleType::Simple, BubbleColor::Red, 5, 1);
    EXPECT_FALSE(mud->onHit(shot, false));
    EXPECT_EQ(board->getBubble(5, 1), shot);
    EXPECT_TRUE(mud->onHit(shot, true));
    BubbleSprite* converted = board->getBubble(5, 1);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->getType(), BubbleType::Mud);
    // The new mud is activated, so it takes part in this turn's matching.
    EXPECT_TRUE(converted->activated);
    EXPECT_TRUE(shot->returned);
    for (BubbleType ball : {BubbleType::BoosterRainbow, BubbleType::FriendRainbow}) {
        BubbleSprite* rainbow = landShot(ball, BubbleColor::None, 4, 1);
        EXPECT_TRUE(mud->onHit(rainbow, true));
        EXPECT_EQ(board->getBubble(4, 1), rainbow);
        // Frees cell (4, 1) for the next ball.
        board->removeBubble(rainbow, false);
    }
}

// Missiles, bombs, bomb snails, bonus bubbles and mystery boxes go off when any plain shot
// lands next to them; a tornado only when struck; rainbow balls set none of them off.
TEST_F(SpecialBubbleTest, WhichHitsActivate) {
    boardWith("0_0_130/2_0_140/4_0_170/6_0_160/8_0_180/10_0_190");
    BubbleSprite* plain = spawn(BubbleType::Simple, BubbleColor::Red);
    BubbleSprite* ball = spawn(BubbleType::BoosterRainbow);
    // The three hits go from weakest to strongest, because nothing clears activated between them.
    // A direct plain hit first would hide what the other two do.
    for (int x = 0; x <= 10; x += 2) {
        BubbleSprite* bubble = board->getBubble(x, 0);
        SCOPED_TRACE(static_cast<int>(bubble->getType()));
        const bool onlyDirect = bubble->getType() == BubbleType::Tornado;
        // True even though the ball sets nothing off; activated alone tells whether the bubble
        // will go off.
        EXPECT_TRUE(bubble->onHit(ball, true));
        EXPECT_FALSE(bubble->activated);
        EXPECT_TRUE(bubble->onHit(plain, false));
        EXPECT_EQ(bubble->activated, !onlyDirect);
        EXPECT_TRUE(bubble->onHit(plain, true));
        EXPECT_TRUE(bubble->activated);
    }
}

// Both kinds share one timing: larger than the resting scale after 3 frames, gone by 9. The bubble
// must stay out of its pool while it swells, or a spawn could take it in mid-animation.
TEST_F(SpecialBubbleTest, BombSwellsThenBangsAndLeaves) {
    boardWith("3_0_140/5_0_170");
    for (int x : {3, 5}) {
        BubbleSprite* bomb = board->getBubble(x, 0);
        board->removeBubble(bomb, true);
        ASSERT_TRUE(bomb->explode(ExplosionReason::Match, 40, BubbleColor::None));
        app->step(3);
        EXPECT_FALSE(bomb->returned);
        EXPECT_GT(bomb->getScale(), board->bubbleScale);
        app->step(6);
        EXPECT_TRUE(bomb->returned);
    }
    EXPECT_EQ(host.countOf("addEffectNode"), 2);  // the smoke of each
}

// No frame is stepped, so all of this happens inside explode. The rocket's hold on the turn is
// separate from the bubble, which can therefore be reused while a rocket flies.
TEST_F(SpecialBubbleTest, MissileRocketHoldsTheTurnUntilItEnds) {
    boardWith("3_0_130");
    BubbleSprite* missile = board->getBubble(3, 0);
    board->removeBubble(missile, true);
    ASSERT_TRUE(missile->explode(ExplosionReason::Match, 40, BubbleColor::None));
    EXPECT_TRUE(missile->returned);  // the rocket is an effect; the bubble leaves at once
    // The recording layer ends the rocket at once, so the count is already back down.
    EXPECT_EQ(host.countOf("addSpineEffect"), 1);
    EXPECT_EQ(board->flyingTargetCount, 0);
}

// The number shown at the moment of the burst is the number of moves won. They are added on
// landing, and the flight holds the turn until then.
TEST_F(SpecialBubbleTest, BonusBubbleFliesToTheCannonAndAddsItsNumber) {
    boardWith("3_0_160/5_0_160");
    auto* bonus = static_cast<BubbleBonus*>(board->getBubble(3, 0));
    EXPECT_GE(bonus->number, 1);
    EXPECT_LE(bonus->number, 3);
    // It counts on: 1, 2, 3, 1, ... once a second.
    const int first = bonus->number;
    app->step(25);
    // The count wraps after 3: from 2 it goes to 3, from 3 back to 1.
    EXPECT_EQ(bonus->number, first % 3 + 1);

    const int shown = bonus->number;
    // Read before the burst, because landing changes it.
    const int moves = level->remainMove;
    board->removeBubble(bonus, true);
    ASSERT_TRUE(bonus->explode(ExplosionReason::Blast, 10, BubbleColor::None));
    EXPECT_EQ(board->flyingTargetCount, 1);
    // It flies on the effect layer, since it no longer belongs to the grid.
    EXPECT_EQ(bonus->getParent(), host.effectLayer.get());
    app->step(60);
    EXPECT_EQ(bonus->number, shown);  // frozen in flight
    EXPECT_TRUE(landFlights());
    EXPECT_EQ(level->remainMove, moves + shown);
    EXPECT_TRUE(bonus->returned);
    // The position can still be read after the return, as the pool keeps the object alive.
    EXPECT_NEAR(bonus->getPosition().distance(host.cannonPos), 0.0f, 0.01f);

    // A bonus that drops wins nothing: it returns at once, starts no flight and leaves the moves
    // as they were.
    BubbleSprite* dropped = board->getBubble(5, 0);
    board->removeBubble(dropped, true);
    dropped->explode(ExplosionReason::Drop, 150, BubbleColor::None);
    EXPECT_TRUE(dropped->returned);
    EXPECT_EQ(board->flyingTargetCount, 0);
    EXPECT_EQ(level->remainMove, moves + shown);
}

// Both boxes return at once, but just the blasted one plays the opening effect, so the count stays
// at 1 after the drop.
TEST_F(SpecialBubbleTest, MysteryBoxOpensWhenBlastedButNotWhenDropped) {
    boardWith("3_0_180/5_0_180");
    BubbleSprite* blasted = board->getBubble(3, 0);
    board->removeBubble(blasted, true);
    ASSERT_TRUE(blasted->explode(ExplosionReason::Blast, 10, BubbleColor::None));
    EXPECT_TRUE(blasted->returned);
    EXPECT_EQ(host.countOf("addSpineEffect"), 1);
    BubbleSprite* dropped = board->getBubble(5, 0);
    board->removeBubble(dropped, true);
    ASSERT_TRUE(dropped->explode(ExplosionReason::Drop, 150, BubbleColor::None));
    EXPECT_TRUE(dropped->returned);
    EXPECT_EQ(host.countOf("addSpineEffect"), 1);
}

}  // namespace

namespace {

// Builds a wheel with chosen neighbours, turns it and checks where each bubble ends up. Call
// ringAround first, as it sets the wheel that cellOf and turn use, and call turn once per test, as
// its callback counts start from zero.
class WaterwheelTest : public SpecialBubbleFixture {
protected:
    // A wheel at (x, y) with the listed directions filled by plain bubbles; the ring in
    // direction order.
    List<BubbleSprite*> ringAround(int x, int y, std::initializer_list<int> filled) {
        boardWith("0_0_11");
        wheel = static_cast<BubbleWaterwheel*>(spawn(BubbleType::Waterwheel));
        board->addBubble(wheel, x, y);
        List<BubbleSprite*> ring;
        // The ring has a slot for each direction, and an empty neighbour cell is null, so the
        // index always means the direction.
        for (int d = 0; d < Board::DIRECTION_COUNT; ++d) ring.add(nullptr);
        for (int d : filled) {
            int nx = 0;
            int ny = 0;
            Board::getNeighborPos(x, y, d, nx, ny);
            // The direction must lead to a cell inside the grid, since the shot is stored there
            // without a check.
            ring[d] = landShot(BubbleType::Simple, BubbleColor::Blue, nx, ny);
        }
        return ring;
    }
    // Worked out from the wheel's own cell, which a turn does not change, so it serves before and
    // after turning.
    IntVec2 cellOf(int d) const {
        IntVec2 at;
        Board::getNeighborPos(wheel->cell.x, wheel->cell.y, d, at.x, at.y);
        return at;
    }
    void turn(const List<BubbleSprite*>& ring) {
        wheel->rotate(ring, [this] { ++started; }, [this] { ++ended; });
        // The start callback runs inside rotate itself; the end callback comes later, between
        // frames 20 and 40.
        EXPECT_EQ(started, 1);
        app->step(20);
        EXPECT_EQ(ended, 0);
        app->step(20);
        EXPECT_EQ(ended, 1);
    }
    // Three records must agree after a move: the bubble's own cell, the grid's entry for that
    // cell, and the place where it is drawn.
    void expectAt(BubbleSprite* bubble, const IntVec2& at) const {
        EXPECT_EQ(bubble->cell, at);
        EXPECT_EQ(board->getBubble(at.x, at.y), bubble);
        const eng::Vec2 centre = board->getBubblePosUnderRoot(at.x, at.y, bubble->getType());
        EXPECT_NEAR(bubble->getPosition().distance(centre), 0.0f, 0.01f);
    }

    // Set by ringAround; the fixture does not own it.
    BubbleWaterwheel* wheel = nullptr;
    int started = 0;
    int ended = 0;
};

// Directions are numbered row by row, not round the wheel: 0 upper left, 1 upper right, 2 left, 3
// right, 4 lower left, 5 lower right. One step clockwise therefore runs 0, 1, 3, 5, 4, 2 and back
// to 0.
TEST_F(WaterwheelTest, FullRingTurnsOneStepClockwise) {
    const List<BubbleSprite*> ring = ringAround(5, 3, {0, 1, 2, 3, 4, 5});
    turn(ring);
    // For example, the bubble from the right, 3, goes to the lower right, 5.
    const int destination[] = {1, 3, 0, 5, 2, 4};  // by the direction each bubble came from
    for (int d = 0; d < Board::DIRECTION_COUNT; ++d) {
        SCOPED_TRACE(d);
        expectAt(ring[d], cellOf(destination[d]));
    }
    // A sixth of a full circle, one step of the six.
    EXPECT_FLOAT_EQ(wheel->getRotation(), 60.0f);
}

// Empty slots turn as well: the bubble leaves its cell and nothing takes its place.
TEST_F(WaterwheelTest, LoneLeftNeighbourMovesToTheUpperLeft) {
    const List<BubbleSprite*> ring = ringAround(4, 2, {2});
    turn(ring);
    expectAt(ring[2], cellOf(0));
    EXPECT_FALSE(board->hasBubble(cellOf(2).x, cellOf(2).y));
}

TEST_F(WaterwheelTest, BubbleWhoseNextCellIsOffTheGridStaysInItsCell) {
    // At the left end of an even line directions 0, 2 and 4 lie outside the line.
    const List<BubbleSprite*> ring = ringAround(0, 2, {5, 3});
    turn(ring);
    // The right neighbour goes to the lower right and swaps cells with the bubble that was there.
    expectAt(ring[3], cellOf(5));
    // Its turn to the lower left would leave the grid: it keeps the cell the swap gave it.
    expectAt(ring[5], cellOf(3));
    // The wheel, its two neighbours and the bubble at (0, 0): none was lost or stored twice in the
    // swap.
    EXPECT_EQ(board->getBubbleCount(), 4);
}

TEST_F(WaterwheelTest, WheelIsFittedToTheScreenAfreshAfterEveryTurn) {
    // An empty ring: only the wheel's own scale matters here.
    const List<BubbleSprite*> ring = ringAround(5, 3, {});
    EXPECT_FLOAT_EQ(wheel->getScaleY(), board->bubbleScale);  // placed without the screen fit
    pro::ScaledLayer::resetValues();
    app->director().setFrameSize(eng::Size(720, 1560));
    // 1560 / 1280 is about 1.22, the vertical stretch of the taller screen, which the wheel's
    // height is divided by.
    const float rate = 1560.0f / 1280.0f;
    // Three turns, to catch a fit that builds on the last one: that would divide by the rate each
    // time, by about 1.81 after the third.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Both callbacks may be left out.
        wheel->rotate(ring, nullptr, nullptr);
        app->step(40);
        EXPECT_FLOAT_EQ(wheel->getScaleX(), board->bubbleScale);
        EXPECT_FLOAT_EQ(wheel->getScaleY(), board->bubbleScale / rate);
    }
}

// Three updates charge the tornado; runAndGo then hides the swept bubbles, moves the tornado to
// its new cell and gives the bubbles back in shuffled order.
TEST_F(SpecialBubbleTest, TornadoChargesThenSweepsItsNeighboursAndMoves) {
    boardWith("0_0_11");
    auto* tornado = static_cast<BubbleTornado*>(spawn(BubbleType::Tornado));
    board->addBubble(tornado, 5, 2);
    // The clover's animation after each update: siyecao_D after the first, siyecao_B after the
    // second and third.
    const char* afterUpdate[] = {"siyecao_D", "siyecao_B", "siyecao_B"};
    EXPECT_EQ(tornado->clover->getCurrentAnimationName(0), "siyecao_B");
    for (int i = 0; i < 3; ++i) {
        tornado->updateState();
        EXPECT_EQ(tornado->stateCounter, i + 1);
        EXPECT_EQ(tornado->clover->getCurrentAnimationName(0), afterUpdate[i]);
    }
    List<BubbleSprite*> swept;
    swept.add(landShot(BubbleType::Simple, BubbleColor::Red, 4, 2));
    swept.add(landShot(BubbleType::Simple, BubbleColor::Green, 6, 2));
    swept.add(landShot(BubbleType::Simple, BubbleColor::Blue, 5, 3));
    int started = 0;
    int ended = 0;
    // The callbacks refer to local counters, so the run has to end before the test does; the steps
    // below see to that.
    tornado->runAndGo(swept, IntVec2(2, 3), [&] { ++started; }, [&] { ++ended; });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(tornado->clover->getCurrentAnimationName(0), "siyecao_C");
    app->step(2);
    for (BubbleSprite* bubble : swept) EXPECT_FALSE(bubble->isVisible());
    app->step(12);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(tornado->cell, IntVec2(2, 3));
    EXPECT_EQ(board->getBubble(2, 3), tornado);
    EXPECT_FALSE(board->hasBubble(5, 2));
    // The charge starts over after a run, and the clover is back on its first animation.
    EXPECT_EQ(tornado->stateCounter, 0);
    EXPECT_EQ(tornado->clover->getCurrentAnimationName(0), "siyecao_B");
    int stillThere = 0;
    for (BubbleSprite* bubble : swept) {
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_EQ(board->getBubble(bubble->cell.x, bubble->cell.y), bubble);
        const eng::Vec2 centre = board->getBubblePosUnderRoot(bubble->cell.x, bubble->cell.y, bubble->getType());
        EXPECT_NEAR(bubble->getPosition().distance(centre), 0.0f, 0.01f);
        const IntVec2 cells[] = {{4, 2}, {6, 2}, {5, 3}};
        // Each bubble adds 1 if it stands in one of the three old cells. The grid check above
        // rules out two sharing a cell, so a total of 3 means each cell is filled again.
        for (const IntVec2& cell : cells) stillThere += bubble->cell == cell ? 1 : 0;
    }
    EXPECT_EQ(stillThere, 3);  // shuffled among their own cells
}

}  // namespace

namespace {

// The three greens burst beside the rainbow, which takes their colour, goes off in turn and leaves
// a plain green in its cell. The red at (4, 0) has no part in the match, so its colour must not be
// the one taken.
TEST_F(SpecialBubbleTest, MatchNextToARainbowLeavesAPlainBubbleOfTheMatchedColour) {
    boardWith("0_0_12/1_0_12/2_0_12/3_0_100/4_0_11");
    // Activation marks the bubble from which the board looks for a match; without it resolve()
    // would find nothing to burst.
    board->getBubble(0, 0)->activated = true;
    ASSERT_TRUE(resolve());
    BubbleSprite* left = board->getBubble(3, 0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getType(), BubbleType::Simple);
    EXPECT_EQ(left->getColor(), BubbleColor::Green);
    EXPECT_FALSE(board->hasBubble(0, 0));
}

}  // namespace
