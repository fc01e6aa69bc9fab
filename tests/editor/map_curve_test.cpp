/*
 * Tests how a MapCurve turns up to four control points into a polyline with an arrowhead, and how
 * it answers hits, bounds and drawing calls. Most tests load the points through setCurve, which
 * also recomputes, and then read the derived points or ask the curve about a location. The
 * expected values are exact coordinates, so they fix the rounding, the edges of the hit areas and
 * the holding of values to their range. The drawing tests paint through a MapPort onto a white
 * bitmap and then look at single pixels or compare whole images.
 */
#include "editor/MapCurve.h"
#include "editor/MapPort.h"
#include "platform/base/VLocation.h"
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VPen.h"
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using P = MapCurve::Point;

// The platform array hands out 16-bit coordinates while P holds 32-bit ones, so lists given here
// must stay within -32768 to 32767.
VPointArray points(std::initializer_list<P> list) {
    VPointArray out;
    for (const P& p : list)
        out.add(p.x, p.y);
    return out;
}

// The control array lives only until this returns, while the tests read the curve afterwards, so
// they rely on the curve not holding on to the pointer. The polyline and arrowhead are derived
// data and are read only after recompute.
void setCurve(MapCurve& curve, std::initializer_list<P> list) {
    VPointArray control = points(list);
    curve.setControlPoints(&control);
    curve.recompute();
}

// Compares each axis by itself: with tolerance 1, (11, 9) is near (10, 10). The slack absorbs the
// rounding of curve points to whole units.
bool near(const P& a, const P& b, int32_t tolerance = 1) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// ---- The curve ------------------------------------------------------------------------

TEST(MapCurveBuild, TwoPointsAreAStraightLine) {
    MapCurve c;
    setCurve(c, {{10, 20}, {110, 70}});
    // Two control points come through unchanged instead of being divided into a piece of eleven
    // points.
    EXPECT_EQ(c.polylinePoints(), (MapCurve::Points{{10, 20}, {110, 70}}));
    // An arrowhead is two base corners followed by the tip, so index 2 must be the end of the
    // curve.
    EXPECT_EQ(c.arrowPoints().size(), 3u);
    EXPECT_EQ(c.arrowPoints()[2], (P{110, 70}));
}

// A link of no length keeps both polyline points but gives the arrowhead no direction, so its list
// must stay empty rather than hold a collapsed triangle.
TEST(MapCurveBuild, TwoEqualPointsHaveNoArrowhead) {
    MapCurve c;
    setCurve(c, {{40, 40}, {40, 40}});
    EXPECT_EQ(c.polylinePoints().size(), 2u);
    EXPECT_TRUE(c.arrowPoints().empty());
}

TEST(MapCurveBuild, FewerThanTwoPointsHaveNoArrowhead) {
    MapCurve c;
    setCurve(c, {});
    EXPECT_TRUE(c.polylinePoints().empty());
    EXPECT_TRUE(c.arrowPoints().empty());
    // Loading another list replaces the previous one. The single point reaches the polyline, but
    // there is no stretch to align an arrowhead with.
    setCurve(c, {{5, 5}});
    EXPECT_EQ(c.polylinePoints().size(), 1u);
    EXPECT_TRUE(c.arrowPoints().empty());
}

// The expected polyline length is 2 for two control points and otherwise eleven for each stretch
// between neighbours: three control points give 2 * 11 = 22, four give 3 * 11 = 33.
struct PieceCase {
    const char* name;
    std::vector<P> control;
    size_t points;
};

class Pieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(Pieces, PassThroughEveryControlPoint) {
    const PieceCase& k = GetParam();
    VPointArray control;
    for (const P& p : k.control)
        control.add(p.x, p.y);
    MapCurve c;
    c.setControlPoints(&control);
    c.recompute();
    const MapCurve::Points& line = c.polylinePoints();
    // A wrong length has to end the test here, because the indices below would otherwise run past
    // the end of the polyline.
    ASSERT_EQ(line.size(), k.points);
    if (k.control.size() == 2) {
        EXPECT_EQ(line, k.control);
        return;
    }
    // Each piece of eleven points starts exactly on its control point and ends within one
    // unit of the next.
    for (size_t piece = 0; piece + 1 < k.control.size(); ++piece) {
        // For piece 1 this reads index 11 and the next check index 21. A bend is therefore stored
        // twice, as the end of one piece and as the start of the next, and only the start is
        // required to be exact.
        EXPECT_EQ(line[piece * 11], k.control[piece]) << piece;
        EXPECT_TRUE(near(line[piece * 11 + 10], k.control[piece + 1]))
            << piece << ": " << line[piece * 11 + 10].x << "," << line[piece * 11 + 10].y;
    }
}

