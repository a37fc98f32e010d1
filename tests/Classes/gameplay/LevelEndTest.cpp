// The end of a level and the ways out of it: the result recorded once, the dialogs in their
// order, the settings popup (button and back key), restart and the return to the map.
#include <gtest/gtest.h>
#include "GamePlayFixture.h"
#include "core/GameState.h"
#include "data/GameData.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/FirstLevelSuccessDlg.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/HintWinStreakDlg.h"
#include "gameplay/LevelRetryDialog.h"
#include "gameplay/LevelSuccessDialog.h"
#include "gameplay/OutofMovesDialog.h"
#include "gameplay/StreakEndDialog.h"
#include "gameplay/TeachDlg.h"
#include "level/Level.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/LifeShopDialog.h"
#include "scenes/SettingsDialog.h"

namespace {
// Three reds on the top line with a trapped chick under the last: a red shot straight up wins.
const char* const WIN_MAP = "4_0_11/5_0_11/6_0_11/6_1_30";
// Two separate runs on the top line, columns 0 to 2 and 8 to 10, no two neighbours sharing a code.
// Columns 3 to 7 stay empty, so the tests' shot at x 360 goes up through the gap.
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";

// The fixture's level: star scores 1000, 3000, 5000 and star rewards 10, 20, 30.
int rewardForScore(int score) {
    // The highest limit is tested first and a score equal to a limit earns its star: 3000 gives 2
    // stars, 2999 gives 1.
    int stars = score >= 5000 ? 3 : score >= 3000 ? 2 : score >= 1000 ? 1 : 0;
    // The table holds running sums of the star rewards: 10, then 10 + 20 = 30, then 30 + 30 = 60.
    // A score of 3200 has two stars and so is worth 30 coins.
    const int rewards[4] = {0, 10, 30, 60};
    return rewards[stars];
}

// Counts direct children only, not deeper descendants. The test is a plain function pointer, so a
// lambda passed here must capture nothing.
int countChildren(eng::Node* parent, bool (*is)(eng::Node*)) {
    int count = 0;
    for (eng::Node* child : parent->getChildren()) count += is(child) ? 1 : 0;
    return count;
}
}  // namespace

// The helpers bring a level to one of its two endings and leave the dialogs that follow to the
// tests. The first two return void because the ASSERT macros of GoogleTest leave a function with a
// bare return.
class LevelEndTest : public GamePlayFixture {
protected:
    // Plays the fixture's one-shot win to its result.
    void winLevel() {
        ASSERT_TRUE(startLevel(levelJson(WIN_MAP, 1, 6, 1, "1_100")));
        fire(eng::Vec2(360.0f, 900.0f));
        // levelResult is 0 while the level is undecided, 1 after a win and -1 after a loss.
        // Waiting for any non-zero value lets a loss fail on the next line at once, not after 3000
        // frames.
        ASSERT_TRUE(app->stepUntil([this] { return layer->levelResult != 0; }, 3000));
        ASSERT_EQ(layer->levelResult, 1);
    }
    // Spends every move with the tester's key and lets the board find the loss.
    void runOutOfMoves() {
        ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
        app->pressKey(eng::KeyCode::Digit1);
        fire(eng::Vec2(360.0f, 900.0f));
        // The wait ends at the offer of more moves, not at a result: levelResult is still 0 here,
        // and tests that need the recorded loss have to go on from this point.
        ASSERT_TRUE(app->stepUntil([] { return OutofMovesDialog::_instance != nullptr; }, 600));
    }
    // Steps until the running scene's layer is not `old` any more (a scene change happened).
    bool waitForSceneChange(GamePlayLayer* old, int maxFrames = 600) {
        // The old layer's address is compared but not followed, so it may already be gone. A null
        // _instance counts as a change too, which is why callers still check which scene they
        // arrived at.
        return app->stepUntil([old] { return GamePlayLayer::_instance != old || LevelSelectScene::_instance; },
                              maxFrames);
    }
};

// The payment is compared twice: once against the score just after the win, and again after a
// forced resume, where the amount must not have moved.
TEST_F(LevelEndTest, AWinIsPaidOnceByTheStoredBestStarsAndAResumedLayerDoesNotPayAgain) {
    GameData* data = GameData::getInstance();
    // As after the daily reset: this win is the first of the day.
    data->setFirstWinToday(false);
    // Read before the level starts, because the coins are already paid by the time winLevel
    // returns.
    int coins = data->getCoin();
    winLevel();
    int paid = data->getCoin();
    // The expected sum is worked out from the score actually reached, so the test doesn't depend
    // on how many points the shot makes. A score of 1200 would mean one star and 10 more coins.
    EXPECT_EQ(paid, coins + rewardForScore(level->score));
    EXPECT_EQ(data->getLevelStar(LEVEL_NUMBER), level->getStar());
    EXPECT_TRUE(GameState::_isPaused);
    // The settings' back button resumes a paused layer: the ended level must not end again.
    layer->resumeGame();
    // 120 frames leave the resumed layer time to notice the won board again. A second ending would
    // show as more coins or as a second gift dialog among the layer's children.
    app->step(120);
    EXPECT_EQ(data->getCoin(), paid);
    EXPECT_EQ(countChildren(layer, [](eng::Node* n) { return dynamic_cast<FirstLevelSuccessDlg*>(n) != nullptr; }), 1);
}

