/*
 * Checks what the player sees and hears in answer to play: basket scores, fever, the score bar,
 * the combo banner, score labels, the friend's gauge, the weasel and the bonus time after a win.
 * Each test starts a level, calls the layer or drops a body into it, then steps frames until a
 * count or flag settles and compares the level's score with the layer's nodes. Effects that take
 * time must be waited for, since many change the score or the cannon only when their animation is
 * done.
 */
#include <memory>
#include <string>
#include "GamePlayFixture.h"
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "data/GameData.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Layer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "gameplay/LabelEffectLayer.h"
#include "level/Level.h"

namespace {
// Six bubbles on the top line with columns 3 to 7 empty between them; bodies are dropped at y =
// 500, well below.
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
// Three reds on the top line with a trapped chick hanging under the last: a red shot straight
// up bursts the reds and the chick falls free, which wins a one-target level.
const char* const WIN_MAP = "4_0_11/5_0_11/6_0_11/6_1_30";

// The music the sound manager has playing, as its kind's file; "" when none plays.
std::string playingMusic() {
    // With any other backend the cast gives null, and the function then answers "" as if nothing
    // were playing.
    auto* backend = dynamic_cast<eng::SilentAudioBackend*>(eng::AudioEngine::getBackend());
    const eng::SilentAudioBackend::Voice* voice =
        backend ? backend->voice(SoundManager::getInstance()->getCurrentMusicId()) : nullptr;
    // A voice counts as music only when it loops and is really playing, so a paused or finished
    // track also gives "".
    return voice && voice->loop && voice->state == eng::AudioState::Playing ? voice->file : "";
}
}  // namespace

class GamePlayFeedbackTest : public GamePlayFixture {
protected:
    // A red bubble handed to the layer as a falling body above `x`; returns the level's
    // score gain once every body has landed or left.
    int dropBubbleAt(float x) {
        // The bubble is spawned straight from the pool and never joins the board's grid, so the
        // score gain comes from its fall alone.
        BubbleSprite* bubble =
            SpawnManager::getInstance()->spawnBubbleSprite(BubbleKind(BubbleType::Simple, BubbleColor::Red), layer->board);
        int before = level->score;
        layer->addBubbleOrFruit(bubble, eng::Vec2(x, 500.0f), layer->board->bubbleScale, PhysicsTag::Bubble);
        // These are EXPECT and not ASSERT because a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(layer->board->fallingBodyCount, 1);
        EXPECT_TRUE(app->stepUntil([this] { return layer->board->fallingBodyCount == 0; }, 600));
        return level->score - before;
    }
};

TEST_F(GamePlayFeedbackTest, ABubbleScoresTheValueOfTheBasketItLandsIn) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    struct Case {
        int basket;
        int score;
    };
    const Case cases[] = {{1, 100}, {2, 500}, {3, 1000}, {4, 500}, {5, 100}};
    for (const Case& c : cases) {
        // Dropping over the basket's own centre keeps the test right if the pots are moved. Each
        // drop is finished before the next, so the gains do not mix.
        float x = layer->pots.getBasket(c.basket)->getPositionX();
        EXPECT_EQ(dropBubbleAt(x), c.score) << "basket " << c.basket;
    }
}

TEST_F(GamePlayFeedbackTest, ABubbleHandedOverOutsideTheScreenIsDestroyedAtOnce) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    BubbleSprite* bubble =
        SpawnManager::getInstance()->spawnBubbleSprite(BubbleKind(BubbleType::Simple, BubbleColor::Red), layer->board);
    layer->addBubbleOrFruit(bubble, eng::Vec2(10.0f, 500.0f), 1.0f, PhysicsTag::Bubble);
    // No frame has been stepped: the refusal happens inside the call itself. At x = 10 the bubble
    // is too near the left edge to be let fall, and it must go back without being counted, or the
    // board would wait for a body that never lands.
    EXPECT_EQ(layer->board->fallingBodyCount, 0);
    EXPECT_TRUE(bubble->returned);
}

