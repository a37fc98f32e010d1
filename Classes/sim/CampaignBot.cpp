/*
 * Turns the state of a running level into touches and button taps, and reports the play to an
 * optional trace. Campaign::inLevel() tries the tutorial, an armed rocket, a booster and then a
 * normal shot, going on when a step returns false. shoot() marks a turn as pending, and update()
 * or levelEnded() closes it with a trace line. levelStarted() and levelEnded() bracket a level, as
 * they attach and detach the board's callback.
 */
#include "sim/CampaignBot.h"
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "core/BoosterType.h"
#include "core/GameState.h"
#include "data/GameData.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "sim/GameDriver.h"
#include "sim/SimTrace.h"

bool CampaignBot::readyToShoot(const GamePlayLayer& layer) {
    // shoot() dereferences currentBubble without a check of its own, so this test has to come
    // first. A levelResult other than 0 means the level is already decided.
    return GameState::_state == GameState::WAITING && layer.cannonReady && layer.currentBubble &&
           !GameState::_isPaused && !layer.touchActive && !layer.friendThrowing && layer.levelResult == 0;
}

bool CampaignBot::shoot(GameDriver& driver, GamePlayLayer& layer) {
    Level* level = layer.level;
    BubbleSprite* next = layer.nextBubble;
    const float angle = _bot.chooseAngle(*layer.board, level->mode, layer.currentBubble->kind,
                                         next ? next->kind : BubbleKind());
    const eng::Vec2 release = ShotBot::aimPoint(layer.cannonPos, angle);
    const int movesBefore = level->remainMove;
    // Traced before firing, while the board and the loaded bubble are still those the aim was
    // chosen for. The release point is computed as in fireAt(), so the traced path belongs to the
    // same drag.
    if (_trace) {
        Board::ShotTrace shot;
        layer.board->traceShot(release, shot);
        _trace->board(*layer.board);
        _trace->shot(angle, static_cast<int>(layer.currentBubble->kind.value), shot);
    }
    fireAt(driver, layer, angle);
    // The layer that took the shot may already be gone (a win's scene change is deferred, so
    // it is not), but its level and state are what tell.
    const bool taken = level->remainMove != movesBefore || GameState::_state != GameState::WAITING;
    // A refused shot leaves the count alone, so Campaign::signature() does not take it for
    // progress.
    if (taken) {
        ++_shots;
        _turnPending = true;
    }
    return taken;
}

void CampaignBot::fireAt(GameDriver& driver, const GamePlayLayer& layer, float angle) {
    const eng::Vec2 release = ShotBot::aimPoint(layer.cannonPos, angle);
    // With a release point 100 units from the cannon, the press lands 60 units along the same
    // line. The driver steps after each touch event, so the game runs between press, move and
    // release.
    const eng::Vec2 press = layer.cannonPos + (release - layer.cannonPos) * PRESS_FRACTION;
    driver.touchDown(press);
    driver.step();
    driver.touchMove(release);
    driver.step();
    driver.touchUp(release);
    driver.step();
}

bool CampaignBot::fireArmedRocket(GameDriver& driver, GamePlayLayer& layer) {
    // The rocket bypasses shoot(): it changes neither _shots nor _turnPending and writes no shot
    // line to the trace.
    const bool rocketArmed = layer.preparedBooster == static_cast<int>(BoosterType::Missile) && layer.missileNode;
    if (!rocketArmed || !layer.cannonReady || GameState::_state != GameState::WAITING || GameState::_isPaused ||
        layer.touchActive) {
        return false;
    }
    // Straight up: the rocket's strike clears a column wherever it goes.
    fireAt(driver, layer, 0.0f);
    return true;
}

bool CampaignBot::followBoosterTutorial(GameDriver& driver, GamePlayLayer& layer) {
    if (layer.teachBooster < 0) return false;
    // Tried before the button, since a rocket that is already armed needs firing, not another
    // press.
    if (fireArmedRocket(driver, layer)) return true;
    if (!layer.canUseBooster(static_cast<BoosterType>(layer.teachBooster))) return false;
    return driver.tapButton("btn_booster" + std::to_string(layer.teachBooster + 1));
}

bool CampaignBot::goingBadly(const GamePlayLayer& layer) {
    const Level& level = *layer.level;
    // Multiplying avoids the rounding of integer division. With 30 moves and 14 targets, 10 moves
    // left and 6 targets done is bad (30 <= 30, 12 < 14), while 7 done is not (14 < 14 fails).
    return level.remainMove * 3 <= level.moveCount && level.doneTarget * 2 < level.targetCount;
}

bool CampaignBot::useBooster(GameDriver& driver, GamePlayLayer& layer, int jewels) {
    // The jewels a shop's smallest pack (one booster) takes; a shop sells only to a player
    // holding more than the price.
    static constexpr int ONE_BOOSTER_PRICE[BOOSTER_TYPE_COUNT] = {9, 6, 5};
    // _boosterAtShot starts at -1, which no shot count equals, so a booster is possible before the
    // first shot.
    if (_boosterAtShot == _shots || layer.teachBooster >= 0 || !goingBadly(layer)) return false;
    GameData* data = GameData::getInstance();
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) {
        const auto type = static_cast<BoosterType>(i);
        if (!data->getBoosterEnabled(type) || !layer.canUseBooster(type)) continue;
        const std::string button = "btn_booster" + std::to_string(i + 1);
        const bool inStock = data->getBoosterCount(type) > 0;
        // These limits match the shop steps in CampaignPlan (at least 10, 7 and 6 jewels) and must
        // change with them. With 7 jewels and no stock, the rocket is skipped and the rainbow
        // ball's shop is opened.
        if (!inStock && jewels <= ONE_BOOSTER_PRICE[i]) continue;
        if (driver.tapButton(inStock ? button : button + "/btn_plus")) {
            // Opening a shop does not use up the shot's booster, so one bought there can still be
            // pressed before the same shot.
            if (inStock) _boosterAtShot = _shots;
            return true;
        }
    }
    return false;
}

void CampaignBot::levelStarted(GamePlayLayer& layer) {
    _turnPending = false;
    if (!_trace) return;
    _trace->level(*layer.level);
    // The callback holds this bot's pointer, so the bot must outlive it; levelEnded() removes it.
    layer.board->onGroupRegistered = [this](const BubbleList& group) { _trace->group(group); };
}

void CampaignBot::update(GamePlayLayer& layer) {
    if (!_turnPending) return;
    // The turn stays open until the cannon is ready again or the level is decided; a finished
    // level may never become ready.
    if (!readyToShoot(layer) && GameState::_state != GameState::WON && layer.levelResult == 0) return;
    if (_trace) _trace->turn(*layer.level, GameState::_state);
    _turnPending = false;
}

void CampaignBot::levelEnded(GamePlayLayer& layer, unsigned frames) {
    // Closes a last turn that update() did not get to see, so its line comes before the end line.
    if (_turnPending && _trace) _trace->turn(*layer.level, GameState::_state);
    _turnPending = false;
    layer.board->onGroupRegistered = nullptr;
    if (!_trace) return;
    const bool won = layer.levelResult > 0;
    _trace->end(won ? "won" : "lost", layer.level->score, won ? layer.level->getStar() : 0, frames);
}
