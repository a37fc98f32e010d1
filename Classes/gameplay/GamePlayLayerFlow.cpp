// The goal banner, the tutorials and the end of a level. The dialogs of these moments
// (LevelTargetDlg, TeachDlg, OutofMovesDialog, LevelRetryDialog, LevelSuccessDialog and the
// shops) are not part of the level scene yet; each place that would show one says what it
// does instead, so that a level still plays from its start to its result.
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "core/BubbleColor.h"
#include "data/GameData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "level/LevelManager.h"

namespace {
// The goal banner closes itself this long after it is built, starting play as it goes.
constexpr float GOAL_BANNER_SECONDS = 1.3f;
constexpr int HERO_PIG_PRICE = 8;
constexpr int HERO_PIG_MOVES = 5;
constexpr int CONTINUE_MOVES = 5;

void postToMainThread(std::function<void()> work) {
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}
}  // namespace

void GamePlayLayer::showLevelTargetDlg() {
    // The banner's timing without its picture: start play, then the tutorial, after 1.3 s.
    scheduleOnce(
        [this](float) {
            startGame();
            showTeach();
        },
        GOAL_BANNER_SECONDS, "level_target");
}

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
        cannon.setBubbleColor(current);
    }
    // The tutorial dialogs and the win-streak hint come with the level dialogs.
}

// --- the end of a level ---------------------------------------------------------------------------

void GamePlayLayer::endGame() {
    pauseGame();
    onDestroy();
    if (level->isSuccess()) {
        recordWin();
        showLevelSuccessDlg();
    } else {
        recordLoss();
    }
}

void GamePlayLayer::recordWin() {
    GameData* data = GameData::getInstance();
    int stars = level->getStar();
    if (level->isChallenge) {
        data->onChallengeLevelPass(data->getChallengeLevelIndex());
    } else {
        data->onLevelPass(level->levelNumber, level->score, stars);
    }
    data->plusCoin(level->getReward(data->getLevelStar(level->levelNumber)));
    levelResult = 1;
    eng::log("GamePlayLayer: level %d won, score %d, %d stars", level->levelNumber, level->score, stars);
}

void GamePlayLayer::recordLoss() {
    GameData* data = GameData::getInstance();
    if (level->isChallenge) {
        data->resetChallenge();
    } else {
        data->decCurWinStreak();
    }
    levelResult = -1;
    eng::log("GamePlayLayer: level %d lost, score %d", level->levelNumber, level->score);
}

void GamePlayLayer::showLevelSuccessDlg() {
    // The success dialog is not built yet: the result stays on screen, play stays paused.
    GameData::getInstance()->setFirstWinToday(true);
}

void GamePlayLayer::onGameFailed() {
    tiko.doFail();
    HideHeroPig_Fail();
    GameState::_isPaused = true;
    // The out-of-moves offer is not built yet: the player takes its quit at once.
    outofMovesOnQuitCallFunc();
    level->Level_end();
}

void GamePlayLayer::outofMovesOnContinueCallFunc() {
    tiko.doIdle();
    level->incRemainMove(CONTINUE_MOVES);
    GameState::_isPaused = false;
}

void GamePlayLayer::outofMovesOnQuitCallFunc() { endGame(); }

void GamePlayLayer::restartGame() {
    if (GameData::getInstance()->getEnergy() < 1) {
        // The life shop is not built yet: without lives there is no restart.
        eng::log("GamePlayLayer: no lives left to restart level %d", level->levelNumber);
        return;
    }
    LevelManager::getInstance()->setCurrentLevel(level->levelNumber);
    onDestroy();
    if (eng::Scene* scene = createScene()) eng::Director::getInstance()->replaceScene(scene);
}

void GamePlayLayer::transitionMapScene() {
    eng::Director* director = eng::Director::getInstance();
    // The map pushed this scene; without a scene below there is nowhere to go back to yet.
    if (director->getSceneStackSize() > 1) director->popScene();
}

// --- hero pig -------------------------------------------------------------------------------------

void GamePlayLayer::showHeroPig() {
    if (!heroPig || !heroPigNode) return;
    heroPigNode->setVisible(true);
    heroPig->setToSetupPose();
    heroPig->setAnimation(0, "show2", true);
    heroPigNode->runAction(eng::Sequence::create(eng::MoveBy::create(1.0f, eng::Vec2(200.0f, 0.0f)),
                                                 eng::CallFunc::create([this] {
                                                     if (!heroPig) return;
                                                     heroPig->setToSetupPose();
                                                     heroPig->setAnimation(0, "stand", true);
                                                     if (heroPigButton) heroPigButton->setVisible(true);
                                                 })));
    auto* button = dynamic_cast<eng::ui::Button*>(heroPigButton);
    if (!button) return;
    button->addClickEventListener([this](eng::Ref*) {
        GameData* data = GameData::getInstance();
        if (data->getJewel() < HERO_PIG_PRICE) {
            eng::log("GamePlayLayer: %d jewels needed for the hero pig", HERO_PIG_PRICE);
            return;
        }
        data->plusJewel(-HERO_PIG_PRICE);
        HideHeroPig_Buy();
        level->incRemainMove(HERO_PIG_MOVES);
    });
}

void GamePlayLayer::hideHeroPig(const std::string& animation, bool move) {
    if (!heroPig) return;
    heroPig->setToSetupPose();
    heroPig->setAnimation(0, animation, false);
    if (move && heroPigNode) heroPigNode->runAction(eng::MoveBy::create(0.2f, eng::Vec2(50.0f, 0.0f)));
    eng::SkeletonAnimation* pig = heroPig;
    pig->setCompleteListener([this, pig](int, const std::string&) {
        pig->setCompleteListener(nullptr);
        postToMainThread([this, pig] {
            if (heroPig != pig) return;
            if (heroPigNode) heroPigNode->setVisible(false);
            if (heroPigButton) heroPigButton->setVisible(false);
            heroPig->removeFromParent();
            heroPig = nullptr;
        });
    });
}

void GamePlayLayer::HideHeroPig_Buy() { hideHeroPig("xiaoshi", true); }

void GamePlayLayer::HideHeroPig_Fail() { hideHeroPig("shibai", false); }
