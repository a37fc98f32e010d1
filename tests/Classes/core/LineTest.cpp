/*
 * Checks the geometry of an infinite line given by two points. Positions along it are parameters
 * in units of p1 - p0, so 0 is the first point, 1 the second, and values outside that range are
 * valid. Lines of zero length have no direction and are covered as a special case for each
 * operation.
 */
#include <gtest/gtest.h>
#include "core/Line.h"

TEST(LineTest, DistanceDropsAPerpendicular) {
    Line line({0, 0}, {10, 0});
    float t = -1;
    // The foot of the perpendicular is (5, 0), which is 5 / 10 = 0.5 of the way along.
    EXPECT_FLOAT_EQ(line.distanceFrom({5, 3}, &t), 3.0f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(line.distanceFrom({-10, -4}, &t), 4.0f);
    EXPECT_FLOAT_EQ(t, -1.0f);  // the foot lies before p0: the line is infinite

    // With both points equal the distance is reported as 0, although (5, 6) is 5 away, and t keeps
    // its old value.
    Line point({2, 2}, {2, 2});
    t = 7;
    EXPECT_EQ(point.distanceFrom({5, 6}, &t), 0.0f);
    EXPECT_EQ(t, 7.0f);
}

TEST(LineTest, LinesIntersectAnywhereAlongThemButNeverWhenParallel) {
    Line a({0, 0}, {2, 0});
    Line b({5, -1}, {5, 1});
    float s = 0, t = 0;
    ASSERT_TRUE(a.intersectWithLine(b, &s, &t));
    // Line a advances 2 per unit, so x = 5 lies at s = 2.5; b crosses y = 0 halfway from -1 to 1.
    EXPECT_FLOAT_EQ(s, 2.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    eng::Vec2 at;
    ASSERT_TRUE(a.intersectWithLine(b, &at));
    EXPECT_EQ(at, eng::Vec2(5, 0));

    EXPECT_FALSE(a.intersectWithLine(Line({0, 1}, {2, 1}), &s, &t));
    EXPECT_FALSE(a.intersectWithLine(Line({4, 0}, {9, 0}), &s, &t));  // coinciding
    EXPECT_FALSE(a.intersectWithLine(Line({3, 3}, {3, 3}), &at));     // degenerate
}

TEST(LineTest, CircleGivesEntryAndExitParameters) {
    Line line({0, 0}, {1, 0});
    float t1 = 0, t2 = 0;
    ASSERT_TRUE(line.intersectWithCircle({3, 0}, 1.0f, &t1, &t2));
    EXPECT_FLOAT_EQ(t1, 2.0f);
    EXPECT_FLOAT_EQ(t2, 4.0f);
    EXPECT_FALSE(line.intersectWithCircle({3, 2}, 1.0f, &t1, &t2));

    ASSERT_TRUE(line.intersectWithCircle({3, 1}, 1.0f, &t1, &t2));  // tangent
    EXPECT_FLOAT_EQ(t1, t2);

    // The direction is (-2, 0), so x = 4 is met at parameter 3 and x = 2 at parameter 4.
    Line reversed({10, 0}, {8, 0});
    eng::Vec2 entry, exit;
    ASSERT_TRUE(reversed.intersectWithCircle({3, 0}, 1.0f, &entry, &exit));
    EXPECT_EQ(entry, eng::Vec2(4, 0));  // nearer p0 along the direction
    EXPECT_EQ(exit, eng::Vec2(2, 0));

    EXPECT_FALSE(Line({3, 0}, {3, 0}).intersectWithCircle({3, 0}, 1.0f, &t1, &t2));
}
