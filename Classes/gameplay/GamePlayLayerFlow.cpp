// The goal banner, the tutorials, the end of a level, the settings and the hero pig.
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "cache/SoundManager.h"
#include "core/BubbleColor.h"
#include "core/GameState.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "gameplay/FirstLevelSuccessDlg.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/HintWinStreakDlg.h"
#include "gameplay/LevelRetryDialog.h"
#include "gameplay/LevelSuccessDialog.h"
#include "gameplay/LevelTargetDlg.h"
#include "gameplay/OutofMovesDialog.h"
#include "gameplay/StreakEndDialog.h"
#include "gameplay/TeachDlg.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "scenes/ChallengeScene.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/LifeShopDialog.h"
#include "scenes/OpenRewardDialog.h"
#include "scenes/QuitChallengeDialog.h"
#include "scenes/SettingsDialog.h"
#include "ui/DialogKit.h"

namespace {
constexpr int HERO_PIG_PRICE = 8;
// The notice in onHeroPigPressed spells this number out in its text, so the two have to change
// together.
constexpr int HERO_PIG_MOVES = 5;
constexpr int CONTINUE_MOVES = 5;
constexpr int SOUND_CLICK = 38;
constexpr int SOUND_END_POPUP = 40;

// Used when the hero pig leaves, so its skeleton is not removed from inside its own complete
// listener.
void postToMainThread(std::function<void()> work) {
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// The level scene is gone (or going) when these run: they touch nothing of the layer.
void backToMap(bool showResult) {
    eng::Director* director = eng::Director::getInstance();
    // A living map lies under the level on the scene stack, so popping uncovers it, and it is
    // refreshed to take in the new progress.
    if (LevelSelectScene* map = LevelSelectScene::_instance) {
        director->popScene();
        map->refresh(true);
        if (showResult) map->showResultDlg();
        return;
    }
    // With no map to go back to, a new one takes the level's place. If it cannot be built the
    // level scene stays, since replacing comes after the check.
    eng::Scene* scene = LevelSelectScene::createScene();
    if (!scene) {
        eng::log("GamePlayLayer: the world map cannot be built");
        return;
    }
    director->replaceScene(scene);
    if (LevelSelectScene::_instance) LevelSelectScene::_instance->refresh(true);
}

// The challenge scene is expected under the level: pop first, then refresh it if it exists.
void backToChallenge() {
    eng::Director::getInstance()->popScene();
    if (ChallengeScene::_instance) ChallengeScene::_instance->refresh();
}
}  // namespace

// Accepts null, so a caller with nothing to set up can pass the result of create() directly.
void GamePlayLayer::showPopup(Popup* popup) {
    if (popup) popup->show(this, POPUP_Z_ORDER);
}

// --- the start: goal banner and tutorials ---------------------------------------------------------

void GamePlayLayer::showLevelTargetDlg() {
    // The banner starts play and the tutorial itself, 1.3 s after it is built.
    LevelTargetDlg* banner = LevelTargetDlg::create();
    if (!banner) {
        eng::log("GamePlayLayer: the goal banner cannot be built; play starts at once");
        startGame();
        showTeach();
        return;
    }
    showPopup(banner);
}

// Gives the first bubble a set colour on levels 1, 2, 4, 10 and 30, and on level 2 the next bubble
// as well. It runs on other levels too, where it changes no colour but still goes on to the
// dialogs and the win streak hint.
void GamePlayLayer::showTeach() {
    BubbleColor current = BubbleColor::None;
    switch (level->levelNumber) {
        case 1:
        case 10: current = BubbleColor::Yellow; break;
        case 2:
            current = BubbleColor::Blue;
            if (nextBubble) nextBubble->changeColor(BubbleColor::Yellow);
            break;
        case 4: current = BubbleColor::Green; break;
        case 30: current = BubbleColor::Blue; break;
        default: break;
    }
    if (current != BubbleColor::None && currentBubble) {
        currentBubble->changeColor(current);
        // The cannon keeps a colour of its own, which has to follow the bubble's.
        cannon.setBubbleColor(current);
    }
    showTutorialDialogs();
}

void GamePlayLayer::showTutorialDialogs() {
    int number = level->levelNumber;
    bool teaches = number == 1 || number == 2 || number == 3 || number == 4 || number == 6 || number == 10 ||
                   number == 15 || number == 22 || number == 30;
    if (!teaches) {
        // Levels without a tutorial can show the hint right away; on the others it waits for the
        // tutorial's close, so the two popups do not cover each other.
        if (winStreakHintDue()) showWinStreakHint();
        return;
    }
    TeachDlg* teach = TeachDlg::create();
    if (!teach) return;
    showPopup(teach);
    teach->setCloseListener([this, number](int) {
        // Levels 6, 15 and 30 introduce boosters 0, 1 and 2. The pointing hand starts after the
        // dialog has closed, and startBoosterTeach itself declines if the booster is still locked.
        if (number == 6) startBoosterTeach(0);
        if (number == 15) startBoosterTeach(1);
        if (number == 30) startBoosterTeach(2);
        if (winStreakHintDue()) showWinStreakHint();
    });
}

// Challenge levels are left out, and a streak of 0 gives nothing to hint at.
bool GamePlayLayer::winStreakHintDue() const {
    GameData* data = GameData::getInstance();
    return data->isWinStreakPeriodNow() && !level->isChallenge && data->getCurWinStreak() > 0;
}

void GamePlayLayer::showWinStreakHint() { showPopup(HintWinStreakDlg::create()); }

// --- the end of a level ---------------------------------------------------------------------------

void GamePlayLayer::endGame() {
    // Stops play and tears the layer's state down before any result is shown. This can run more
    // than once on the same layer, as restartGame comes back here when the life shop closes
    // without a life.
    pauseGame();
    onDestroy();
    if (level->isSuccess()) {
        // Run again by the life shop's close (a restart from the success dialog without
        // lives), a win is shown again but neither recorded nor paid twice.
        if (levelResult != 1) recordWin();
        GameData* data = GameData::getInstance();
        // True means that today's first win has already been celebrated, not that this is the
        // first.
        if (data->getFirstWinToday()) {
            showLevelSuccessDlg();
        } else {
            // Set before the gift is shown, so a second pass through endGame for the same win goes
            // straight to the ordinary success dialogs.
            data->setFirstWinToday(true);
            showFirstWinOfTheDay();
        }
    } else {
        recordLoss();
    }
}

// Saves the win and pays for it, then marks it in levelResult, which is what lets endGame skip
// this step on a second pass. Challenge levels advance the challenge run instead of the quests and
// the level record, but are paid too.
void GamePlayLayer::recordWin() {
    GameData* data = GameData::getInstance();
    int stars = level->getStar();
    if (level->isChallenge) {
        data->onChallengeLevelPass(data->getChallengeLevelIndex());
    } else {
        AchievementManager* quests = AchievementManager::getInstance();
        quests->save();
        quests->onLevelSuccess(*level, level->score, stars);
        // The quests record this win only at their next save; without it, a player who
        // leaves the game now would lose the progress.
        quests->save();
        data->onLevelPass(level->levelNumber, level->score, stars);
    }
    // The star count is read after onLevelPass, so the reward sees whatever that call has
    // recorded. Moving this line above it could change the payout.
    data->plusCoin(level->getReward(data->getLevelStar(level->levelNumber)));
    levelResult = 1;
}

// A lost challenge level resets the whole run and goes back to the challenge scene without
// offering a retry. A normal level lowers the win streak and offers one.
void GamePlayLayer::recordLoss() {
    levelResult = -1;
    GameData* data = GameData::getInstance();
    if (level->isChallenge) {
        data->resetChallenge();
        overlay.reset(true, 1, true);
        // Captures nothing, because the layer may be gone by the time the overlay has closed.
        overlay.close([] { backToChallenge(); });
        return;
    }
    data->decCurWinStreak();
    showRetryDialog();
}

void GamePlayLayer::showRetryDialog() {
    LevelRetryDialog* retry = LevelRetryDialog::create();
    if (!retry) return;
    retry->initWithLevel(level);
    // The retry button closes the dialog too: that close must not also take the player to
    // the map (over the restarted level or the life shop).
    retryChosen = false;
    retry->setOnRetryListener([this] {
        // Has to be set before the close listener below reads it.
        retryChosen = true;
        restartGame();
    });
    SoundManager::getInstance()->playEffectSound(SOUND_END_POPUP);
    showPopup(retry);
    retry->setCloseListener([this](int) {
        if (!retryChosen) transitionMapScene();
    });
}

// The dialogs of a win form a chain, each opened by the close of the one before: daily gift, fox
// gifts, success dialog, then the map. A step that cannot be built is passed over, so the player
// still reaches the success dialog.
void GamePlayLayer::showFirstWinOfTheDay() {
    FirstLevelSuccessDlg* gift = FirstLevelSuccessDlg::create();
    if (!gift) {
        showLevelSuccessDlg();
        return;
    }
    showPopup(gift);
    gift->setCloseListener([this](int) { showLevelSuccessDlg(); });
}

void GamePlayLayer::showLevelSuccessDlg() {
    if (level->hasFoxGift && level->foxGiftCount > 0) {
        OpenRewardDialog* gifts = OpenRewardDialog::create();
        // If the rewards cannot be set up, the dialog is not shown; the code logs it and falls
        // through to the success dialog.
        if (gifts && gifts->initWithRewards(level->foxGiftCount, level->foxGifts)) {
            showPopup(gifts);
            gifts->setCloseListener([this](int) { showSuccessDialog(); });
            return;
        }
        eng::log("GamePlayLayer: the fox gift of level %d cannot be shown", level->levelNumber);
    }
    showSuccessDialog();
}

void GamePlayLayer::showSuccessDialog() {
    LevelSuccessDialog* success = LevelSuccessDialog::create();
    if (!success) return;
    success->initWithLevel(level);
    if (level->isChallenge) {
        success->setTitle(DialogKit::format("Challenge %d", GameData::getInstance()->getChallengeLevelIndex()));
    }
    success->setOnContinueListener([this, success] {
        // Set before close(), because the close listener calls transitionMapScene, which reads it
        // to decide whether the map opens its result dialog. Closing the dialog another way leaves
        // the flag as it was.
        continuePressed = true;
        success->close();
    });
    SoundManager::getInstance()->playEffectSound(SOUND_END_POPUP);
    showPopup(success);
    success->setCloseListener([this](int) { transitionMapScene(); });
}

void GamePlayLayer::transitionMapScene() {
    // Both values are copied now, since the overlay's callback may run when the layer and its
    // level can no longer be used.
    bool challenge = level->isChallenge;
    bool showResult = continuePressed;
    overlay.reset(true, 1, true);
    overlay.close([challenge, showResult] {
        if (challenge) {
            backToChallenge();
        } else {
            backToMap(showResult);
        }
    });
}

// Needs at least one life. Without one the life shop opens, and its close either comes back here
// with a life or, with none, goes to endGame, which shows the level's result again.
void GamePlayLayer::restartGame() {
    GameData* data = GameData::getInstance();
    if (data->getEnergy() < 1) {
        LifeShopDialog* shop = LifeShopDialog::create();
        if (!shop) return;
        shop->initWithScene(nullptr);
        showPopup(shop);
        shop->setCloseListener([this](int) {
            if (GameData::getInstance()->getEnergy() <= 0) {
                endGame();
            } else {
                restartGame();
            }
        });
        return;
    }
    // createScene takes no arguments, so the level to play has to be set before the scene is
    // built.
    LevelManager::getInstance()->setCurrentLevel(level->levelNumber);
    onDestroy();
    overlay.reset(true, 1, true);
    // Captures nothing of the layer being replaced. If the new scene cannot be built, the old one
    // stays and the failure is logged.
    overlay.close([] {
        if (eng::Scene* scene = createScene()) {
            eng::Director::getInstance()->replaceScene(scene);
        } else {
            eng::log("GamePlayLayer: the level scene cannot be built again");
        }
    });
}

// --- losing ---------------------------------------------------------------------------------------

void GamePlayLayer::onGameFailed() {
    // Also serves as the way back from the streak warning, so it can run several times for one
    // failure. By then the pig may already be gone, in which case HideHeroPig_Fail does nothing.
    tiko.doFail();
    HideHeroPig_Fail();
    GameState::_isPaused = true;
    showOutofMovesDialog();
}

void GamePlayLayer::showOutofMovesDialog() {
    OutofMovesDialog* offer = OutofMovesDialog::create();
    // Without the offer the level counts as given up, so the player is not left on a paused board.
    if (!offer) {
        onOutofMovesQuit();
        return;
    }
    offer->initWithLevel(level);
    offer->setOnQuitListener([this] { onOutofMovesQuit(); });
    showPopup(offer);
}

// True for a streak of exactly 1, within the streak period, on the player's top level. A streak of
// 2, or a replay of an earlier level, gives no warning.
bool GamePlayLayer::streakAtStake() const {
    GameData* data = GameData::getInstance();
    return data->isWinStreakPeriodNow() && data->getCurWinStreak() == 1 &&
           level->levelNumber == data->getTopLevel();
}

void GamePlayLayer::onOutofMovesQuit() {
    if (level->isChallenge) {
        // No return handler: its return button does nothing.
        QuitChallengeDialog* ask = QuitChallengeDialog::create();
        if (!ask) return;
        ask->setOnQuitHandler([this] { quitChallenge(); });
        showPopup(ask);
        return;
    }
    if (streakAtStake()) {
        StreakEndDialog* warning = StreakEndDialog::create();
        if (!warning) return;
        // Returning brings the out of moves offer back instead of resuming play, since there are
        // still no moves left.
        warning->setOnReturnHandler([this] { onGameFailed(); });
        warning->setOnQuitHandler([this] {
            // The streak needs no change here: endGame leads to recordLoss, which lowers it.
            endGame();
            level->Level_end();
        });
        showPopup(warning);
        // The back key closes it without either handler: the offer comes back, as with return.
        warning->setCloseListener([this](int reason) {
            // Limited to the back key because the two buttons have handlers of their own; reacting
            // to their closes as well would bring the offer back after a quit.
            if (reason == Popup::REASON_BACK_KEY) onGameFailed();
        });
        return;
    }
    endGame();
    level->Level_end();
}

// Undoes the failure: Tiko goes back to idle, the moves rise by 5, and play resumes. The moves are
// added before the pause is lifted, so the level does not run with none left.
void GamePlayLayer::outofMovesOnContinueCallFunc() {
    tiko.doIdle();
    level->incRemainMove(CONTINUE_MOVES);
    GameState::_isPaused = false;
}

void GamePlayLayer::outofMovesOnQuitCallFunc() { endGame(); }

// --- challenge levels -----------------------------------------------------------------------------

void GamePlayLayer::quitChallenge() {
    GameData::getInstance()->resetChallenge();
    // Refreshed before the overlay closes, so the scene already shows the reset run when the pop
    // uncovers it.
    if (ChallengeScene::_instance) ChallengeScene::_instance->refresh();
    overlay.reset(true, 1, true);
    overlay.close([] { eng::Director::getInstance()->popScene(); });
}

// --- settings -------------------------------------------------------------------------------------

void GamePlayLayer::onSettingsPressed() {
    pauseGame();
    SoundManager::getInstance()->playEffectSound(SOUND_CLICK);
    SettingsDialog* settings = SettingsDialog::create();
    if (!settings) return;
    settings->setOnRestartListner([this] { onSettingsRestart(); });
    settings->setOnQuitListener([this] { onSettingsQuit(); });
    showPopup(settings);
    // Its back button resumes play; the back key closes it too and must not leave play frozen.
    settings->addCloseListener([this](int reason) {
        // Closes with another reason are left alone: restart and quit go on to their own steps and
        // need the level to stay paused.
        if (reason == Popup::REASON_BACK_KEY) resumeGame();
    });
}

void GamePlayLayer::resumeOnBackKey(Popup* popup) {
    // Shown over a paused level: closed by the back key, neither of its choices runs, so play
    // goes on as with its return button.
    popup->setCloseListener([this](int reason) {
        if (reason == Popup::REASON_BACK_KEY) resumeGame();
    });
}

void GamePlayLayer::onSettingsRestart() {
    level->Level_end();
    // A challenge level cannot be restarted by itself, so the question is whether to give up the
    // whole run. onSettingsQuit sends challenge levels here for the same question.
    if (level->isChallenge) {
        QuitChallengeDialog* ask = QuitChallengeDialog::create();
        if (!ask) return;
        ask->setOnReturnHandler([this] { resumeGame(); });
        ask->setOnQuitHandler([this] { quitChallenge(); });
        showPopup(ask);
        resumeOnBackKey(ask);
        return;
    }
    if (!streakAtStake()) {
        restartGame();
        return;
    }
    StreakEndDialog* warning = StreakEndDialog::create();
    if (!warning) return;
    warning->setOnReturnHandler([this] { resumeGame(); });
    // Restarting goes ahead without changing the streak in this handler; onSettingsQuit, by
    // contrast, does so itself.
    warning->setOnQuitHandler([this] { restartGame(); });
    showPopup(warning);
    resumeOnBackKey(warning);
}

void GamePlayLayer::onSettingsQuit() {
    if (level->isChallenge) {
        onSettingsRestart();
        return;
    }
    level->Level_end();
    if (!streakAtStake()) {
        // Leaving from the settings does not pass through endGame, so the streak is lowered here,
        // as recordLoss would do.
        GameData::getInstance()->decCurWinStreak();
        leaveToMap();
        return;
    }
    StreakEndDialog* warning = StreakEndDialog::create();
    if (!warning) return;
    warning->setOnReturnHandler([this] { resumeGame(); });
    warning->setOnQuitHandler([this] {
        // Reached with a streak of exactly 1, as streakAtStake requires, and after the player has
        // accepted losing it.
        GameData::getInstance()->clearCurWinStreak();
        leaveToMap();
    });
    showPopup(warning);
    resumeOnBackKey(warning);
}

void GamePlayLayer::leaveToMap() {
    onDestroy();
    overlay.reset(true, 1, true);
    // False, because a level left midway has no result for the map to show.
    overlay.close([] { backToMap(false); });
}

// --- hero pig -------------------------------------------------------------------------------------

void GamePlayLayer::showHeroPig() {
    // Walks the pig in, 200 units to the right over one second. Its button appears on arrival,
    // when the looping stand animation begins.
    if (!heroPig || !heroPigNode) return;
    heroPigNode->setVisible(true);
    heroPig->setToSetupPose();
    heroPig->setAnimation(0, "show2", true);
    heroPigNode->runAction(eng::Sequence::create(eng::MoveBy::create(1.0f, eng::Vec2(200.0f, 0.0f)),
                                                 eng::CallFunc::create([this] {
                                                     // The pig may have been sent away and removed during
                                                     // the walk; its button must then stay hidden.
                                                     if (!heroPig) return;
                                                     heroPig->setToSetupPose();
                                                     heroPig->setAnimation(0, "stand", true);
                                                     if (heroPigButton) heroPigButton->setVisible(true);
                                                 })));
}

void GamePlayLayer::onHeroPigPressed() {
    GameData* data = GameData::getInstance();
    // Exactly 8 jewels is enough and leaves 0. With 7 the player gets the notice and the jewel
    // shop, and nothing is charged.
    if (data->getJewel() < HERO_PIG_PRICE) {
        showNotice(DialogKit::format("%d jewels needed for 5 more moves", HERO_PIG_PRICE));
        showPopup(JewelShopDialog::create());
        return;
    }
    data->plusJewel(-HERO_PIG_PRICE);
    HideHeroPig_Buy();
    level->incRemainMove(HERO_PIG_MOVES);
}

// Plays a leaving animation once, then hides the holder and button and removes the skeleton for
// good. Afterwards heroPig is null, which turns later calls to show or hide the pig into no-ops.
void GamePlayLayer::hideHeroPig(const std::string& animation, bool move) {
    if (!heroPig) return;
    heroPig->setToSetupPose();
    heroPig->setAnimation(0, animation, false);
    if (move && heroPigNode) heroPigNode->runAction(eng::MoveBy::create(0.2f, eng::Vec2(50.0f, 0.0f)));
    eng::SkeletonAnimation* pig = heroPig;
    pig->setCompleteListener([this, pig](int, const std::string&) {
        pig->setCompleteListener(nullptr);
        postToMainThread([this, pig] {
            // Posted work runs later, and heroPig may have been cleared by then. Comparing it with
            // the pig this call started on keeps the removal from being done twice.
            if (heroPig != pig) return;
            if (heroPigNode) heroPigNode->setVisible(false);
            if (heroPigButton) heroPigButton->setVisible(false);
            heroPig->removeFromParent();
            heroPig = nullptr;
        });
    });
}

// After a purchase the pig also moves 50 units to the right in 0.2 s while its animation plays; on
// failure it stays where it is.
void GamePlayLayer::HideHeroPig_Buy() { hideHeroPig("xiaoshi", true); }

void GamePlayLayer::HideHeroPig_Fail() { hideHeroPig("shibai", false); }
