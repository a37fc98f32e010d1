/*
 * Turns the events of a turn into what the player sees and hears: fever tint and music, the score
 * bar with its stars, flying score numbers, the combo banner and one-shot effects. It is not
 * purely visual, because the points of a pop reach the level through the score label call, after
 * that call's delay. One-shot effects are put in effectLayer, play once, and are taken out by work
 * posted to the scheduler; their follow-up callback runs after that removal. Score labels are
 * borrowed from spawnManager and must be handed back, and a reserve step fills that pool along
 * with the engine's action, update and listener storage before busy turns need them.
 */
#include <string>
#include "board/Board.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBack.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/LabelEffectLayer.h"
#include "level/Level.h"

namespace {
constexpr int SOUND_CLOSE_POT = 21;
constexpr int SOUND_OPEN_POT = 22;
constexpr int SOUND_FEVER = 27;
constexpr int SOUND_SUPER_FEVER = 28;
// Indexed by star mark, 0 to 2, in step with starMarks and starScores.
constexpr int SOUND_STARS[3] = {42, 43, 44};
constexpr uint8_t FEVER_OPACITY = 120;
constexpr uint8_t SUPER_FEVER_OPACITY = 170;
constexpr float SCORE_RISE = 130.0f;
constexpr float SCORE_SECONDS = 1.0f;
constexpr float COMBO_SLIDE_SECONDS = 0.4f;
constexpr int ATTACHED_Z_ORDER = 8;
// A turn on a full board (the flight, every ripple, a large pop's deaths, labels and effects)
// has about 20 KiB of actions alive at its busiest; reserved with room to spare.
constexpr std::size_t TURN_ACTION_MEMORY = 128 * 1024;
// Nodes running actions at once in a large pop: the dying bubbles, their effects and labels.
constexpr std::size_t TURN_ACTION_TARGETS = 256;
// Score labels alive at once in a large pop: each burst and each fruit in a pot shows one
// for a second.
constexpr int RESERVED_SCORE_LABELS = 40;
// A touch ranks the scene's listeners by the order its nodes are drawn: a full board with its
// effects and the level's bars is some hundreds of nodes.
constexpr std::size_t TOUCH_LISTENERS = 128;
constexpr std::size_t TOUCH_SCENE_NODES = 2048;

// Puts the work off through the scheduler, so that a node is not removed from inside the callback
// that its own timeline or skeleton is still running.
void postToMainThread(std::function<void()> work) {
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}
}  // namespace

// --- fever ----------------------------------------------------------------------------------------

void GamePlayLayer::setFever(FeverMode mode) {
    feverMode = mode;
    // Weasel levels have their own fever tracks three numbers further on: fever plays 3 or 6,
    // super fever 4 or 7.
    int weasel = isWeaselLevel() ? 3 : 0;
    switch (mode) {
        case FeverMode::SuperFever:
            showLabelEffect("superfever");
            if (feverLayer) feverLayer->setOpacity(SUPER_FEVER_OPACITY);
            // The first star is left as it is: it stays lit when super fever follows fever, and a
            // direct jump to super fever shows just the second.
            if (feverStars[1]) feverStars[1]->setVisible(true);
            cannon.setFever(mode);
            pots.setFever(mode);
            SoundManager::getInstance()->playSound(SOUND_CLOSE_POT);
            SoundManager::getInstance()->playSound(SOUND_SUPER_FEVER);
            SoundManager::getInstance()->playMusic(4 + weasel, true);
            break;
        case FeverMode::Fever:
            showLabelEffect("fever");
            if (feverLayer) feverLayer->setOpacity(FEVER_OPACITY);
            if (feverStars[0]) feverStars[0]->setVisible(true);
            cannon.setFever(mode);
            pots.setFever(mode);
            SoundManager::getInstance()->playSound(SOUND_CLOSE_POT);
            SoundManager::getInstance()->playSound(SOUND_FEVER);
            SoundManager::getInstance()->playMusic(3 + weasel, true);
            break;
        case FeverMode::None:
            if (feverLayer) feverLayer->setOpacity(0);
            if (feverStars[0]) feverStars[0]->setVisible(false);
            if (feverStars[1]) feverStars[1]->setVisible(false);
            cannon.setFever(mode);
            // The pots still hold the mode from before this call, so they tell whether a fever is
            // really ending. Without this return, setting None twice would play the opening sound
            // and restart the normal music for nothing. The check has to stay ahead of
            // pots.setFever.
            if (pots.getFeverMode() == FeverMode::None) return;
            pots.setFever(mode);
            SoundManager::getInstance()->playSound(SOUND_OPEN_POT);
            SoundManager::getInstance()->playMusic(normalMusic(), true);
            break;
    }
}

