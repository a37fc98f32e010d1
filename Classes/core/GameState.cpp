/*
 * Defines the single shared run state, starting with the same values reset() restores.
 */
#include "core/GameState.h"

int32_t GameState::_state = 0;
bool GameState::_isEnded = false;
bool GameState::_isPaused = false;
bool GameState::_isBonusTime = false;

void GameState::reset() {
    _state = 0;
    _isEnded = false;
    _isPaused = false;
    _isBonusTime = false;
}