TEST_F(GamePlayFeedbackTest, FeverClosesLidsDarkensTheBoardAndChangesTheMusic) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    // The opening setFever(None) leaves the music and the hidden lids alone.
    EXPECT_EQ(playingMusic(), SoundManager::getMusicFileName(SoundManager::GameIn3));
    // A lid's picture and its physics body must agree: a hidden lid with a live body would stop
    // bubbles in mid-air.
    for (int lid : Pots::LID_NUMBERS) {
        EXPECT_FALSE(layer->pots.getLid(lid)->isVisible());
        EXPECT_FALSE(layer->pots.getLid(lid)->getPhysicsBody()->isEnabled());
    }
    struct Case {
        FeverMode mode;
        bool closed[Pots::LID_COUNT];
        int opacity;
        int music;
        const char* words;
    };
    // The cases run in order on one layer, so each is a change from the one before. Ending on None
    // shows that the lids open and the darkness goes again. The closed flags follow the order of
    // LID_NUMBERS, not the lid numbers themselves.
    const Case cases[] = {
        {FeverMode::Fever, {true, false, false, true}, 120, 3, "fever"},
        {FeverMode::SuperFever, {true, true, true, true}, 170, 4, "superfever"},
        {FeverMode::None, {false, false, false, false}, 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        layer->setFever(c.mode);
        for (int i = 0; i < Pots::LID_COUNT; ++i) {
            eng::Node* lid = layer->pots.getLid(Pots::LID_NUMBERS[i]);
            EXPECT_EQ(lid->isVisible(), c.closed[i]) << static_cast<int>(c.mode) << " lid " << i;
            EXPECT_EQ(lid->getPhysicsBody()->isEnabled(), c.closed[i]) << static_cast<int>(c.mode) << " lid " << i;
        }
        EXPECT_EQ(layer->feverLayer->getOpacity(), c.opacity);
        EXPECT_EQ(playingMusic(), SoundManager::getMusicFileName(c.music));
        // Null means that no words are announced for the mode, so there is nothing to compare.
        if (c.words) {
            EXPECT_TRUE(layer->labelEffectLayer->getWords()->isVisible());
            EXPECT_EQ(layer->labelEffectLayer->getWords()->getCurrentAnimationName(0), c.words);
        }
    }
}

TEST_F(GamePlayFeedbackTest, InSuperFeverOnlyTheMiddleBasketScores) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    layer->setFever(FeverMode::SuperFever);
    for (int basket : {1, 2, 4, 5}) {
        int gain = dropBubbleAt(layer->pots.getBasket(basket)->getPositionX());
        // A bubble over a closed lid either bounces away for 0 or ends in the open middle basket
        // for 1000. A gain of 100 or 500 would mean that it got through a lid.
        EXPECT_TRUE(gain == 0 || gain == 1000) << "basket " << basket << " gave " << gain;
    }
    EXPECT_EQ(dropBubbleAt(360.0f), 1000);
}

TEST_F(GamePlayFeedbackTest, ScoreBarLightsStarsOnlyAboveEachThreshold) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    struct Case {
        int score;
        int stars;
    };
    // Thresholds 1000, 3000, 5000; scores are totals.
    const Case cases[] = {{1000, 0}, {1001, 1}, {3000, 1}, {3001, 2}, {5001, 3}};
    float lastPercent = 0.0f;
    for (const Case& c : cases) {
        // addScore adds to the total, so only the difference is passed: going from 1000 to 1001
        // adds 1 and lights the first star.
        level->addScore(c.score - level->score);
        EXPECT_EQ(layer->starsShown, c.stars) << c.score;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(layer->starMarks[i]->isVisible(), i < c.stars) << c.score;
        EXPECT_EQ(layer->lblScore->getString(), std::to_string(c.score));
        EXPECT_GE(layer->progScore->getPercent(), lastPercent);
        lastPercent = layer->progScore->getPercent();
    }
    // The last case, 5001, is past the third threshold, so the bar must be full.
    EXPECT_EQ(lastPercent, 100.0f);
}

TEST_F(GamePlayFeedbackTest, OneBigJumpLightsAllThreeStars) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    // A single call passes 1000, 3000 and 5000 together, so the stars cannot be lit one per call.
    level->addScore(9000);
    EXPECT_EQ(layer->starsShown, 3);
}

