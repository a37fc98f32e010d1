// Placeholder definitions, so the game links while this area is being written. The owner of
// this file replaces each one with the real definition (and removes this comment).
#include "board/Board.h"

void Board::getNeighborBubblesRecursive(BubbleSprite*, BubbleList&, const BubbleFilter&, int) {}
void Board::getExplosionPossibilities() {}
void Board::checkIsolation() {}
bool Board::explodeBubbles() { return false; }
void Board::explodeBubbleList(BubbleList&) {}
void Board::explodeBubbleByFunction(BubbleSprite*, ExplosionReason, int, BubbleColor) {}
BubbleSprite* Board::convertBubble(BubbleSprite* bubble, BubbleKind) { return bubble; }
void Board::registerGroup(BubbleList*) {}
