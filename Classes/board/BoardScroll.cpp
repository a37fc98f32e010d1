// Physics walls, the scroll that keeps the lowest line above the cannon, and the pendulum
// swing of chomper levels with its culls.
#include <cmath>
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleSprite.h"
#include "cache/Particle.h"
#include "core/PhysicsTag.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"

namespace {

// A single bit that is absent from WALL_COLLISION (8 & 6 = 0), so walls do not collide with one
// another.
constexpr int WALL_CATEGORY = 8;
// Dropped bubbles (2) and fruits (4) bounce off the walls.
constexpr int WALL_COLLISION = 6;
constexpr float WALL_THICKNESS = 35.0f;
// The side walls reach far above and below the screen, whatever the window height.
constexpr float WALL_HEIGHT_FACTOR = 200.0f;
constexpr float TOP_WALL_THICKNESS = 10.0f;
constexpr float MARKER_Y = 1200.0f;

// Units above the cannon the lowest line is scrolled to.
constexpr float SCROLL_MARGIN = 380.0f;
// In swing mode this is the distance below which the lowest line is culled, not a height to scroll
// to.
constexpr float SWING_SCROLL_MARGIN = 300.0f;
// Smaller moves are skipped, so a rounding remainder neither starts an action nor culls a line.
constexpr float MIN_SCROLL = 0.1f;
constexpr float INITIAL_SCROLL_SPEED = 800.0f;  // units per second
constexpr float TURN_SCROLL_SPEED = 250.0f;     // units per second

constexpr float SWING_ANGLE = 8.0f;        // degrees each way
// Four quarters make one full swing, 6 seconds.
constexpr float SWING_HALF_TIME = 1.5f;    // seconds per quarter swing
// Shared by the growth in cullBubble and the turn hold in cullLowestLine, which have to last
// equally long.
constexpr float CULL_TIME = 0.14f;
constexpr float CULL_SCALE = 1.8f;

const char* explosionParticle(BubbleColor color) {
    switch (color) {
        case BubbleColor::Red: return "new/particles/bubble_explode_red.plist";
        case BubbleColor::Green: return "new/particles/bubble_explode_green.plist";
        case BubbleColor::Yellow: return "new/particles/bubble_explode_yellow.plist";
        case BubbleColor::Blue: return "new/particles/bubble_explode_blue.plist";
        case BubbleColor::Purple: return "new/particles/bubble_explode_purple.plist";
        default: return "";
    }
}

}  // namespace

// Needs gameLayer to be set already; without a physics parent scrollMarkerNode is not created here
// either, which is why the scrolls test it before use.
void Board::createPhysicsWalls() {
    eng::Node* parent = gameLayer ? gameLayer->getPhysicsParent() : nullptr;
    if (!parent) {
        eng::log("Board: no physics parent, the walls are not made");
        return;
    }
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const eng::Size sideSize(WALL_THICKNESS, window.height * WALL_HEIGHT_FACTOR);
    // The offset shifts the box from its node: the left box is centred on x = -25 and spans -42.5
    // to -7.5, the right one 702.5 to 737.5. The top box is centred on y = 1205, so its lower face
    // lies exactly at MARKER_Y.
    addWall(parent, "left wall", eng::Vec2(-15.0f, 0.0f), sideSize, eng::Vec2(-10.0f, 0.0f));
    addWall(parent, "right wall", eng::Vec2(710.0f, 0.0f), sideSize, eng::Vec2(10.0f, 0.0f));
    addWall(parent, "top wall", eng::Vec2(ROOT_X, MARKER_Y), eng::Size(window.width, TOP_WALL_THICKNESS),
            eng::Vec2(0.0f, 5.0f));
    scrollMarkerNode = eng::Node::create();
    scrollMarkerNode->setPosition(ROOT_X, MARKER_Y);
    parent->addChild(scrollMarkerNode);
}

void Board::addWall(eng::Node* parent, const char* name, const eng::Vec2& position, const eng::Size& size,
                    const eng::Vec2& offset) {
    eng::Node* wall = eng::Node::create();
    wall->setName(name);
    wall->setPosition(position);
    eng::PhysicsBody* body = eng::PhysicsBody::createBox(size, eng::PhysicsMaterial(), offset);
    // A static body keeps its place when bubbles and fruits bounce off it.
    body->setDynamic(false);
    body->setTag(static_cast<int>(PhysicsTag::Wall));
    body->setCategoryBitmask(WALL_CATEGORY);
    body->setCollisionBitmask(WALL_COLLISION);
    body->setContactTestBitmask(0);
    wall->setPhysicsBody(body);
    parent->addChild(wall);
}

// How far the board must move up to bring the lowest line to its margin above the cannon; negative
// means it may come down. Both heights are in the board's own space, so the current scroll is
// already counted. With the cannon at 200, a margin of 380 and the line at 500, the result is 80.
// It relies on lastCol being up to date.
float Board::getScrollDelta() const {
    const float lastY = TOP_HEIGHT - (radius + lineHeight * static_cast<float>(lastCol));
    const float cannonY = convertToNodeSpace(cannonPos).y;
    return cannonY + (isSwingMode ? SWING_SCROLL_MARGIN : SCROLL_MARGIN) - lastY;
}