TEST_F(GamePlayFeedbackTest, ComboBannerSlidesOutAndBack) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    eng::Vec2 home = layer->imgCombo->getPosition();
    layer->showCombo(4);
    app->step();
    EXPECT_TRUE(layer->imgCombo->isVisible());
    EXPECT_EQ(layer->comboNumber->getString(), "4");
    // With the step above this makes 24 frames, 0.4 s, when the banner is out; 40 more bring it
    // home and hide it.
    app->step(23);
    EXPECT_GT(layer->imgCombo->getPositionX(), home.x + 100.0f);
    app->step(40);
    EXPECT_FALSE(layer->imgCombo->isVisible());
    EXPECT_NEAR(layer->imgCombo->getPositionX(), home.x, 0.01f);
}

TEST_F(GamePlayFeedbackTest, ScoreLabelsAddTheirScoreWhenShown) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    int before = level->score;
    layer->showScoreLabel(eng::Vec2(300.0f, 600.0f), 0, BubbleColor::Red, 0.0f);
    EXPECT_EQ(level->score, before);
    // The delay of 0.5 s is 30 frames, so the score is unchanged right after the call and has
    // grown once 35 frames have passed.
    layer->showScoreLabel(eng::Vec2(300.0f, 600.0f), 70, BubbleColor::Red, 0.5f);
    EXPECT_EQ(level->score, before);
    app->step(35);
    EXPECT_EQ(level->score, before + 70);
}

TEST_F(GamePlayFeedbackTest, AFullFriendGaugeThrowsARainbowIntoTheCannon) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    int target = level->friendTarget;
    ASSERT_GT(target, 0);
    BubbleSprite* cannonBubble = layer->currentBubble;
    // One bubble short of the target, the check must not start a throw.
    for (int i = 0; i < target - 1; ++i) layer->plusFriendBubble(BubbleColor::Red);
    layer->checkFriendBubble();
    EXPECT_FALSE(layer->friendThrowing);
    layer->plusFriendBubble(BubbleColor::Red);
    EXPECT_EQ(layer->friendBar->getPercent(), 100.0f);
    EXPECT_EQ(layer->friendLabel->getString(), std::to_string(target) + "/" + std::to_string(target));
    layer->checkFriendBubble();
    EXPECT_TRUE(layer->friendThrowing);
    EXPECT_TRUE(layer->friendCharacter->isVisible());
    ASSERT_TRUE(app->stepUntil([this] { return !layer->friendThrowing; }, 300));
    // The throw ends before the cannon is settled: the old bubble still has to move aside, so
    // readiness is waited for separately.
    ASSERT_TRUE(app->stepUntil([this] { return layer->cannonReady; }, 60));
    ASSERT_NE(layer->currentBubble, nullptr);
    EXPECT_EQ(layer->currentBubble->getType(), BubbleType::FriendRainbow);
    // The old cannon bubble waits beside the cannon.
    EXPECT_EQ(layer->nextBubble, cannonBubble);
    // The gauge starts again from zero, otherwise the next check would throw a second rainbow.
    EXPECT_EQ(layer->friendPoints, 0);
    EXPECT_EQ(layer->friendLabel->getString(), "0/" + std::to_string(target));
    EXPECT_EQ(level->stats.generated[LevelStats::GENERATED_FRIEND_RAINBOW], 1);
}

TEST_F(GamePlayFeedbackTest, TheFriendRainbowGoesStraightIntoAnEmptyCannon) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    int target = level->friendTarget;
    ASSERT_GT(target, 0);
    // Nothing to push back: the rainbow must not be lost with the full gauge.
    layer->removeCannonBalls();
    for (int i = 0; i < target; ++i) layer->plusFriendBubble(BubbleColor::Red);
    layer->checkFriendBubble();
    ASSERT_TRUE(app->stepUntil([this] { return !layer->friendThrowing; }, 300));
    ASSERT_NE(layer->currentBubble, nullptr);
    EXPECT_EQ(layer->currentBubble->getType(), BubbleType::FriendRainbow);
    // Checked as soon as the throw ends, with no further wait: nothing has to be pushed aside, so
    // the rainbow is already in place and the cannon ready.
    EXPECT_EQ(layer->currentBubble->getPosition(), layer->cannonPos);
    EXPECT_EQ(layer->nextBubble, nullptr);
    EXPECT_TRUE(layer->cannonReady);
}