// closedChord starts and ends on the same point, so the chord between its ends has no length and
// no direction to offer at the bend. The curve must still consist of two full pieces.
INSTANTIATE_TEST_SUITE_P(
    Curves, Pieces,
    ::testing::Values(PieceCase{"straight", {{0, 50}, {100, 50}}, 2},
                      PieceCase{"oneBend", {{0, 100}, {100, 20}, {200, 100}}, 22},
                      PieceCase{"oneBendSteep", {{30, 10}, {90, 170}, {40, 300}}, 22},
                      PieceCase{"twoBends", {{0, 0}, {60, 120}, {140, 20}, {200, 200}}, 33},
                      PieceCase{
                          "twoBendsBackwards", {{300, 200}, {250, 20}, {90, 180}, {10, 5}}, 33},
                      PieceCase{"closedChord", {{50, 50}, {120, 90}, {50, 50}}, 22}),
    [](const auto& info) { return std::string(info.param.name); });

// The bend is stored at index 10 as the end of the first piece and at 11 as the start of the
// second, so 9 and 12 are its neighbours. Swapping the ends of this symmetrical shape equals
// mirroring it at x = 100, which is why x is compared with 200 - x at the same index.
TEST(MapCurveBuild, HorizontalChordLeavesTheBendHorizontallyBothWays) {
    MapCurve forward;
    MapCurve backward;
    setCurve(forward, {{0, 100}, {100, 50}, {200, 100}});
    setCurve(backward, {{200, 100}, {100, 50}, {0, 100}});
    const MapCurve::Points& f = forward.polylinePoints();
    const MapCurve::Points& b = backward.polylinePoints();
    ASSERT_EQ(f.size(), 22u);
    ASSERT_EQ(b.size(), 22u);
    // The neighbours of the bend lie level with each other, one on each side.
    EXPECT_EQ(f[9].y, f[12].y);
    EXPECT_LT(f[9].x, 100);
    EXPECT_GT(f[12].x, 100);
    EXPECT_LE(std::abs(f[9].y - 50), 2);
    // The reversed chord draws the mirror image.
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_TRUE(near(f[i], {200 - b[i].x, b[i].y})) << i;
}

// ---- The arrowhead ----------------------------------------------------------------------

struct ArrowCase {
    const char* name;
    P from;
    P tip;
    // The order of the two corners is part of the expectation. Pointing right, the lower corner
    // comes first; pointing left, the upper one; pointing down or up, the left one in both cases.
    P first;
    P second;
};

class Arrow : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(Arrow, CornersBesideTheBasePoint) {
    const ArrowCase& k = GetParam();
    MapCurve::Points out;
    ASSERT_EQ(MapCurve::buildArrow(k.from, k.tip, &out), 1);
    EXPECT_EQ(out, (MapCurve::Points{k.first, k.second, k.tip}));
}

// The base point lies 10 back from the tip with a corner 3 to either side: for right it is (90,
// 50), giving y 53 and 47. On the diagonal, 10 back is about 7 on each axis, so the base is near
// (93, 93) and the corners are 2 off on each axis. shortRight is only 5 long yet yields the same
// triangle, so the first point supplies the direction and not the length.
INSTANTIATE_TEST_SUITE_P(
    Directions, Arrow,
    ::testing::Values(ArrowCase{"right", {0, 50}, {100, 50}, {90, 53}, {90, 47}},
                      ArrowCase{"left", {100, 50}, {0, 50}, {10, 47}, {10, 53}},
                      ArrowCase{"down", {50, 0}, {50, 100}, {47, 90}, {53, 90}},
                      ArrowCase{"up", {50, 100}, {50, 0}, {47, 10}, {53, 10}},
                      ArrowCase{"diagonal", {0, 0}, {100, 100}, {91, 95}, {95, 91}},
                      ArrowCase{"shortRight", {95, 50}, {100, 50}, {90, 53}, {90, 47}}),
    [](const auto& info) { return std::string(info.param.name); });