// --- score bar ------------------------------------------------------------------------------------

void GamePlayLayer::updateScore(int score) {
    if (lblScore) lblScore->setString(std::to_string(score));
    const float* p = starMarkPercents;
    const int32_t* t = starScores;
    // starsShown counts the marks already lit, and a mark lights just when it is the next one due.
    // With starsShown at 1, light(0) does nothing and light(1) shows the second mark, plays its
    // sound and makes the count 2. A score that leaps from below the first threshold to above the
    // third lights all three, in order, within one call.
    auto light = [this](int mark) {
        if (starsShown != mark) return;
        if (starMarks[mark]) starMarks[mark]->setVisible(true);
        SoundManager::getInstance()->playEffectSound(SOUND_STARS[mark]);
        starsShown = mark + 1;
    };
    float percent = 0.0f;
    // Each segment grows with the score over its own threshold, so the bar jumps forward at
    // every threshold passed. A threshold of 0 or less counts as passed at any score above it.
    if (score > t[0]) {
        // The comparison is strict: a score equal to the threshold fills the first segment but
        // does not light the star until one more point comes in.
        light(0);
        int base = static_cast<int>(p[0]);
        if (score > t[1]) {
            light(1);
            base = static_cast<int>(p[1] + static_cast<float>(base));
            if (score > t[2]) {
                light(2);
                percent = p[2] + static_cast<float>(base);
            } else {
                percent = p[2] * static_cast<float>(score) / static_cast<float>(t[2]) + static_cast<float>(base);
            }
        } else {
            // Suppose the percents are 50, 25, 25 and the thresholds 1000, 2000, 3000. A score of
            // 1000 gives 50; 1500 gives 50 + 25 * 1500 / 2000 = 68.75; 2400 gives 75 + 25 * 2400 /
            // 3000 = 95; above 3000 it stays at 100.
            percent = p[1] * static_cast<float>(score) / static_cast<float>(t[1]) + static_cast<float>(base);
        }
    } else if (t[0] > 0) {
        // The check on t[0] avoids a division by zero: with a threshold of 0 and a score of 0 the
        // bar stays empty.
        percent = p[0] * static_cast<float>(score) / static_cast<float>(t[0]);
    }
    // Cut down to a whole percent, so 68.75 is shown as 68.
    if (progScore) progScore->setPercent(static_cast<float>(static_cast<int>(percent)));
}

// Makes the allocations of a large pop ahead of time, so that storage does not have to grow in the
// middle of a turn. The sizes are room to start with, taken from the constants at the top.
void GamePlayLayer::reserveTurnFeedback() {
    eng::Action::reserveMemory(TURN_ACTION_MEMORY);
    if (eng::Director* director = eng::Director::getInstance()) {
        director->getActionManager()->reserveTargets(TURN_ACTION_TARGETS);
        // Every effect and skeleton of a pop schedules its update.
        director->getScheduler()->reserveUpdates(TURN_ACTION_TARGETS);
        director->getEventDispatcher()->reserve(TOUCH_LISTENERS, TOUCH_SCENE_NODES);
    }
    SoundManager::getInstance()->preloadEffects();
    // Taken from the pool (made when it runs short) and all given back: the pool then holds
    // at least that many.
    eng::RefPtr<eng::Label> labels[RESERVED_SCORE_LABELS];
    // All the labels are held at once before the first goes back. Returning each one straight away
    // could hand out the same label again and again and leave the pool no fuller.
    for (eng::RefPtr<eng::Label>& label : labels) label = spawnManager->spawnScoreLabel(0, BubbleColor::None);
    for (eng::RefPtr<eng::Label>& label : labels) {
        // A label can be null when none could be made, for example without the score font.
        if (label) spawnManager->returnScoreLabel(label.get());
    }
}