TEST_F(GamePlayFeedbackTest, ALevelWithoutAFriendTargetNeverThrows) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    BubbleSprite* cannonBubble = layer->currentBubble;
    // No friend bubble has been gathered, and 0 of 0 would pass for a full gauge, so a target of 0
    // has to be treated as having no gauge.
    level->friendTarget = 0;
    layer->checkFriendBubble();
    app->step(60);
    EXPECT_FALSE(layer->friendThrowing);
    EXPECT_EQ(layer->currentBubble, cannonBubble);
    EXPECT_EQ(level->stats.generated[LevelStats::GENERATED_FRIEND_RAINBOW], 0);
}

TEST_F(GamePlayFeedbackTest, TheWeaselWarnsOnTheFourthShotAndStopsOnTheFifth) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    eng::Node* weasel = eng::Node::create();
    layer->addChild(weasel);
    Fox fox;
    fox.init(weasel, level);
    // Indexed from 0, so entry 3 is the fourth shot. The false after it checks that the warning is
    // taken away again, not merely left unrepeated.
    const bool warned[Fox::MAX_STEPS] = {false, false, false, true, false};
    for (int shot = 0; shot < Fox::MAX_STEPS; ++shot) {
        fox.updateStep();
        EXPECT_EQ(fox.getStep(), shot + 1);
        EXPECT_EQ(weasel->getChildByTag(Fox::WARNING_TAG) != nullptr, warned[shot]) << "shot " << shot + 1;
    }
    EXPECT_TRUE(fox.isAngry());
    fox.clear();
    EXPECT_EQ(fox.getStep(), 0);
    EXPECT_FALSE(fox.isAngry());
}

TEST_F(GamePlayFeedbackTest, TheWeaselsFollowUpWaitsForTheQueueAndSkipsAWeaselThatHasGone) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    // Owned by the layer alone once the frame's autorelease pool has let it go.
    eng::Node* weasel = eng::Node::create();
    layer->addChild(weasel);
    // Held by a pointer so that the test can destroy it at a chosen moment, before the queued call
    // runs.
    auto fox = std::make_unique<Fox>();
    ASSERT_TRUE(fox->init(weasel, level));
    app->step();
    fox->doHappy();
    // Ten seconds in one update carry the happy animation past its end. The idle one is only
    // queued by that, so the old name still stands until the next step.
    fox->getAnimation()->update(10.0f);
    EXPECT_EQ(fox->getAnimation()->getCurrentAnimationName(0), "kaixin");
    app->step();
    // Happy, then idle: more than 5 moves and exactly one target left.
    EXPECT_EQ(fox->getAnimation()->getCurrentAnimationName(0), "haipia_circle");
    // The follow-up is posted in the frame a scene change frees the layer, its weasel and
    // this Fox: it must not reach the Fox.
    fox->doHappy();
    fox->getAnimation()->update(10.0f);
    fox.reset();
    weasel->removeFromParent();
    // Runs the queued call with both the Fox and its weasel gone. Nothing is left to inspect;
    // getting through this frame is the check.
    app->step();
}

TEST_F(GamePlayFeedbackTest, AWinFiresTheMovesLeftAsFruitsAndRecordsThePass) {
    ASSERT_TRUE(startLevel(levelJson(WIN_MAP, 1, 6, 1, "1_100")));
    int topBefore = GameData::getInstance()->getTopLevel();
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(app->stepUntil([] { return GameState::_isEnded; }, 600));
    EXPECT_EQ(GameState::_state, GameState::WON);
    bool sawFruitCannon = false;
    ASSERT_TRUE(app->stepUntil(
        [this, &sawFruitCannon] {
            // The fruit is in the cannon only during bonus time, so it is looked for on each frame
            // and remembered; by the end it may be gone.
            sawFruitCannon = sawFruitCannon || layer->currentFruit != nullptr;
            return layer->levelResult != 0;
        },
        3000));
    EXPECT_TRUE(sawFruitCannon);
    EXPECT_EQ(layer->levelResult, 1);
    // The winning shot used one of the 6 moves, and bonus time must have fired the other 5.
    EXPECT_EQ(level->remainMove, 0);
    EXPECT_EQ(layer->currentBubble, nullptr);
    EXPECT_TRUE(GameState::_isPaused);
    EXPECT_GE(GameData::getInstance()->getTopLevel(), topBefore);
    // The stored best equals the final score, so it has to be saved after the bonus fruits have
    // scored.
    EXPECT_EQ(GameData::getInstance()->getLevelMaxScore(LEVEL_NUMBER), level->score);
}