// Equal points leave no direction. The call reports that with 0 and must add nothing to the
// output.
TEST(MapCurveArrow, NoneBetweenEqualPoints) {
    MapCurve::Points out;
    EXPECT_EQ(MapCurve::buildArrow({7, 7}, {7, 7}, &out), 0);
    EXPECT_TRUE(out.empty());
}

// The last control stretch, from (200, 100) to (202, 101), is only about 2 long. Its points crowd
// together, so after rounding the ones before the tip may be too close to give a usable direction,
// and the arrowhead must look further back.
TEST(MapCurveArrow, ShortLastStretchAlignsWithAnEarlierPoint) {
    MapCurve c;
    // The curve arrives at its end from the left, the last bend lying just before the end.
    setCurve(c, {{0, 0}, {200, 100}, {202, 101}});
    const MapCurve::Points& line = c.polylinePoints();
    const MapCurve::Points& arrow = c.arrowPoints();
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_EQ(arrow[2], line.back());
    // The base point lies 10 back from the tip, not on top of it.
    double bx = (arrow[0].x + arrow[1].x) / 2.0;
    double by = (arrow[0].y + arrow[1].y) / 2.0;
    // The middle of the two corners recovers the base point. The tolerance of 1.0 allows for
    // corners rounded to whole units.
    double d = std::hypot(arrow[2].x - bx, arrow[2].y - by);
    EXPECT_NEAR(d, 10.0, 1.0);
}

// ---- Points and handles ---------------------------------------------------------------

TEST(MapCurvePoints, GetAndSetByHandle) {
    // Handles name roles and not indices: 1 is the start, 4 the end, and 2 and 3 the bends between
    // them. With two points the second one is therefore handle 4, and handles 2 and 3 do not
    // exist. No recompute is needed here, since only control points are read.
    MapCurve c;
    VLocation p;
    EXPECT_EQ(c.getPoint(1, &p), 0);
    EXPECT_EQ(c.setPoint(4, &p), 0); // no points: no end
    VLocation a(10, 10), b(90, 40), m(50, 80), n(60, 5);
    // setPoint also appends in two situations: handle 1 on an empty curve and handle 4 when only
    // the start exists. It refuses handle 2 while there is no bend; insertPoint is the call that
    // adds one.
    EXPECT_EQ(c.setPoint(1, &a), 1); // appended
    EXPECT_EQ(c.getPoint(4, &p), 0); // a single point has no end
    EXPECT_EQ(c.setPoint(4, &b), 1); // appended as the end
    EXPECT_EQ(c.controlCount(), 2);
    EXPECT_EQ(c.getPoint(2, &p), 0); // no bend point
    EXPECT_EQ(c.setPoint(2, &m), 0);
    EXPECT_EQ(c.insertPoint(&m), 1); // before the end
    EXPECT_EQ(c.insertPoint(&n), 1);
    EXPECT_EQ(c.controlCount(), 4);
    EXPECT_EQ(c.insertPoint(&n), 0); // four already
    EXPECT_EQ(c.controlCount(), 4);
    // Bends keep their order of insertion and stay ahead of the end: m with x 50 is handle 2, n
    // with x 60 is handle 3, and b with x 90 is still handle 4.
    ASSERT_EQ(c.getPoint(2, &p), 1);
    EXPECT_EQ(p.x(), 50);
    ASSERT_EQ(c.getPoint(3, &p), 1);
    EXPECT_EQ(p.x(), 60);
    ASSERT_EQ(c.getPoint(4, &p), 1);
    EXPECT_EQ(p.x(), 90);
    EXPECT_EQ(c.getPoint(5, &p), 0);
    EXPECT_EQ(c.getPoint(0, &p), 0);
    VLocation moved(70, 70);
    EXPECT_EQ(c.setPoint(3, &moved), 1);
    // Interior points are the bends without start and end, so index 1 of this array is handle 3.
    VPointArray interior;
    c.interiorPointsTo(&interior);
    EXPECT_EQ(interior.count(), 2);
    EXPECT_EQ(interior.at(1), (VPointArray::Point{70, 70}));
    EXPECT_EQ(c.removePoint(3), 1);
    EXPECT_EQ(c.removePoint(3), 0); // three points have no third handle
    // The array still holds two points from the earlier call. A count of 1 shows that it is
    // refilled and not appended to.
    c.interiorPointsTo(&interior);
    EXPECT_EQ(interior.count(), 1);
    EXPECT_EQ(c.removePoint(2), 1);
    EXPECT_EQ(c.removePoint(2), 0);
    EXPECT_EQ(c.removePoint(1), 0); // the start is never removed
    // The end may go even when no bend is left, which leaves the start alone.
    EXPECT_EQ(c.removePoint(4), 1);
    EXPECT_EQ(c.controlCount(), 1);
}

