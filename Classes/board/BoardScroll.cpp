// Placeholder definitions, so the game links while this area is being written. The owner of
// this file replaces each one with the real definition (and removes this comment).
#include "board/Board.h"

void Board::createPhysicsWalls() {}
void Board::doInitialScrolling(std::function<void()>) {}
void Board::doScrolling() {}
void Board::removeHitWallBubbles(bool) {}