TEST_F(LevelEndTest, TheFirstWinOfTheDayShowsItsGiftBeforeTheSuccessDialog) {
    GameData::getInstance()->setFirstWinToday(false);
    winLevel();
    // The win itself sets the flag, before the player has touched the gift, so leaving the gift
    // unopened can't make the next win a first one again.
    EXPECT_TRUE(GameData::getInstance()->getFirstWinToday());
    auto* gift = findPopup<FirstLevelSuccessDlg>();
    ASSERT_NE(gift, nullptr);
    // The two dialogs come one after the other: the success dialog must not exist until the gift's
    // button has been pressed.
    EXPECT_EQ(findPopup<LevelSuccessDialog>(), nullptr);
    ASSERT_TRUE(tapButton(gift, "btn_get"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<LevelSuccessDialog>() != nullptr; }, 120));
}

TEST_F(LevelEndTest, LaterWinsOfTheDayGoStraightToTheSuccessDialog) {
    GameData::getInstance()->setFirstWinToday(true);
    winLevel();
    EXPECT_EQ(findPopup<FirstLevelSuccessDlg>(), nullptr);
    // No frame is stepped after the result, so the success dialog has to be up by the time
    // levelResult is seen to change.
    EXPECT_NE(findPopup<LevelSuccessDialog>(), nullptr);
}

TEST_F(LevelEndTest, ClosingTheSuccessDialogWithoutAMapBelowOpensANewMap) {
    GameData::getInstance()->setFirstWinToday(true);
    winLevel();
    auto* success = findPopup<LevelSuccessDialog>();
    ASSERT_NE(success, nullptr);
    ASSERT_TRUE(tapButton(success, "btn_close"));
    ASSERT_TRUE(app->stepUntil([] { return LevelSelectScene::_instance != nullptr; }, 600));
    // The map has taken over from the level scene, so the fixture's pointer to the old layer is
    // dropped before teardown can use it.
    layer = nullptr;
}

TEST_F(LevelEndTest, ALossOffersMovesFirstAndItsQuitLowersTheStreakAndShowsTheRetryDialog) {
    GameData* data = GameData::getInstance();
    data->setCurWinStreak(2);
    runOutOfMoves();
    // Running out of moves is not yet a loss. While the offer is open the result stays 0 and the
    // game is paused; closing the offer is what records -1.
    EXPECT_EQ(layer->levelResult, 0);
    EXPECT_EQ(findPopup<LevelRetryDialog>(), nullptr);
    EXPECT_TRUE(GameState::_isPaused);
    ASSERT_TRUE(tapButton(OutofMovesDialog::_instance, "btn_close"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<LevelRetryDialog>() != nullptr; }, 120));
    EXPECT_EQ(layer->levelResult, -1);
    // A quit takes one from the streak, 2 to 1, and doesn't clear it.
    EXPECT_EQ(data->getCurWinStreak(), 1);
}

TEST_F(LevelEndTest, AStreakOfOneOnTheTopLevelIsWarnedOfBeforeTheQuitAndItsReturnOffersMovesAgain) {
    // Level 16 (no tutorial) as the player's top level, on a Monday: the win-streak period.
    GameData* data = GameData::getInstance();
    // Passing levels 1 to 15 makes 16 the top level. The two assertions below check this setup, so
    // a wrong date or level fails here and not later as an absent dialog.
    for (int number = 1; number < 16; ++number) data->onLevelPass(number, 100, 1);
    ASSERT_EQ(data->getTopLevel(), 16);
    ASSERT_TRUE(data->isWinStreakPeriodNow());
    data->setCurWinStreak(1);
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP), 16));
    app->pressKey(eng::KeyCode::Digit1);
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(app->stepUntil([] { return OutofMovesDialog::_instance != nullptr; }, 600));
    ASSERT_TRUE(tapButton(OutofMovesDialog::_instance, "btn_close"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<StreakEndDialog>() != nullptr; }, 120));
    // The warning is a question: until it is answered neither the result nor the streak may
    // change, or returning to the offer could not undo the loss.
    EXPECT_EQ(layer->levelResult, 0);
    EXPECT_EQ(data->getCurWinStreak(), 1);
    // Return: a new offer.
    ASSERT_TRUE(tapButton(findPopup<StreakEndDialog>(), "btn_return"));
    ASSERT_TRUE(app->stepUntil([] { return OutofMovesDialog::_instance != nullptr; }, 120));
    // The back key on the warning does the same.
    ASSERT_TRUE(tapButton(OutofMovesDialog::_instance, "btn_close"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<StreakEndDialog>() != nullptr; }, 120));
    app->step(40);
    app->pressKey(eng::KeyCode::Back);
    ASSERT_TRUE(app->stepUntil([] { return OutofMovesDialog::_instance != nullptr; }, 120));
    // Quit: the loss is recorded and the streak ends.
    ASSERT_TRUE(tapButton(OutofMovesDialog::_instance, "btn_close"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<StreakEndDialog>() != nullptr; }, 120));
    ASSERT_TRUE(tapButton(findPopup<StreakEndDialog>(), "btn_close"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<LevelRetryDialog>() != nullptr; }, 120));
    EXPECT_EQ(layer->levelResult, -1);
    // The streak of one drops to 0 here, although the offer was closed three times: just the
    // confirmed quit counts.
    EXPECT_EQ(data->getCurWinStreak(), 0);
}