// A bend needs an end to stand before. With fewer than two points insertPoint stores nothing but
// still returns 1, so only controlCount tells whether a point was added.
TEST(MapCurvePoints, InsertOnASinglePointChangesNothing) {
    MapCurve c;
    VLocation a(1, 2);
    EXPECT_EQ(c.insertPoint(&a), 1);
    EXPECT_EQ(c.controlCount(), 0);
    c.setPoint(1, &a);
    EXPECT_EQ(c.insertPoint(&a), 1);
    EXPECT_EQ(c.controlCount(), 1);
}

// Surplus points are dropped from the middle, so that the link still ends where it did: of six
// points, indices 0, 1, 2 and 5 remain. Four kept points then give 3 * 11 = 33 polyline points.
TEST(MapCurvePoints, MoreThanFourKeepTheFirstThreeAndTheLast) {
    MapCurve c;
    setCurve(c, {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}, {50, 10}});
    VPointArray control;
    c.controlPointsTo(&control);
    VPointArray expected = points({{0, 0}, {10, 10}, {20, 0}, {50, 10}});
    EXPECT_TRUE(control.isEqual(&expected));
    EXPECT_EQ(c.polylinePoints().size(), 33u);
}

// The expected handle is 0 where no square holds the point.
struct HandleCase {
    int16_t x, y;
    int16_t handle;
};

class HitHandle : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HitHandle, SquaresCentredOnThePoints) {
    MapCurve c;
    // The third point lies close to the end, so that their squares overlap.
    setCurve(c, {{100, 100}, {200, 150}, {300, 100}, {310, 100}});
    VLocation p(GetParam().x, GetParam().y);
    EXPECT_EQ(c.hitHandle(&p), GetParam().handle);
}

// The squares reach one unit less to the right and downwards: around 100, the values 94 to 105 hit
// while 93 and 106 miss. The third handle's square is one unit larger each way, 293 to 306 around
// x 300. Where it overlaps the end square, as at 305, handle 3 wins over 4.
INSTANTIATE_TEST_SUITE_P(
    Squares, HitHandle,
    ::testing::Values(HandleCase{100, 100, 1}, HandleCase{94, 94, 1}, HandleCase{105, 105, 1},
                      HandleCase{106, 100, 0}, HandleCase{100, 106, 0}, HandleCase{93, 100, 0},
                      HandleCase{194, 144, 2}, HandleCase{205, 155, 2}, HandleCase{206, 150, 0},
                      HandleCase{293, 93, 3}, HandleCase{306, 106, 3}, HandleCase{307, 100, 4},
                      HandleCase{305, 100, 3}, // in both the third and the end square
                      HandleCase{315, 105, 4}, HandleCase{316, 100, 0}));

// With a single bend the last point is still handle 4, and handle 3 is left out.
TEST(MapCurveHit, HandlesOfAThreePointCurve) {
    MapCurve c;
    setCurve(c, {{0, 0}, {50, 50}, {100, 0}});
    VLocation bend(50, 50), end(100, 0), start(0, 0);
    EXPECT_EQ(c.hitHandle(&bend), 2);
    EXPECT_EQ(c.hitHandle(&end), 4);
    EXPECT_EQ(c.hitHandle(&start), 1);
}

struct CurveHitCase {
    int16_t x, y;
    int16_t hit;
};