// Awards the points as well as showing them, so a caller must not add them again. Scores below 1
// are dropped. With a delay, level->addScore waits too, and the level's score lags behind the pop
// until then.
void GamePlayLayer::showScoreLabel(const eng::Vec2& position, int score, BubbleColor color, float delay) {
    if (score < 1) return;
    // Taken now rather than when it is shown; the counted reference, copied into the step below,
    // keeps it alive through the delay.
    eng::RefPtr<eng::Label> label(spawnManager->spawnScoreLabel(score, color));
    auto show = [this, label, score, position] {
        level->addScore(score);
        // Without the score font the points still count; only the flying number is missing.
        if (!label) return;
        label->setPosition(position);
        scoreLayer->addChild(label.get());
        // A plain pointer for the closing step: that step belongs to an action running on the
        // label, and a counted reference in it would make the label hold itself.
        eng::Label* shown = label.get();
        label->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveBy::create(SCORE_SECONDS, eng::Vec2(0.0f, SCORE_RISE)),
                               eng::FadeOut::create(SCORE_SECONDS)),
            eng::CallFunc::create([this, shown] {
                // Removed without cleanup, since the sequence running this very step belongs to
                // the label. It must be off the layer before it goes back to the pool, where the
                // next taker will give it a new parent.
                shown->removeFromParentAndCleanup(false);
                spawnManager->returnScoreLabel(shown);
            })));
    };
    if (delay <= 0.0f) {
        show();
        return;
    }
    // The wait runs on scoreLayer because the label is not in the scene yet. Stopping that layer's
    // actions early would lose the points along with the number.
    scoreLayer->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(show)));
}

void GamePlayLayer::showCombo(int count) {
    if (!imgCombo) return;
    if (comboNumber) comboNumber->setString(std::to_string(count));
    float w = imgCombo->getContentSize().width;
    // A new combo restarts from the banner's home, wherever the last slide had taken it.
    imgCombo->stopAllActions();
    imgCombo->setPosition(comboHome);
    // Show comes first because the previous run may have ended in Hide. The banner slides out by
    // its own width and back by the same amount, 0.4 s each way, so it finishes at home.
    imgCombo->runAction(eng::Sequence::create(
        eng::Show::create(), eng::EaseBackInOut::create(eng::MoveBy::create(COMBO_SLIDE_SECONDS, eng::Vec2(w, 0.0f))),
        eng::EaseBackInOut::create(eng::MoveBy::create(COMBO_SLIDE_SECONDS, eng::Vec2(-w, 0.0f))),
        eng::Hide::create()));
}

void GamePlayLayer::showLabelEffect(const std::string& name) {
    if (labelEffectLayer) labelEffectLayer->playSpineWithString(name);
}

void GamePlayLayer::doWorriedSpine() {
    tiko.doWorried();
    if (isWeaselLevel()) fox.doHappy();
}

// --- effects --------------------------------------------------------------------------------------

void GamePlayLayer::addEffect(const eng::Vec2& position, const std::string& file, Callback then, float delay,
                              float rotation, bool useBoardScale) {
    eng::Node* node = eng::LayoutLoader::createNode(file);
    // A missing layout still runs the callback, at once, so whatever the caller chained to the
    // effect goes ahead.
    if (!node) {
        if (then) then();
        return;
    }
    node->setRotation(rotation);
    eng::Timeline* timeline = eng::LayoutLoader::createTimeline(file);
    if (timeline) {
        node->runAction(timeline);
        timeline->setLastFrameCallFunc([node, timeline, then] {
            timeline->clearLastFrameCallFunc();
            eng::RefPtr<eng::Node> held(node);
            // The held reference keeps the node alive until the posted work runs. The callback
            // comes after the removal, so it finds the effect already gone.
            postToMainThread([held, then] {
                held->removeFromParent();
                if (then) then();
            });
        });
        timeline->gotoFrameAndPlay(0, false);
    }
    // No action is passed, as the timeline is already running on the node. With useBoardScale the
    // effect follows the size of the board's bubbles.
    addEffect(node, position, useBoardScale ? board->bubbleScale : 1.0f, nullptr, delay);
}