// Runs the completion at once when there is nothing to animate, otherwise after the move, with
// isScrolling already cleared. The per-frame update is scheduled straight away in each case and
// does not wait for the scroll to end.
void Board::doInitialScrolling(std::function<void()> completion) {
    if (isSwingMode) {
        startSwing();
        if (completion) completion();
    } else {
        const float delta = getScrollDelta();
        if (delta <= 0.0f) {
            // Nothing to scroll: the bottom bar (and with it the cannon) is shown at once
            // instead of never.
            if (gameLayer) gameLayer->showBottomBar();
            if (completion) completion();
        } else {
            isScrolling = true;
            const float duration = delta / INITIAL_SCROLL_SPEED;
            // The marker is not carried by the board, so it gets the same move over the same time
            // to stay level with it.
            if (scrollMarkerNode) scrollMarkerNode->runAction(eng::MoveBy::create(duration, eng::Vec2(0.0f, delta)));
            runAction(eng::Sequence::create(eng::MoveBy::create(duration, eng::Vec2(0.0f, delta)),
                                            eng::CallFunc::create([this, completion]() {
                                                if (gameLayer) gameLayer->showBottomBar();
                                                isScrolling = false;
                                                if (completion) completion();
                                            })));
        }
    }
    scheduleUpdate();
}

// One cycle turns by -8, +8, +8 and -8 degrees, which adds up to zero, so the endless repeat does
// not drift. The easing slows the field towards each extreme and speeds it up on the way back. The
// culls run at the extremes, where bubbles reach farthest to the side.
void Board::startSwing() {
    auto quarter = [](float degrees) { return eng::RotateBy::create(SWING_HALF_TIME, degrees); };
    rootNode->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::EaseSineOut::create(quarter(-SWING_ANGLE)),
        eng::CallFunc::create([this]() { removeHitWallBubbles(false); }),
        eng::EaseSineIn::create(quarter(SWING_ANGLE)),
        eng::EaseSineOut::create(quarter(SWING_ANGLE)),
        eng::CallFunc::create([this]() { removeHitWallBubbles(true); }),
        eng::EaseSineIn::create(quarter(-SWING_ANGLE)))));
}

void Board::doScrolling() {
    // Bubbles may have come or gone since the last scroll, and getScrollDelta reads lastCol.
    recalcLastCol();
    float delta = getScrollDelta();
    // The board's own y is how far it has been scrolled up. At height 100 a delta of -150 is cut
    // to -100; at height 0 a downward delta becomes zero and the next test returns.
    const float height = getPositionY();
    // Never below the starting height.
    if (delta < 0.0f && delta <= -height) delta = -height;
    if (std::fabs(delta) < MIN_SCROLL) return;
    if (isSwingMode) {
        // The swinging field never moves; a line come too close to the cannon is culled.
        if (delta > 0.0f) cullLowestLine();
        return;
    }
    // Cleared by the board's own sequence below, not by the marker's action.
    isScrolling = true;
    const float duration = std::fabs(delta) / TURN_SCROLL_SPEED;
    if (scrollMarkerNode) {
        scrollMarkerNode->runAction(eng::EaseBounceOut::create(eng::MoveBy::create(duration, eng::Vec2(0.0f, delta))));
    }
    runAction(eng::Sequence::create(eng::EaseBounceOut::create(eng::MoveBy::create(duration, eng::Vec2(0.0f, delta))),
                                    eng::CallFunc::create([this]() { isScrolling = false; })));
}

void Board::cullLowestLine() {
    List<BubbleSprite*> line;
    getBubblesAtCol(lastCol, line);
    // Leaves before a hold is taken, so no hold is left waiting for a release.
    if (line.empty()) return;
    // The batch holds the turn for as long as its culls run.
    const TurnHolds::Token hold = holdTurn();
    for (BubbleSprite* bubble : line) cullBubble(bubble);
    releaseTurnAfter(hold, eng::DelayTime::create(CULL_TIME));
}

// Tests bubble centres in world space, because the swing turns the root and cell coordinates do
// not show it. White spiders are exempt. cullBubble only starts an action, so the cells do not
// change during this loop.
void Board::removeHitWallBubbles(bool leftSide) {
    List<BubbleSprite*> bubbles;
    List<eng::Vec2> positions;
    getAllBubbles(bubbles);
    getBubbleWorldPositions(bubbles, positions);
    const float topY = convertToWorldSpace(rootNode->getPosition()).y;
    for (int i = 0; i < bubbles.count; ++i) {
        BubbleSprite* bubble = bubbles[i];
        if (bubble->getType() == BubbleType::SpiderWhite) continue;
        const eng::Vec2& position = positions[i];
        const bool hitSide = leftSide ? position.x < leftLimitX : position.x > rightLimitX;
        // The height test applies whichever side is being checked: a bubble swung up to less than
        // one radius below the root's height goes too.
        if (hitSide || position.y > topY - radius) cullBubble(bubble);
    }
}

// The bubble stays in its cell while it grows, and is removed only when the growth ends. Until
// then other code can still burst or drop it, hence the check in the callback.
void Board::cullBubble(BubbleSprite* bubble) {
    bubble->runAction(eng::Sequence::create(
        eng::ScaleTo::create(CULL_TIME, bubbleScale * CULL_SCALE), eng::CallFunc::create([this, bubble]() {
            // A bubble that left its cell meanwhile (burst, fell) is not removed twice.
            if (!bubble->returned && getBubble(bubble->cell.x, bubble->cell.y) == bubble) {
                // Position and colour are read before removeBubble, while the bubble still hangs
                // under its parent.
                const eng::Vec2 position = bubble->getParent()->convertToWorldSpace(bubble->getPosition());
                eng::ParticleSystem* particles = Particle::create(explosionParticle(bubble->getColor()));
                if (particles && gameLayer) gameLayer->addEffect(particles, position, nullptr, 0.0f, true);
                removeBubble(bubble, false);
            }
        })));
}