class HitCurve : public ::testing::TestWithParam<CurveHitCase> {};

// The slanted ends make the band uneven around the end points. At x = 0 the left edge passes
// through y 50, so 45 is inside and 55 outside; at x = 100 the right edge does the same, so 55 is
// inside and 43 outside.
TEST_P(HitCurve, BandAroundEachSegment) {
    MapCurve c;
    setCurve(c, {{0, 50}, {100, 50}});
    VLocation p(GetParam().x, GetParam().y);
    EXPECT_EQ(c.hitCurve(&p), GetParam().hit) << GetParam().x << "," << GetParam().y;
}

// The band of a level segment leaning right is the parallelogram (-10, 40), (10, 60),
// (110, 60), (90, 40).
INSTANTIATE_TEST_SUITE_P(Level, HitCurve,
                         ::testing::Values(CurveHitCase{50, 50, 1}, CurveHitCase{50, 41, 1},
                                           CurveHitCase{50, 58, 1}, CurveHitCase{50, 39, 0},
                                           CurveHitCase{50, 61, 0}, CurveHitCase{0, 45, 1},
                                           CurveHitCase{0, 55, 0}, CurveHitCase{100, 55, 1},
                                           CurveHitCase{100, 43, 0}, CurveHitCase{200, 50, 0},
                                           CurveHitCase{-11, 45, 0}));

TEST(MapCurveHit, CurvedLinkIsHitAlongItsBends) {
    MapCurve c;
    setCurve(c, {{0, 100}, {100, 20}, {200, 100}});
    const MapCurve::Points& line = c.polylinePoints();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        // Equal neighbours occur where rounding or the doubled bend puts two points together. Such
        // a pair has no band, so its middle proves nothing.
        if (line[i] == line[i + 1])
            continue;
        VLocation mid(int16_t((line[i].x + line[i + 1].x) / 2),
                      int16_t((line[i].y + line[i + 1].y) / 2));
        EXPECT_EQ(c.hitCurve(&mid), 1) << mid.x() << "," << mid.y();
    }
    // At x = 100 the curve is at its bend, y 20, so y 90 lies deep inside the arch and far from
    // the line.
    VLocation below(100, 90);
    EXPECT_EQ(c.hitCurve(&below), 0);
}

// Without a length there is no direction to lay a band along, so even a point exactly on the link
// misses.
TEST(MapCurveHit, CoincidentPointsHaveNoBand) {
    MapCurve c;
    setCurve(c, {{30, 30}, {30, 30}});
    VLocation p(30, 30);
    EXPECT_EQ(c.hitCurve(&p), 0);
}

// ---- Extent and bounds ------------------------------------------------------------------

struct ExtentCase {
    const char* name;
    P from, to;
    int16_t selected;
    int16_t minX, minY, maxX, maxY;
    // The rectangle expected from boundsRect is the extent widened by 5 on each side: 20 becomes
    // 15 and 120 becomes 125.
    int16_t l, t, r, b;
};

class Extent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extent, EnclosesThePolyline) {
    const ExtentCase& k = GetParam();
    MapCurve c;
    setCurve(c, {k.from, k.to});
    c.select(k.selected);
    // extent only widens the values it is given, so min starts high and max low. In farEdge the
    // whole curve lies above 10000, so min keeps its starting value and the selection margin then
    // makes it 9998.
    VLocation min(10000, 10000), max(0, 0);
    c.extent(&min, &max);
    EXPECT_EQ(min.x(), k.minX);
    EXPECT_EQ(min.y(), k.minY);
    EXPECT_EQ(max.x(), k.maxX);
    EXPECT_EQ(max.y(), k.maxY);
    VRectangle bounds;
    c.boundsRect(&bounds);
    EXPECT_EQ(bounds.left(), k.l);
    EXPECT_EQ(bounds.top(), k.t);
    EXPECT_EQ(bounds.right(), k.r);
    EXPECT_EQ(bounds.bottom(), k.b);
}