void GamePlayLayer::addEffect(eng::Node* node, const eng::Vec2& position, eng::Action* action, float delay,
                              bool useBoardScale) {
    addEffect(node, position, useBoardScale ? board->bubbleScale : 1.0f, action, delay);
}

void GamePlayLayer::addEffect(eng::Node* node, const eng::Vec2& position, float scale, eng::Action* action,
                              float delay) {
    if (!node) return;
    // Node and action have no parent or target to keep them while the delay runs, so both are held
    // here and in the copy of the step below.
    eng::RefPtr<eng::Node> held(node);
    eng::RefPtr<eng::Action> heldAction(action);
    auto place = [this, held, heldAction, position, scale] {
        held->setPosition(position);
        held->setScale(scale);
        effectLayer->addChild(held.get());
        if (heldAction) held->runAction(heldAction.get());
    };
    if (delay <= 0.0f) {
        place();
        return;
    }
    // effectLayer does the waiting, since the node itself joins the scene when the delay is over.
    effectLayer->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(place)));
}

// Plays a skeleton once at the board's scale and removes it when an animation completes. A null
// skeleton still runs the callback, as a missing layout does in addEffect.
void GamePlayLayer::addSpineEffect(const eng::Vec2& position, eng::SkeletonAnimation* animation, Callback then,
                                   float, float rotation, bool) {
    if (!animation) {
        if (then) then();
        return;
    }
    animation->setScale(board->bubbleScale);
    animation->setPosition(position);
    animation->setRotation(rotation);
    effectLayer->addChild(animation);
    if (!then) {
        // Most deaths want no callback: captures this small stay inside the listeners, so a
        // burst of them makes no heap allocation here.
        animation->setCompleteListener([animation](int, const std::string&) {
            animation->setCompleteListener(nullptr);
            eng::RefPtr<eng::SkeletonAnimation> held(animation);
            postToMainThread([held] { held->removeFromParent(); });
        });
        return;
    }
    animation->setCompleteListener([animation, then](int, const std::string&) {
        animation->setCompleteListener(nullptr);
        eng::RefPtr<eng::SkeletonAnimation> held(animation);
        postToMainThread([held, then] {
            held->removeFromParent();
            then();
        });
    });
}

void GamePlayLayer::addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, float rotation) {
    addSpineEffect(position, animation, nullptr, 0.0f, rotation, true);
}

// Sets no complete listener, unlike the overload with a callback: the skeleton stays in
// effectLayer until the given action or the caller removes it.
void GamePlayLayer::addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, eng::Action* action,
                                   float rotation) {
    if (!animation) return;
    animation->setScale(board->bubbleScale);
    animation->setPosition(position);
    animation->setRotation(rotation);
    effectLayer->addChild(animation);
    if (action) animation->runAction(action);
}

// Position, scale and rotation are left as the caller set them.
void GamePlayLayer::addSpineEffect(eng::Node* node, Callback, float) {
    if (node) effectLayer->addChild(node);
}

// Goes on the layer itself at order 8, just under the notice label's 9, instead of into
// effectLayer. It too stays until its action or the caller removes it.
void GamePlayLayer::attachSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position,
                                      eng::Action* action, float rotation) {
    if (!animation) return;
    animation->setScale(board->bubbleScale);
    animation->setPosition(position);
    animation->setRotation(rotation);
    addChild(animation, ATTACHED_Z_ORDER);
    if (action) animation->runAction(action);
}