TEST_F(LevelEndTest, RetryWithALifeBuildsANewLevelScene) {
    runOutOfMoves();
    ASSERT_TRUE(waitForResult(600));
    auto* retry = findPopup<LevelRetryDialog>();
    ASSERT_NE(retry, nullptr);
    ASSERT_GE(GameData::getInstance()->getEnergy(), 1);
    // Kept before the tap, because the new scene puts another layer in _instance and the
    // comparison needs the old address.
    GamePlayLayer* old = layer;
    ASSERT_TRUE(tapButton(retry, "btn_restart"));
    ASSERT_TRUE(waitForSceneChange(old));
    EXPECT_NE(GamePlayLayer::_instance, old);
    // The retry's own close does not lead to the map afterwards.
    app->step(300);
    EXPECT_EQ(LevelSelectScene::_instance, nullptr);
    EXPECT_NE(GamePlayLayer::_instance, nullptr);
    // The fixture is pointed at the new layer, since the one it started with belongs to the scene
    // that was replaced.
    layer = GamePlayLayer::_instance;
}

TEST_F(LevelEndTest, RetryWithoutLivesOpensTheLifeShopAndClosingItBringsTheRetryBack) {
    runOutOfMoves();
    ASSERT_TRUE(waitForResult(600));
    GameData* data = GameData::getInstance();
    // Adding the negative of the current value empties the lives whatever the count was: with 5
    // lives it adds -5.
    data->plusEnergy(-data->getEnergy());
    ASSERT_EQ(data->getEnergy(), 0);
    auto* retry = findPopup<LevelRetryDialog>();
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(tapButton(retry, "btn_restart"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<LifeShopDialog>() != nullptr; }, 120));
    // Read after the loss was recorded, so the comparison below sees just what happens while the
    // retry dialog is brought back.
    int streak = data->getCurWinStreak();
    findPopup<LifeShopDialog>()->close();
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<LifeShopDialog>() == nullptr; }, 120));
    // One more frame after the shop has gone, so that the dialog following it has time to appear.
    app->step();
    EXPECT_NE(findPopup<LevelRetryDialog>(), nullptr);
    // Showing the retry dialog again lowers the streak by one more, with 0 as the floor: 2 would
    // become 1, and 0 stays 0.
    EXPECT_EQ(data->getCurWinStreak(), std::max(streak - 1, 0));
    // The retry dialog waits for the player: nothing takes the level to the map meanwhile.
    app->step(300);
    EXPECT_EQ(LevelSelectScene::_instance, nullptr);
    EXPECT_NE(findPopup<LevelRetryDialog>(), nullptr);
}

TEST_F(LevelEndTest, TheSettingsButtonPausesAndOpensTheSettings) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    ASSERT_NE(layer->btnSetting, nullptr);
    // The zero vector in anchor-relative space is the button's anchor point, so this gives a world
    // position on the button wherever the layout puts it.
    eng::Vec2 at = layer->btnSetting->convertToWorldSpaceAR(eng::Vec2::ZERO);
    int moves = level->remainMove;
    // Raw touches are sent in place of a button helper, with a frame between press and release, so
    // the touch takes the same way as one meant to aim. The unchanged move count then shows that
    // no bubble was fired.
    app->touchDown(at);
    app->step();
    app->touchUp(at);
    app->step();
    EXPECT_TRUE(GameState::_isPaused);
    EXPECT_NE(findPopup<SettingsDialog>(), nullptr);
    EXPECT_EQ(level->remainMove, moves);
}

