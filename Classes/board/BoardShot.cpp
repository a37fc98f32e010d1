// Placeholder definitions, so the game links while this area is being written. The owner of
// this file replaces each one with the real definition (and removes this comment).
#include "board/Board.h"

void Board::shootBubble(BubbleSprite*, const eng::Vec2&) {}
bool Board::calcHintLinePos(const eng::Vec2&, float&, eng::Vec2&, bool&, eng::Vec2&) { return false; }
BubbleSprite* Board::getHitBubble(const List<BubbleSprite*>&, const List<eng::Vec2>&, Line&, List<eng::Vec2>&,
                                  eng::Vec2&, bool&) { return nullptr; }
BubbleSprite* Board::getHitBubble(const List<BubbleSprite*>&, const Line&, eng::Vec2&) { return nullptr; }
bool Board::getTargetPos(BubbleSprite*, const eng::Vec2&, int&, int&, eng::Vec2&) { return false; }
bool Board::isValidTargetPos(int, int) const { return false; }
void Board::recalcWallLines() {}
eng::Action* Board::makeBulletAction(const List<eng::Vec2>&, const eng::Vec2*, float*, float*,
                                     std::function<void()>) { return nullptr; }
void Board::getHitBubblesAndParams(const Line&, int, int, List<BubbleSprite*>&, List<HitParam>&) {}
void Board::makeHitActions(BubbleSprite*, BubbleSprite*, float, float, List<eng::Action*>&,
                           const List<BubbleSprite*>&, const List<HitParam>&) {}