// Selection widens the extent by 2 on each side: 20 becomes 18 and 120 becomes 122. In
// selectedAtCorner the minimum would be 1 - 2 = -1 and is held at 0, from which boundsRect still
// goes on to -5. In farEdge the upper side stays at 32767 through both steps.
INSTANTIATE_TEST_SUITE_P(
    Curves, Extent,
    ::testing::Values(
        ExtentCase{"plain", {20, 80}, {120, 30}, 0, 20, 30, 120, 80, 15, 25, 125, 85},
        ExtentCase{"selected", {20, 80}, {120, 30}, 1, 18, 28, 122, 82, 13, 23, 127, 87},
        ExtentCase{"selectedAtCorner", {1, 1}, {50, 50}, 1, 0, 0, 52, 52, -5, -5, 57, 57},
        ExtentCase{"farEdge",
                   {32760, 32760},
                   {32767, 32767},
                   1,
                   9998,
                   9998,
                   32767,
                   32767,
                   9993,
                   9993,
                   32767,
                   32767}),
    [](const auto& info) { return std::string(info.param.name); });

// With no points to take in, the starting values 10000 and 0 remain and are widened by 5. The
// result is inverted, left 9995 beyond right 5, so it cannot be used like an ordinary rectangle.
TEST(MapCurveExtent, EmptyCurveAddsNothing) {
    MapCurve c;
    c.recompute();
    VRectangle bounds;
    c.boundsRect(&bounds);
    EXPECT_EQ(bounds.left(), 9995);
    EXPECT_EQ(bounds.top(), 9995);
    EXPECT_EQ(bounds.right(), 5);
    EXPECT_EQ(bounds.bottom(), 5);
}

TEST(MapCurveExtent, CurveBeyondTheCoordinateRangeIsHeldAtItsEdge) {
    MapCurve c;
    // The handle vector carries the curve past the 16-bit range: the curve keeps its shape in
    // 32 bits and is held to the range only where it is handed out.
    setCurve(c, {{-32768, -32768}, {32767, 32767}, {32767, -32768}});
    // Shows first that the 32-bit polyline really leaves the range, as the checks on the 16-bit
    // copy would otherwise prove nothing.
    int32_t widest = 0;
    for (const P& p : c.polylinePoints())
        widest = std::max(widest, p.x);
    EXPECT_GT(widest, 32767);
    VPointArray line;
    c.getPolyline(&line);
    ASSERT_EQ(line.count(), 22);
    for (const VPointArray::Point& p : line)
        EXPECT_LE(p.x, 32767);
    // Index 15 is the fifth point of the second piece, just after the bend, where the curve bulges
    // to the right. A coordinate that wrapped would be negative and still pass the loop above, so
    // the exact edge value is checked.
    EXPECT_EQ(line.at(15).x, 32767);
    VRectangle bounds;
    c.boundsRect(&bounds);
    EXPECT_EQ(bounds.right(), 32767);
    EXPECT_EQ(bounds.bottom(), 32767);
    const MapCurve::Points& all = c.polylinePoints();
    VLocation mid(int16_t((all[3].x + all[4].x) / 2), int16_t((all[3].y + all[4].y) / 2));
    EXPECT_EQ(c.hitCurve(&mid), 1);
    VLocation edge(32767, 32767);
    c.hitCurve(&edge); // held corners, no overflow
}

// ---- Drawing ----------------------------------------------------------------------------

class CurveDrawing : public ::testing::Test {
protected:
    // The application object is set up before any image or port work, and the white fill gives
    // each test a known background to compare with.
    void SetUp() override {
        gdi::ensureApplication();
        image().fill(0xFFFFFFFFu);
        ASSERT_TRUE(port.open());
    }
    void TearDown() override { port.close(); }
    QImage& image() { return gdi::bitmap(bm.bitmapHandle())->image; }
    // Drops the alpha byte, so opaque white reads as 0xFFFFFF and black as 0.
    uint32_t at(int x, int y) { return image().pixel(x, y) & 0xFFFFFF; }
    bool allWhite() {
        for (int y = 0; y < image().height(); ++y)
            for (int x = 0; x < image().width(); ++x)
                if (at(x, y) != 0xFFFFFF)
                    return false;
        return true;
    }

    // The port is built on the address of this bitmap, so the bitmap must be declared first:
    // members are created in this order and destroyed in reverse.
    VBitMap bm{300, 200};
    MapPort port{&bm};
};