TEST_F(LevelEndTest, TheBackKeyOpensTheSettingsAndClosesThemAgainResumingPlay) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    app->pressKey(eng::KeyCode::Back);
    app->step();
    EXPECT_TRUE(GameState::_isPaused);
    ASSERT_NE(findPopup<SettingsDialog>(), nullptr);
    app->step(40);
    // Backspace is used for closing where Back was used for opening, so both keys are covered.
    app->pressKey(eng::KeyCode::Backspace);
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<SettingsDialog>() == nullptr; }, 120));
    EXPECT_FALSE(GameState::_isPaused);
    // Play goes on: a shot is taken again.
    ASSERT_TRUE(waitForShot());
    int moves = level->remainMove;
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(level->remainMove, moves - 1);
}

TEST_F(LevelEndTest, QuittingFromTheSettingsLowersTheStreakAndLeavesForTheMap) {
    GameData* data = GameData::getInstance();
    data->setCurWinStreak(2);
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    app->pressKey(eng::KeyCode::Back);
    app->step();
    auto* settings = findPopup<SettingsDialog>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(tapButton(settings, "btn_quit"));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<SettingsDialog>() == nullptr; }, 120));
    // Leaving through the settings costs the same as a quit after a loss: the streak goes from 2
    // to 1.
    EXPECT_EQ(data->getCurWinStreak(), 1);
    ASSERT_TRUE(app->stepUntil([] { return LevelSelectScene::_instance != nullptr; }, 600));
    layer = nullptr;
}

TEST_F(LevelEndTest, AStreakInItsPeriodIsHintedAtTheStartAndAPlainLevelShowsNoLesson) {
    GameData* data = GameData::getInstance();
    for (int number = 1; number < 16; ++number) data->onLevelPass(number, 100, 1);
    ASSERT_TRUE(data->isWinStreakPeriodNow());
    data->setCurWinStreak(2);
    // openLevel is used here and the wait for a shot comes last, because the hint closes by itself
    // and has to be caught while it is up.
    ASSERT_TRUE(openLevel(levelJson(SMALL_MAP), 16));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<HintWinStreakDlg>() != nullptr; }, 600));
    EXPECT_EQ(findPopup<TeachDlg>(), nullptr);
    // It closes itself; play goes on.
    ASSERT_TRUE(waitForShot());
}

TEST_F(LevelEndTest, AContinueBoughtFromTheOfferGivesFiveMovesAndPlayGoesOn) {
    runOutOfMoves();
    GameData* data = GameData::getInstance();
    // Adding the difference sets the jewels to exactly 9, whatever they were. The 0 expected after
    // the purchase then proves both the price and that an exact amount is enough.
    data->plusJewel(9 - data->getJewel());
    ASSERT_TRUE(tapButton(OutofMovesDialog::_instance, "btn_continue"));
    ASSERT_TRUE(app->stepUntil([] { return OutofMovesDialog::_instance == nullptr; }, 120));
    EXPECT_EQ(data->getJewel(), 0);
    // The player had no moves left, so these five are the whole count; the shot below takes it to
    // 4 with the result still open.
    EXPECT_EQ(level->remainMove, 5);
    EXPECT_FALSE(GameState::_isPaused);
    ASSERT_TRUE(waitForShot());
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(level->remainMove, 4);
    EXPECT_EQ(layer->levelResult, 0);
}

TEST_F(LevelEndTest, ARestartWithoutLivesAfterAWinShowsTheWinAgainWithoutPayingTwice) {
    GameData* data = GameData::getInstance();
    data->setFirstWinToday(true);
    // Low star scores: the win earns three stars, worth 10 + 20 + 30 coins.
    std::string text = levelJson(WIN_MAP, 1, 6, 1, "1_100");
    // 18 is the length of the replaced text. If levelJson wrote the scores in another form, find
    // would return npos and replace would throw, so a change of format can't pass unnoticed.
    text.replace(text.find("[1000, 3000, 5000]"), 18, "[10, 20, 30]");
    int before = data->getCoin();
    ASSERT_TRUE(startLevel(text));
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(app->stepUntil([this] { return layer->levelResult != 0; }, 3000));
    int coins = data->getCoin();
    ASSERT_EQ(coins, before + 60);
    data->plusEnergy(-data->getEnergy());
    // Called on the layer directly, with the success dialog still open and no lives left, which
    // leads to the life shop and not to a new scene.
    layer->restartGame();
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<LifeShopDialog>() != nullptr; }, 120));
    app->step(40);
    findPopup<LifeShopDialog>()->close();
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<LifeShopDialog>() == nullptr; }, 120));
    app->step();
    EXPECT_EQ(data->getCoin(), coins);
    int successDialogs = 0;
    for (eng::Node* child : layer->getChildren()) successDialogs += dynamic_cast<LevelSuccessDialog*>(child) ? 1 : 0;
    // The dialog of the win and the one shown again after the shop are both children of the layer,
    // so a repeated display counts 2 while the coins stay the same.
    EXPECT_EQ(successDialogs, 2);
}
