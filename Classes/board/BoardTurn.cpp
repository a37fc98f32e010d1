// Placeholder definitions, so the game links while this area is being written. The owner of
// this file replaces each one with the real definition (and removes this comment).
#include "board/Board.h"

void Board::update(float) {}
void Board::onBeforeNewTurn() {}
bool Board::checkGameEnd() { return false; }
void Board::resetForNewTurn() {}
void Board::updateBubbleColors() {}
