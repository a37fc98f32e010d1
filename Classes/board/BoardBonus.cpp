// Placeholder definitions, so the game links while this area is being written. The owner of
// this file replaces each one with the real definition (and removes this comment).
#include "board/Board.h"

void Board::applyLevelItem(LevelItem, int) {}
void Board::applyLevelItem_Thunder() {}
void Board::shootBoosterMissile(eng::Node*, float) {}
void Board::shootFruit(BubbleFruit*, float) {}
void Board::updateBonusTime(float) {}
void Board::swapBubbles(BubbleSprite*, BubbleSprite*, bool) {}
void Board::swapBubble(BubbleSprite*, int, int, bool) {}
void Board::swapBubblesRandomly(List<BubbleSprite*>&) {}