TEST_F(CurveDrawing, LineInThePenArrowheadAndHandlesBlack) {
    MapCurve c;
    setCurve(c, {{20, 100}, {150, 40}, {280, 100}});
    c.select(1);
    VPen red(0x0000FF);
    port.usePen(&red);
    c.draw(&port);
    EXPECT_EQ(port.pen(), &red); // given back
    EXPECT_EQ(port.pen()->width(), 0);
    EXPECT_EQ(at(150, 40), 0u); // the bend point's square
    EXPECT_EQ(at(152, 42), 0u);
    EXPECT_EQ(at(20, 100), 0u); // start square
    EXPECT_EQ(at(23, 103), 0u);
    EXPECT_EQ(at(280, 100), 0u); // end square
    // The line between two handles is red.
    const P& mid = c.polylinePoints()[5];
    EXPECT_EQ(at(mid.x, mid.y), 0xFF0000u); // Qt's order: red high
    // Erasing has to cover the arrowhead and the handles as well as the line, so the whole image
    // is checked.
    c.erase(&port, 0);
    EXPECT_TRUE(allWhite());
}

TEST_F(CurveDrawing, UnselectedHasNoHandles) {
    MapCurve c;
    setCurve(c, {{20, 100}, {150, 40}, {280, 100}});
    VPen red(0x0000FF);
    port.usePen(&red);
    c.draw(&port);
    // Both pixels lie within 3 of a control point, where a selected curve shows its squares.
    EXPECT_EQ(at(23, 103), 0xFFFFFFu);
    EXPECT_EQ(at(152, 42), 0xFFFFFFu);
    const MapCurve::Points& arrow = c.arrowPoints();
    ASSERT_EQ(arrow.size(), 3u);
    // The centroid lies inside the triangle, so the pixel there tests the fill and not only the
    // outline.
    int cx = (arrow[0].x + arrow[1].x + arrow[2].x) / 3;
    int cy = (arrow[0].y + arrow[1].y + arrow[2].y) / 3;
    EXPECT_EQ(at(cx, cy), 0u); // the arrowhead, black over the red line
    c.erase(&port, 0);
    EXPECT_TRUE(allWhite());
}

TEST_F(CurveDrawing, RubberCurveTwiceInRuleTenLeavesTheImage) {
    // Something to draw over.
    MapCurve under;
    setCurve(under, {{0, 0}, {300, 200}});
    under.draw(&port);
    QImage before = image().copy();
    MapCurve c;
    setCurve(c, {{20, 100}, {150, 40}, {200, 160}, {280, 100}});
    c.select(1);
    // A black pen in this rule inverts each pixel it touches, so a second identical pass restores
    // the image. Pixels covered twice within one pass, by line and square, can turn back to white,
    // which is why the check below reads a pixel beside the line.
    port.rule(R2_NOTXORPEN);
    c.drawRubber(&port, 1);
    EXPECT_NE(image(), before);
    EXPECT_EQ(at(152, 42), 0u); // a bend square, beside the line through it
    c.drawRubber(&port, 1);
    port.rule(R2_COPYPEN);
    EXPECT_EQ(image(), before);
}

TEST_F(CurveDrawing, NothingBelowTwoPoints) {
    MapCurve c;
    setCurve(c, {{50, 50}});
    // Even when selected and asked for the end handle, a curve of one point must leave the image
    // white.
    c.select(1);
    c.draw(&port);
    c.drawArrow(&port, 1, 1);
    EXPECT_TRUE(allWhite());
}

// The curve is not selected, so the square at its end comes from drawArrow alone. The pixel (283,
// 103) lies 3 beyond the tip, where neither line nor arrowhead reaches. Passing 1 to erase makes
// it cover that square too.
TEST_F(CurveDrawing, ForcedEndHandleIsErased) {
    MapCurve c;
    setCurve(c, {{20, 100}, {280, 100}});
    VBrush black(0, 0);
    port.useBrush(&black);
    c.drawArrow(&port, 1, 1);
    port.useBrush(nullptr);
    EXPECT_EQ(at(283, 103), 0u);
    c.erase(&port, 1);
    EXPECT_EQ(at(283, 103), 0xFFFFFFu);
}

} // namespace
