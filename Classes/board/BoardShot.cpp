// Shot path, landing cell, flight and ripple, aiming preview.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleBoss.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleSprite.h"
#include "cache/SoundManager.h"
#include "core/Math.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "ui/ScaledLayer.h"

namespace {
constexpr float FLIGHT_SPEED = 2400.0f;  // units per second along each path segment
constexpr float SETTLE_SPEED = 200.0f;   // units per second from the flight's end to the cell
constexpr float RECOIL_OUT = 0.0408f;
constexpr float RECOIL_BACK = 0.0306f;
constexpr float RECOIL_RESCALE = 0.0204f;
constexpr float TAIL_REMOVE_DELAY = 0.1f;
constexpr float RIPPLE_PUSH = 0.8f;  // ripple phases, as fractions of the settle time
constexpr float RIPPLE_RETURN = 0.6f;
constexpr float RIPPLE_WOBBLE1 = 0.3f;
constexpr float RIPPLE_WOBBLE2 = 0.2f;
// A neighbour straight ahead of the flight is pushed 2 x 0.18 = 0.36 of the centre distance.
constexpr float RIPPLE_STRENGTH = 0.18f;
constexpr float AIM_LIMIT = 80.0f;
// Widening (units) of each bubble's range of directions in a shot field's fan.
constexpr double FAN_SLACK = 1.0;
// A segment whose rise is below 1/FLAT_SLOPE of its run is taken as level when its buckets
// are chosen: its whole width is searched in each row it crosses.
constexpr double FLAT_SLOPE = 1.0e6;
// Wall parameters at or below this are the wall the segment starts on.
constexpr float WALL_EPSILON = 0.001f;
// An aim within +-80 degrees needs about 20 bounces at most (even bouncing off the top in
// weasel levels); a near-horizontal aim would bounce between the side walls for ever and
// overflow the stack, so past this many bounces the shot counts as leaving the field.
constexpr int MAX_BOUNCES = 256;

enum Wall { LEFT_WALL = 0, RIGHT_WALL = 1, TOP_WALL = 2, BOTTOM_WALL = 3 };

void playEffect(SoundManager::SoundEffect effect) { SoundManager::getInstance()->playEffectSound(effect); }

float toRadians(float degrees) { return degrees * Math::PI / 180.0f; }

// (cos degrees, sin degrees): the direction formulas of the bounces are written this way.
eng::Vec2 polar(float degrees) { return {cosf(toRadians(degrees)), sinf(toRadians(degrees))}; }

// The bubble that stands for `bubble` in a ripple: a boss child hands over to its boss.
BubbleSprite* rippleOwner(BubbleSprite* bubble) {
    if (!bubble || !bubble->isBossChild()) return bubble;
    auto* child = dynamic_cast<BubbleBossChild*>(bubble);
    return child && child->boss ? child->boss : bubble;
}

// A pinned or unmovable neighbour stays put and is only hit when the shot has settled.
bool ripplesInPlace(const BubbleSprite* bubble) { return bubble->pinned || !bubble->isMovable(); }

// A boss spreads one push over its cells; never divide by an empty child list.
int childCountOf(BubbleSprite* bubble) {
    auto* boss = dynamic_cast<BubbleBoss*>(bubble);
    return boss ? std::max(1, boss->getChildBubbleCount()) : 1;
}

// A measure of the direction (dx, dy) that grows with its angle over (-pi, pi] as atan2 does,
// from -2 to 2, without its cost: the fan's ranges are filed and compared in it.
inline double pseudoAngle(double dx, double dy) {
    const double size = std::fabs(dx) + std::fabs(dy);
    if (size == 0.0) return 0.0;
    const double p = dy / size;
    if (dx >= 0.0) return p;
    return dy >= 0.0 ? 2.0 - p : -2.0 - p;
}

int fanBin(double pseudo) {
    constexpr double perUnit = Board::ShotField::FAN_BINS / 4.0;
    const double bin = (pseudo + 2.0) * perUnit;
    // Written so that a direction of no number (an aim at no point) takes bin 0, not a bad cast.
    if (!(bin > 0.0)) return 0;
    return bin < Board::ShotField::FAN_BINS - 1.0 ? static_cast<int>(bin) : Board::ShotField::FAN_BINS - 1;
}

int indexOf(const List<BubbleSprite*>& list, const BubbleSprite* bubble) {
    return list.find([bubble](BubbleSprite* item) { return item == bubble; });
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------

eng::Vec2 Board::getCellWorldPos(int x, int y) const {
    return rootNode->convertToWorldSpace(getBubblePosUnderRoot(x, y, BubbleType::None));
}

void Board::recalcWallLines() {
    const float topY = rootNode->convertToWorldSpace(eng::Vec2::ZERO).y - radius;
    wallLines[LEFT_WALL] = Line(eng::Vec2(leftLimitX, 0.0f), eng::Vec2(leftLimitX, 1.0f));
    wallLines[RIGHT_WALL] = Line(eng::Vec2(rightLimitX, 0.0f), eng::Vec2(rightLimitX, 1.0f));
    wallLines[TOP_WALL] = Line(eng::Vec2(0.0f, topY), eng::Vec2(1.0f, topY));
    wallLines[BOTTOM_WALL] = Line(eng::Vec2(0.0f, 0.0f), eng::Vec2(1.0f, 0.0f));
}

int Board::findWall(const Line& line, float& param) const {
    int best = -1;
    param = FLT_MAX;
    if (line.p0 == line.p1) return best;
    // The walls are the unit lines recalcWallLines makes along x = const and y = const, for
    // which Line::intersectWithLine's products by 0 and 1 drop out exactly: the same parameters
    // (a zero numerator can only flip the sign of a zero, which is refused either way).
    const eng::Vec2 d = line.p1 - line.p0;
    for (int i = 0; i < 4; ++i) {
        const bool upright = i == LEFT_WALL || i == RIGHT_WALL;
        const float across = upright ? d.x : d.y;
        if (across == 0.0f) continue;  // parallel
        const float s = upright ? -(line.p0.x - wallLines[i].p0.x) / across : (line.p0.y - wallLines[i].p0.y) / -across;
        if (s > WALL_EPSILON && s < param) {
            param = s;
            best = i;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Tracing
// ---------------------------------------------------------------------------------------------

BubbleSprite* Board::getHitBubble(const List<BubbleSprite*>& bubbles, const List<eng::Vec2>& positions, Line& line,
                                  List<eng::Vec2>& path, eng::Vec2& hitPoint, bool& reachedTop) {
    const int hit = traceSegment(bubbles, positions, line, path, hitPoint, reachedTop, 0);
    return hit >= 0 ? bubbles[hit] : nullptr;
}

// The nearest contact wins; on equal parameters the earlier bubble, whatever the order in which
// they are tested. A copy of the line the loop cannot write through, so its terms stay in
// registers.
struct Board::HitSearch {
    Line ray;
    const List<eng::Vec2>& positions;
    float hitRadius;
    float leftX;
    float rightX;
    float topY;
    int best = -1;
    float bestT = FLT_MAX;
    eng::Vec2 hitPoint;
    // The length of the ray's step (p1 - p0), so that a distance reads as a parameter.
    double step;
    // Distance along the ray of the contact found; nothing farther can win.
    double reached = std::numeric_limits<double>::infinity();

    HitSearch(const Line& line, const List<eng::Vec2>& centres, float radius, float left, float right, float top)
        : ray(line), positions(centres), hitRadius(radius), leftX(left), rightX(right), topY(top),
          step(std::sqrt(static_cast<double>((line.p1 - line.p0).lengthSquared()))) {}

    void test(int i) {
        float t1 = 0.0f;
        float t2 = 0.0f;
        if (!ray.intersectWithCircle(positions[i], hitRadius, &t1, &t2)) return;
        if (t1 <= 0.0f || t1 > bestT || (t1 == bestT && i > best)) return;
        const eng::Vec2 point = ray.pointAt(t1);
        if (point.x < leftX || point.x > rightX || point.y > topY) return;
        best = i;
        bestT = t1;
        hitPoint = point;
        reached = static_cast<double>(t1) * step;
    }
};

int Board::traceSegment(const List<BubbleSprite*>& bubbles, const List<eng::Vec2>& positions, Line& line,
                        List<eng::Vec2>& path, eng::Vec2& hitPoint, bool& reachedTop, int bounces,
                        const ShotField* field) {
    HitSearch search(line, positions, radius + hitPadding, leftLimitX, rightLimitX, wallLines[TOP_WALL].p0.y);
    if (field && bounces == 0 && field->fanOrigin == line.p0) {
        searchFan(*field, search);
    } else if (!field || !searchBuckets(*field, search)) {
        for (int i = 0; i < bubbles.count; ++i) search.test(i);
    }
    if (search.best >= 0) {
        hitPoint = search.hitPoint;
        reachedTop = false;
        return search.best;
    }

    float param = 0.0f;
    const int wall = findWall(line, param);
    if (wall < 0 || bounces >= MAX_BOUNCES) {
        hitPoint = line.p0;
        reachedTop = false;
        return -1;
    }
    const eng::Vec2 bounce = line.pointAt(param);
    path.add(bounce);
    const float angle = Math::getRotation(line.p0, line.p1);
    eng::Vec2 direction;
    if (wall == LEFT_WALL || wall == RIGHT_WALL) {
        direction = polar(angle + 90.0f);
    } else if (wall == TOP_WALL && (isSwingMode || (level && level->mode == LevelMode::BeatWeasel))) {
        direction = polar(angle - 90.0f);
    } else {
        // The top line ends the path (the bubble sticks there); the bottom edge lets it leave.
        // Either way the end point is the caller's to append, so it leaves the path again.
        path.removeAt(path.count - 1);
        hitPoint = bounce;
        reachedTop = wall == TOP_WALL;
        return -1;
    }
    line = Line(bounce, bounce + direction);
    const int hit = traceSegment(bubbles, positions, line, path, hitPoint, reachedTop, bounces + 1, field);
    if (hit >= 0) reachedTop = false;
    return hit;
}

BubbleSprite* Board::getHitBubble(const List<BubbleSprite*>& bubbles, const Line& line, eng::Vec2& hitPoint) {
    // The preview runs at every move of the finger: its positions go into a list the board
    // keeps, sized once for all the bubbles given.
    List<eng::Vec2>& positions = _previewPositions;
    positions.setSize(bubbles.count);
    getBubbleWorldPositions(bubbles, positions);
    const float hitRadius = radius + hitPadding;
    BubbleSprite* best = nullptr;
    float bestT = FLT_MAX;
    for (int i = 0; i < bubbles.count; ++i) {
        float t1 = 0.0f;
        float t2 = 0.0f;
        if (!line.intersectWithCircle(positions[i], hitRadius, &t1, &t2)) continue;
        if (t1 <= 0.0f || t1 >= bestT) continue;
        best = bubbles[i];
        bestT = t1;
        hitPoint = line.pointAt(t1);
    }
    return best;
}

bool Board::isValidTargetPos(int x, int y) const {
    if (y < 0 || y > lastCol + 1) return false;
    if (!isInsideLine(x, y) && !isSwingMode) return false;
    // getBubble also finds the outside bubbles of swing mode.
    return y == lastCol + 1 || !hasBubble(x, y);
}

bool Board::getTargetPos(BubbleSprite* hit, const eng::Vec2& hitPoint, int& x, int& y, eng::Vec2& worldCentre) {
    return getTargetPos(hit, hitPoint, rootNode->getNodeToWorldTransform(), x, y, worldCentre);
}

template <typename Visit>
void Board::forEachLandingCandidate(const BubbleSprite* hit, Visit&& visit) const {
    const int candidates = hit ? DIRECTION_COUNT : COLUMN_COUNT;
    for (int i = 0; i < candidates; ++i) {
        int cx = i;
        int cy = 0;
        if (hit) getNeighborPos(hit->cell.x, hit->cell.y, i, cx, cy);
        if (isValidTargetPos(cx, cy)) visit(cx, cy);
    }
}

bool Board::getTargetPos(BubbleSprite* hit, const eng::Vec2& hitPoint, const eng::AffineTransform& rootToWorld,
                         int& x, int& y, eng::Vec2& worldCentre) const {
    bool found = false;
    float best = FLT_MAX;
    forEachLandingCandidate(hit, [&](int cx, int cy) {
        const eng::Vec2 centre = rootToWorld.apply(getBubblePosUnderRoot(cx, cy, BubbleType::None));
        const float distance = (centre - hitPoint).lengthSquared();
        if (distance >= best) return;  // ties keep the lower direction, or the lower x
        best = distance;
        x = cx;
        y = cy;
        worldCentre = centre;
        found = true;
    });
    return found;
}

bool Board::getFieldTargetPos(const ShotField& field, int hitIndex, const eng::Vec2& hitPoint, int& x, int& y,
                              eng::Vec2& worldCentre) const {
    // The candidates getTargetPos tries, in its order, taken once per field: the same distances
    // are compared in the same order, so the same cell wins.
    const size_t slot = hitIndex >= 0 ? static_cast<size_t>(hitIndex) : static_cast<size_t>(field.bubbles.count);
    if (field.landingCount[slot] < 0) {
        const BubbleSprite* hit = hitIndex >= 0 ? field.bubbles[hitIndex] : nullptr;
        field.landingStart[slot] = static_cast<int>(field.landingCells.size());
        forEachLandingCandidate(hit, [&](int cx, int cy) {
            const eng::Vec2 centre = field.rootToWorld.apply(getBubblePosUnderRoot(cx, cy, BubbleType::None));
            field.landingCells.push_back({cx, cy, centre});
        });
        field.landingCount[slot] = static_cast<int>(field.landingCells.size()) - field.landingStart[slot];
    }
    bool found = false;
    float best = FLT_MAX;
    const ShotField::LandingCell* cells = field.landingCells.data() + field.landingStart[slot];
    for (int i = 0; i < field.landingCount[slot]; ++i) {
        const float distance = (cells[i].centre - hitPoint).lengthSquared();
        if (distance >= best) continue;  // ties keep the lower direction, or the lower x
        best = distance;
        x = cells[i].x;
        y = cells[i].y;
        worldCentre = cells[i].centre;
        found = true;
    }
    return found;
}

void Board::prepareShotField(ShotField& out, bool manyAims) {
    getAllBubbles(out.bubbles);
    getBubbleWorldPositions(out.bubbles, out.positions);
    out.rootToWorld = rootNode->getNodeToWorldTransform();
    recalcWallLines();
    out.manyAims = manyAims;
    out.fanRanges.clear();
    out.fanAlways.clear();
    out.fanStart.clear();
    out.gridColumns = 0;
    out.gridRows = 0;
    out.landingCells.clear();
    out.landingCount.clear();
    out.landingStart.clear();
    if (!manyAims) return;
    out.fanOrigin = cannonPos;
    fileInFan(out);
    fileInBuckets(out);
    out.landingCount.assign(static_cast<size_t>(out.bubbles.count) + 1, -1);
    out.landingStart.assign(static_cast<size_t>(out.bubbles.count) + 1, 0);
}

void Board::fileInFan(ShotField& field) const {
    // A unit of slack on the hit radius: far more than the rounding of the exact test (and of
    // the direction measure), so no bubble it could accept falls outside its range, and none
    // nearer than `near` along a ray is ever met.
    const double reach = static_cast<double>(radius + hitPadding) + FAN_SLACK;
    for (int i = 0; i < field.positions.count; ++i) {
        const double dx = static_cast<double>(field.positions[i].x) - cannonPos.x;
        const double dy = static_cast<double>(field.positions[i].y) - cannonPos.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (!(distance > reach)) {
            field.fanAlways.push_back(i);
            continue;
        }
        // The two tangents from the origin to the widened circle: the direction to the centre
        // turned by the half angle each way.
        const double sine = reach / distance;
        const double cosine = std::sqrt(1.0 - sine * sine);
        const double ux = dx / distance;
        const double uy = dy / distance;
        const double low = pseudoAngle(ux * cosine + uy * sine, uy * cosine - ux * sine);
        const double high = pseudoAngle(ux * cosine - uy * sine, uy * cosine + ux * sine);
        // A range across the direction straight left (the measure's seam) is tested always.
        if (low > high) {
            field.fanAlways.push_back(i);
            continue;
        }
        field.fanRanges.push_back({static_cast<float>(low), static_cast<float>(high),
                                   static_cast<float>(distance - reach), i});
    }
    std::sort(field.fanRanges.begin(), field.fanRanges.end(),
              [](const ShotField::FanRange& a, const ShotField::FanRange& b) { return a.near < b.near; });
    // Each range goes into every bin it overlaps, nearest first: counted, then placed.
    std::vector<int>& start = field.fanStart;
    start.assign(ShotField::FAN_BINS + 1, 0);
    for (const ShotField::FanRange& range : field.fanRanges) {
        const int last = fanBin(range.high);
        for (int b = fanBin(range.low); b <= last; ++b) ++start[b + 1];
    }
    for (int b = 1; b <= ShotField::FAN_BINS; ++b) start[b] += start[b - 1];
    const size_t filed = static_cast<size_t>(start[ShotField::FAN_BINS]);
    const size_t ranges = field.fanRanges.size();
    // The ranges sorted by distance stay at the front while the bins are filled behind them.
    field.fanRanges.resize(ranges + filed);
    for (size_t r = 0; r < ranges; ++r) {
        const ShotField::FanRange range = field.fanRanges[r];
        const int last = fanBin(range.high);
        for (int b = fanBin(range.low); b <= last; ++b) field.fanRanges[ranges + start[b]++] = range;
    }
    field.fanRanges.erase(field.fanRanges.begin(), field.fanRanges.begin() + static_cast<std::ptrdiff_t>(ranges));
    for (int b = ShotField::FAN_BINS; b > 0; --b) start[b] = start[b - 1];
    start[0] = 0;
}

void Board::fileInBuckets(ShotField& field) {
    field.gridColumns = 0;
    field.gridRows = 0;
    if (field.positions.count == 0) return;
    float minX = field.positions[0].x;
    float minY = field.positions[0].y;
    float maxX = minX;
    float maxY = minY;
    for (const eng::Vec2& position : field.positions) {
        minX = std::min(minX, position.x);
        minY = std::min(minY, position.y);
        maxX = std::max(maxX, position.x);
        maxY = std::max(maxY, position.y);
    }
    field.bucketSize = radius + hitPadding;
    field.gridX = minX;
    field.gridY = minY;
    field.gridColumns = static_cast<int>((maxX - minX) / field.bucketSize) + 1;
    field.gridRows = static_cast<int>((maxY - minY) / field.bucketSize) + 1;
    auto bucketOf = [&field](const eng::Vec2& position) {
        const int column = std::min(static_cast<int>((position.x - field.gridX) / field.bucketSize), field.gridColumns - 1);
        const int row = std::min(static_cast<int>((position.y - field.gridY) / field.bucketSize), field.gridRows - 1);
        return row * field.gridColumns + column;
    };
    field.bucketStart.assign(static_cast<size_t>(field.gridColumns * field.gridRows) + 1, 0);
    for (const eng::Vec2& position : field.positions) ++field.bucketStart[bucketOf(position) + 1];
    for (size_t b = 1; b < field.bucketStart.size(); ++b) field.bucketStart[b] += field.bucketStart[b - 1];
    field.bucketItems.resize(static_cast<size_t>(field.positions.count));
    // Filled from the back of each bucket, so that every bucket ends up in ascending order.
    std::vector<int>& next = _fileScratch;
    next.assign(field.bucketStart.begin() + 1, field.bucketStart.end());
    for (int i = field.positions.count - 1; i >= 0; --i) field.bucketItems[--next[bucketOf(field.positions[i])]] = i;
}

bool Board::searchBuckets(const ShotField& field, HitSearch& search) const {
    if (field.gridColumns == 0) return false;
    const Line& line = search.ray;
    // Where the segment can meet anything: from p0 until it leaves the side limits or rises
    // above the top line (contact points beyond are never accepted).
    const double x0 = line.p0.x;
    const double y0 = line.p0.y;
    const double dx = static_cast<double>(line.p1.x) - x0;
    const double dy = static_cast<double>(line.p1.y) - y0;
    double reachEnd = std::numeric_limits<double>::infinity();
    if (dx > 0.0) reachEnd = std::min(reachEnd, (rightLimitX - x0) / dx);
    if (dx < 0.0) reachEnd = std::min(reachEnd, (leftLimitX - x0) / dx);
    if (dy > 0.0) reachEnd = std::min(reachEnd, (wallLines[TOP_WALL].p0.y - y0) / dy);
    if (!std::isfinite(reachEnd)) return false;
    reachEnd = std::max(reachEnd, 0.0);
    const double x1 = x0 + dx * reachEnd;
    const double y1 = y0 + dy * reachEnd;
    // A bubble can only be met from within its hit radius (plus the slack).
    const double reach = static_cast<double>(radius + hitPadding) + FAN_SLACK;
    const double size = field.bucketSize;
    const double perBucket = 1.0 / size;
    const double lowY = std::min(y0, y1);
    const double highY = std::max(y0, y1);
    const bool flat = std::fabs(dy) * FLAT_SLOPE < std::fabs(dx);
    const double slope = flat ? 0.0 : dx / dy;
    auto bucketIndex = [perBucket](double value, int count) {
        return static_cast<int>(std::clamp(value * perBucket, 0.0, static_cast<double>(count - 1)));
    };
    const int firstRow = bucketIndex(lowY - reach - field.gridY, field.gridRows);
    const int lastRow = bucketIndex(highY + reach - field.gridY, field.gridRows);
    // Rows in the order the segment reaches them: a bubble of a row is met no nearer than where
    // the segment comes within reach of the row, so once that lies beyond the contact found, so
    // does everything in this row and the rows after it.
    const bool rising = dy > 0.0;
    // Distance along the segment per unit of height.
    const double alongPerRise = flat ? 0.0 : search.step / dy;
    const int rowCount = lastRow - firstRow + 1;
    for (int k = 0; k < rowCount; ++k) {
        const int row = rising ? firstRow + k : lastRow - k;
        // The stretch of the segment whose points lie within reach of this row's bubbles.
        const double rowLow = field.gridY + row * size;
        const double bandLow = std::max(lowY, rowLow - reach);
        const double bandHigh = std::min(highY, rowLow + size + reach);
        if (bandLow > bandHigh) continue;
        if (!flat && ((rising ? bandLow : bandHigh) - y0) * alongPerRise > search.reached) break;
        double left = std::min(x0, x1);
        double right = std::max(x0, x1);
        if (!flat) {
            const double xLow = x0 + (bandLow - y0) * slope;
            const double xHigh = x0 + (bandHigh - y0) * slope;
            left = std::min(xLow, xHigh);
            right = std::max(xLow, xHigh);
        }
        const int rowStart = row * field.gridColumns;
        const int from = field.bucketStart[rowStart + bucketIndex(left - reach - field.gridX, field.gridColumns)];
        const int to = field.bucketStart[rowStart + bucketIndex(right + reach - field.gridX, field.gridColumns) + 1];
        for (int item = from; item < to; ++item) search.test(field.bucketItems[item]);
    }
    return true;
}

void Board::searchFan(const ShotField& field, HitSearch& search) const {
    for (int i : field.fanAlways) search.test(i);
    const Line& line = search.ray;
    const double direction = pseudoAngle(static_cast<double>(line.p1.x) - line.p0.x,
                                          static_cast<double>(line.p1.y) - line.p0.y);
    const int bin = fanBin(direction);
    const ShotField::FanRange* range = field.fanRanges.data() + field.fanStart[bin];
    const ShotField::FanRange* end = field.fanRanges.data() + field.fanStart[bin + 1];
    // Nearest first: once a range's bubble lies farther than the contact found, so do the rest.
    for (; range != end && range->near <= search.reached; ++range) {
        if (range->low <= direction && direction <= range->high) search.test(range->index);
    }
}

void Board::traceShot(const eng::Vec2& target, ShotTrace& out) {
    ShotField field;
    prepareShotField(field);
    traceShot(field, target, out);
}

void Board::traceShot(const ShotField& field, const eng::Vec2& target, ShotTrace& out) {
    out.path.clear();
    out.hit = nullptr;
    out.hitPoint = eng::Vec2::ZERO;
    out.reachedTop = false;
    out.outcome = ShotOutcome::Leaves;
    out.x = -1;
    out.y = -1;
    out.cellCentre = eng::Vec2::ZERO;

    out.path.add(cannonPos);
    Line line(cannonPos, target);
    const int hit = traceSegment(field.bubbles, field.positions, line, out.path, out.hitPoint, out.reachedTop, 0,
                                 field.manyAims ? &field : nullptr);
    out.hit = hit >= 0 ? field.bubbles[hit] : nullptr;
    out.path.add(out.hitPoint);
    if (!out.hit && !out.reachedTop) return;
    // No free neighbour cell of the hit bubble (or of line 0): the shot has nowhere to stick,
    // so it is spent as if it had left through the bottom.
    const bool found = field.manyAims
                           ? getFieldTargetPos(field, hit, out.hitPoint, out.x, out.y, out.cellCentre)
                           : getTargetPos(out.hit, out.hitPoint, field.rootToWorld, out.x, out.y, out.cellCentre);
    if (!found) {
        out.x = -1;
        out.y = -1;
        return;
    }
    if (out.hit && out.hit->isBulletSwallow()) {
        out.outcome = ShotOutcome::Swallowed;
        return;
    }
    out.outcome = ShotOutcome::Lands;
    // The flight ends as far from the last bounce as the contact point, but on the straight
    // line toward the cell centre, so the settle move is short and straight.
    const eng::Vec2 start = out.path[out.path.count - 2];
    out.path.removeAt(out.path.count - 1);
    const float toCentre = (out.cellCentre - start).length();
    const float toContact = (out.hitPoint - start).length();
    out.path.add(toCentre > 0.0f ? start + (out.cellCentre - start) * (toContact / toCentre) : out.cellCentre);
}

void Board::traceShotAtAngle(float angle, ShotTrace& out) {
    traceShot(cannonPos + Math::getVector(angle) * (radius * 2.0f), out);
}

// ---------------------------------------------------------------------------------------------
// Firing
// ---------------------------------------------------------------------------------------------

void Board::shootBubble(BubbleSprite* bubble, const eng::Vec2& target) {
    if (!bubble) return;
    if (bubble->getType() == BubbleType::BoosterRainbow) boosterShot = true;
    // The same trace as traceShot(target, ...), through the board's kept field and trace.
    _shotField.bubbles.setSize(getBubbleCount());
    _shotField.positions.setSize(getBubbleCount());
    prepareShotField(_shotField);
    traceShot(_shotField, target, _shotTrace);
    const ShotTrace& trace = _shotTrace;
    switch (trace.outcome) {
    case ShotOutcome::Leaves:
        flyAndLeave(bubble, trace);
        break;
    case ShotOutcome::Swallowed:
        flyAndSwallow(bubble, trace);
        break;
    case ShotOutcome::Lands:
        flyAndLand(bubble, trace);
        break;
    }
}

void Board::endShot() {
    newTurnDone = false;
    GameState::_state = GameState::RESOLVING;
    turnTotal = 0;
}

void Board::placeShot(BubbleSprite* bubble, int x, int y) {
    // Moving the sprite under rootNode drops its old parent's reference first.
    eng::RefPtr<BubbleSprite> keep(bubble);
    addBubble(bubble, x, y);
    bubble->activated = true;
}

void Board::flyAndLeave(BubbleSprite* bubble, const ShotTrace& trace) {
    bubble->runAction(makeBulletAction(trace.path, nullptr, nullptr, nullptr, [this, bubble] {
        bubble->removeTail();
        bubble->onDestroy();
        endShot();
    }));
}

void Board::flyAndSwallow(BubbleSprite* bubble, const ShotTrace& trace) {
    // Held by reference for the whole flight: the swing may cull the frog or mud meanwhile, and
    // the pooled bubble must not be called then.
    eng::RefPtr<BubbleSprite> swallower(trace.hit);
    const int x = trace.x;
    const int y = trace.y;
    bubble->runAction(makeBulletAction(trace.path, nullptr, nullptr, nullptr, [this, bubble, swallower, x, y] {
        if (!isInItsCell(swallower.get())) {
            // Nothing left to swallow it: the shot is spent as if it had left the board.
            bubble->removeTail();
            bubble->onDestroy();
            endShot();
            return;
        }
        playEffect(SoundManager::BubblePang);
        bubble->removeTail();
        placeShot(bubble, x, y);
        swallower->onHit(bubble, true);
        endShot();
    }));
}

void Board::flyAndLand(BubbleSprite* bubble, const ShotTrace& trace) {
    const eng::Vec2 start = trace.path[trace.path.count - 2];
    const eng::Vec2 end = trace.path[trace.path.count - 1];
    List<BubbleSprite*>& ripple = _ripple;
    List<HitParam>& params = _rippleParams;
    ripple.clear();
    params.clear();
    float recoilAngle = 0.0f;
    float recoilLength = 0.0f;
    if (!trace.reachedTop) {
        getHitBubblesAndParams(Line(start, trace.cellCentre), trace.x, trace.y, ripple, params);
        const int entry = indexOf(ripple, rippleOwner(trace.hit));
        if (entry >= 0) {
            recoilAngle = Math::getRotation(end - start);
            recoilLength = params[entry].y;
        }
    }
    const int x = trace.x;
    const int y = trace.y;
    float flightTime = 0.0f;
    float settleTime = 0.0f;
    // Timed first (the flight itself is made once the shot's hold is taken).
    timeBullet(trace.path, &trace.cellCentre, flightTime, settleTime);
    List<eng::Action*>& actions = _rippleActions;
    actions.clear();
    makeHitActions(bubble, trace.hit, flightTime, settleTime, actions, ripple, params);
    // The shot's own hold ends when it settles in its cell; the ripple's are timed by the board.
    const TurnHolds::Token shotHold = holdTurn(TurnHolds::Kind::Busy, bubble);
    List<TurnHolds::Token>& rippleHolds = _rippleHolds;
    rippleHolds.clear();
    for (int i = 0; i < ripple.count; ++i) rippleHolds.add(holdTurn());
    bubble->runAction(makeBulletAction(trace.path, &trace.cellCentre, nullptr, nullptr,
                                       [this, bubble, x, y, recoilAngle, recoilLength, shotHold] {
                                           onShotLanded(bubble, x, y, recoilAngle, recoilLength, shotHold);
                                       }));
    for (int i = 0; i < ripple.count; ++i) {
        ripple[i]->runAction(actions[i]);
        holdTurnForRipple(ripple[i], rippleHolds[i], flightTime, settleTime);
    }
}

void Board::holdTurnForRipple(const BubbleSprite* bubble, TurnHolds::Token hold, float flightTime, float settleTime) {
    // Same steps as the ripple's own, so the release falls on the same frame.
    eng::FiniteTimeAction* wait =
        ripplesInPlace(bubble) ? static_cast<eng::FiniteTimeAction*>(eng::DelayTime::create(flightTime + settleTime))
                               : eng::Sequence::create(eng::DelayTime::create(flightTime),
                                                       eng::DelayTime::create(RIPPLE_PUSH * settleTime));
    releaseTurnAfter(hold, wait);
}

void Board::onShotLanded(BubbleSprite* bubble, int x, int y, float recoilAngle, float recoilLength,
                         TurnHolds::Token hold) {
    playEffect(SoundManager::BubblePang);
    const eng::Vec2 recoil = Math::getVector(recoilAngle) * recoilLength;
    const float s = bubbleScale;
    auto settle = [this, bubble, x, y, hold] {
        bubble->setPivotRotation(0.0f);
        eng::RefPtr<BubbleSprite> keep(bubble);
        runAction(eng::Sequence::create(eng::DelayTime::create(TAIL_REMOVE_DELAY),
                                        eng::CallFunc::create([keep] { keep->removeTail(); })));
        placeShot(bubble, x, y);
        releaseTurn(hold);
        endShot();
    };
    bubble->runAction(eng::Sequence::create(
        eng::CallFunc::create([bubble, recoilAngle] { bubble->setPivotRotation(recoilAngle); }),
        eng::Spawn::create(eng::MoveBy::create(RECOIL_OUT, recoil),
                           eng::ScaleTo::create(RECOIL_OUT, s * 1.2f, s * 0.9f)),
        eng::Spawn::create(eng::MoveBy::create(RECOIL_BACK, -recoil),
                           eng::ScaleTo::create(RECOIL_BACK, s * 0.97f, s * 1.03f)),
        eng::ScaleTo::create(RECOIL_RESCALE, s), eng::CallFunc::create(settle)));
}

void Board::timeBullet(const List<eng::Vec2>& path, const eng::Vec2* settlePoint, float& flightTime,
                       float& settleTime) {
    flightTime = 0.0f;
    for (int i = 1; i < path.count; ++i) flightTime += (path[i] - path[i - 1]).length() / FLIGHT_SPEED;
    settleTime = 0.0f;
    if (settlePoint) {
        const eng::Vec2 from = path.count > 0 ? path[path.count - 1] : *settlePoint;
        settleTime = (*settlePoint - from).length() / SETTLE_SPEED;
    }
}

eng::Action* Board::makeBulletAction(const List<eng::Vec2>& path, const eng::Vec2* settlePoint, float* flightTime,
                                     float* settleTime, eng::ActionFunction<void()> completion) {
    std::vector<eng::FiniteTimeAction*>& steps = _bulletSteps;
    steps.clear();
    steps.reserve(2 * static_cast<std::size_t>(path.count) + 2);
    float flight = 0.0f;
    for (int i = 1; i < path.count; ++i) {
        const float duration = (path[i] - path[i - 1]).length() / FLIGHT_SPEED;
        flight += duration;
        steps.push_back(eng::MoveTo::create(duration, path[i]));
        steps.push_back(eng::CallFunc::create([] { playEffect(SoundManager::BubbleCollideWall); }));
    }
    float settle = 0.0f;
    if (settlePoint) {
        const eng::Vec2 from = path.count > 0 ? path[path.count - 1] : *settlePoint;
        settle = (*settlePoint - from).length() / SETTLE_SPEED;
        steps.push_back(eng::EaseSineOut::create(eng::MoveTo::create(settle, *settlePoint)));
    }
    if (completion) steps.push_back(eng::CallFunc::create(std::move(completion)));
    if (steps.empty()) steps.push_back(eng::DelayTime::create(0.0f));
    if (flightTime) *flightTime = flight;
    if (settleTime) *settleTime = settle;
    eng::Sequence* flightAction = eng::Sequence::create(steps);
    steps.clear();
    return flightAction;
}

// ---------------------------------------------------------------------------------------------
// Ripple
// ---------------------------------------------------------------------------------------------

void Board::getHitBubblesAndParams(const Line& segment, int x, int y, List<BubbleSprite*>& bubbles,
                                   List<HitParam>& params) {
    List<BubbleSprite*>& around = _rippleAround;
    around.clear();
    getNeighborBubbles(x, y, around);
    List<eng::Vec2>& positions = _rippleAroundPositions;
    getBubbleWorldPositions(around, positions);
    const eng::Vec2 centre = getCellWorldPos(x, y);
    const eng::Vec2 direction = segment.p1 - segment.p0;
    for (int i = 0; i < around.count; ++i) {
        eng::Vec2 push = positions[i] - centre;
        const float lengths = direction.length() * push.length();
        const float cosine = lengths > 0.0f ? direction.dot(push) / lengths : 0.0f;
        push = push * (RIPPLE_STRENGTH * (1.0f + cosine));
        BubbleSprite* owner = rippleOwner(around[i]);
        if (!owner->isBoss()) {
            bubbles.add(owner);
            params.add({Math::getRotation(push), push.length(), 0.0f});
            continue;
        }
        // A boss moves as one: its cells around the landing add up into one entry.
        int entry = indexOf(bubbles, owner);
        if (entry < 0) {
            bubbles.add(owner);
            params.add({});
            entry = bubbles.count - 1;
        }
        const float share = static_cast<float>(childCountOf(owner));
        params[entry].x += push.x / share;
        params[entry].y += push.y / share;
    }
}

void Board::makeHitActions(BubbleSprite* shot, BubbleSprite* hit, float flightTime, float settleTime,
                           List<eng::Action*>& actions, const List<BubbleSprite*>& bubbles,
                           const List<HitParam>& params) {
    BubbleSprite* direct = rippleOwner(hit);
    for (int i = 0; i < bubbles.count; ++i) {
        actions.add(makeRippleAction(shot, bubbles[i], bubbles[i] == direct, params[i], flightTime, settleTime));
    }
}

eng::Action* Board::makeRippleAction(BubbleSprite* shot, BubbleSprite* bubble, bool direct, const HitParam& param,
                                     float flightTime, float settleTime) {
    if (ripplesInPlace(bubble)) {
        return eng::Sequence::create(eng::DelayTime::create(flightTime + settleTime),
                                     eng::CallFunc::create([bubble, shot, direct] { bubble->onHit(shot, direct); }));
    }
    const bool boss = bubble->isBoss();
    const eng::Vec2 push = boss ? eng::Vec2(param.x, param.y) : Math::getVector(param.x) * param.y;
    const float angle = boss ? 0.0f : param.x;
    const float s = bubbleScale;
    return eng::Sequence::create(
        eng::DelayTime::create(flightTime),
        eng::CallFunc::create([bubble, angle] { bubble->setPivotRotation(angle); }),
        eng::Spawn::create(eng::MoveBy::create(RIPPLE_PUSH * settleTime, push),
                           eng::ScaleTo::create(RIPPLE_PUSH * settleTime, s * 1.5f, s * 0.88f)),
        eng::Spawn::create(eng::MoveBy::create(RIPPLE_RETURN * settleTime, -push),
                           eng::ScaleTo::create(RIPPLE_RETURN * settleTime, s * 0.97f, s * 1.03f)),
        eng::ScaleTo::create(RIPPLE_WOBBLE1 * settleTime, s * 1.03f, s * 0.94f),
        eng::ScaleTo::create(RIPPLE_WOBBLE2 * settleTime, s * 0.99f, s * 1.01f),
        eng::CallFunc::create([this, bubble, shot, direct] {
            bubble->setPivotRotation(0.0f);
            bubble->onHit(shot, direct);
            pro::ScaledLayer::adjustNodeScale(bubble, pro::ScaledLayer::Fit);
        }));
}

// ---------------------------------------------------------------------------------------------
// Aiming preview
// ---------------------------------------------------------------------------------------------

bool Board::calcHintLinePos(const eng::Vec2& touch, float& angle, eng::Vec2& p1, bool& bounced, eng::Vec2& p2) {
    angle = Math::getRotation(cannonPos, touch);
    if (angle < -AIM_LIMIT || angle > AIM_LIMIT) return false;
    // Kept on the board: the preview runs on every move of an aiming touch and at the release.
    List<BubbleSprite*>& visible = _hintVisible;
    visible.setSize(getBubbleCount());
    getVisibleBubbles(visible);
    bounced = false;
    if (getHitBubble(visible, Line(cannonPos, touch), p1)) return true;
    float wallX = 0.0f;
    if (angle > hintSideAngle) {
        wallX = rightLimitX;
    } else if (angle < -hintSideAngle) {
        wallX = leftLimitX;
    } else {
        p1 = eng::Vec2(cannonPos.x + (hintTopY - cannonPos.y) * tanf(toRadians(angle)), hintTopY);
        return true;
    }
    p1 = eng::Vec2(wallX, cannonPos.y + (wallX - cannonPos.x) * tanf(toRadians(90.0f - angle)));
    bounced = true;
    const eng::Vec2 direction = polar(angle + 90.0f);
    if (!getHitBubble(visible, Line(p1, p1 + direction), p2)) p2 = p1 + direction * hintReflectLength;
    return true;
}
