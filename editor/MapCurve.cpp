/*
 * Turns up to four control points into a polyline and an arrowhead, then draws, erases and
 * hit-tests the result. The control points are the source: recompute derives the polyline from
 * them and the arrowhead from the end of the polyline. Drawing, extent and hitCurve read these
 * derived lists as they stand, so a caller that changes control points must run recompute, or
 * recomputeCurve for the line alone, before it draws or tests. Handle squares and hitHandle read
 * the control points directly and see a change at once.
 */
#include "editor/MapCurve.h"

#include "editor/MapPort.h"
#include "platform/base/VLocation.h"
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBrush.h"
#include "platform/views/VPen.h"
#include "platform/views/VRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

V_DEFINE_CLASS(MapCurve, VObject)

namespace {

// With three control points a bend's handle is a quarter of the distance from first to last point,
// with four a sixth.
constexpr float kHandleDivisorThree = 4.0f;
constexpr float kHandleDivisorFour = 6.0f;
// Tied to the coefficients in bezierPiece, which hold for steps of one tenth. Another count here
// needs new coefficients there, or the pieces stop short of their end or run past it.
constexpr int kStepsPerPiece = 10;
constexpr double kArrowLength = 10.0;
constexpr double kArrowHalfWidth = 6 / 2;
constexpr int32_t kArrowReach = 4;
constexpr double kQuarterTurn = 1.57079632675;
// Control points have whole coordinates, so in buildCurve a difference below 0.9 means zero. In
// buildArrow the base centre is fractional, and this is a real tolerance around the horizontal.
constexpr float kLevel = 0.9f;
constexpr int16_t kEndSquare = 9;
constexpr int16_t kBendSquare = 6;
constexpr int16_t kHitSquare = 12;
constexpr int16_t kHitSquareThird = 14;
constexpr int32_t kBand = 10;
constexpr int32_t kSelectedMargin = 2;
constexpr int32_t kBoundsMargin = 5;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

VPointArray toPointArray(const MapCurve::Points& points) {
    VPointArray out;
    for (const MapCurve::Point& p : points)
        out.add(MapCurve::toCoord(p.x), MapCurve::toCoord(p.y));
    return out;
}

MapCurve::Point pointOf(const VPointArray::Point& p) {
    return {p.x, p.y};
}

bool inSquare(const VLocation* at, int16_t side, const VLocation* point) {
    VRectangle square(CenterDim, at->x(), at->y(), side, side);
    return square.contains(*point);
}

// Restores the port's pen and brush when the drawing step ends.
class PenAndBrush {
public:
    // Keeps the pointers, not copies, so the pen and brush the port had at this moment must
    // outlive the scope.
    explicit PenAndBrush(MapPort* port) : port(port), pen(port->pen()), brush(port->brush()) {}
    ~PenAndBrush() {
        port->usePen(pen);
        port->useBrush(brush);
    }
    // A copy would put the old pen and brush back a second time, at the end of its own life.
    PenAndBrush(const PenAndBrush&) = delete;
    PenAndBrush& operator=(const PenAndBrush&) = delete;

private:
    MapPort* port;
    VPen* pen;
    VBrush* brush;
};

} // namespace

MapCurve::MapCurve() = default;

MapCurve::~MapCurve() {
    freePoints();
}

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and throw
// the point to the other side of the map.
int16_t MapCurve::toCoord(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

void MapCurve::freePoints() {
    controlPoints.freeContents();
}

// Replaces the whole list, and a null argument leaves the curve empty. With six points, indices 0,
// 1, 2 and 5 are kept, so the curve still ends where the list ends. The polyline and arrowhead
// stay as they were until recompute.
void MapCurve::setControlPoints(const VPointArray* points) {
    freePoints();
    if (!points)
        return;
    int32_t n = points->count();
    for (int32_t i = 0; i < n; ++i) {
        // A longer list than the curve can take keeps its first three and its last point.
        if (n > MaxControlPoints && i >= MaxControlPoints - 1 && i != n - 1)
            continue;
        VPointArray::Point p = points->at(i);
        controlPoints.add(new VLocation(p.x, p.y));
    }
}

void MapCurve::controlPointsTo(VPointArray* out) const {
    if (!out)
        return;
    out->clear();
    for (VObject* o : controlPoints)
        out->add(*static_cast<VLocation*>(o));
}

void MapCurve::interiorPointsTo(VPointArray* out) const {
    if (!out)
        return;
    out->clear();
    int32_t n = controlPoints.count();
    if (n >= 3)
        out->add(*controlPoints.at<VLocation>(1));
    if (n == 4)
        out->add(*controlPoints.at<VLocation>(2));
}

// Handles name roles, not positions. The end is the last point whatever the count, so handle 4 is
// index 1 of two points and index 2 of three. That is why the third handle needs four points: with
// three, index 2 is already the end. A single point counts as the start.
int32_t MapCurve::indexOf(int16_t handle) const {
    int32_t n = controlPoints.count();
    switch (handle) {
    case HandleStart:
        return n >= 1 ? 0 : -1;
    case HandleSecond:
        return n >= 3 ? 1 : -1;
    case HandleThird:
        return n >= 4 ? 2 : -1;
    case HandleEnd:
        return n >= 2 ? n - 1 : -1;
    default:
        return -1;
    }
}

// The location still belongs to the collection, and setPoint or removePoint on the same handle
// frees it, so don't hold the pointer across those calls.
VLocation* MapCurve::pointAt(int16_t handle) const {
    int32_t i = indexOf(handle);
    return i < 0 ? nullptr : controlPoints.at<VLocation>(i);
}

int16_t MapCurve::getPoint(int16_t handle, VLocation* out) const {
    VLocation* p = pointAt(handle);
    if (!p || !out)
        return 0;
    *out = *p;
    return 1;
}

int16_t MapCurve::setPoint(int16_t handle, const VLocation* point) {
    if (!point)
        return 0;
    int32_t n = controlPoints.count();
    // A curve can be built by setting the start and then the end, as these two cases append.
    // Setting the end of an empty curve falls through to indexOf and fails with 0.
    if ((handle == HandleStart && n == 0) || (handle == HandleEnd && n == 1)) {
        controlPoints.add(new VLocation(*point));
        return 1;
    }
    int32_t i = indexOf(handle);
    if (i < 0)
        return 0;
    // replaceAt hands back the location it displaced, which has to be freed here because nothing
    // else holds it.
    controlPoints.replaceAt(i, new VLocation(*point))->free();
    return 1;
}

// The result says whether there was room, not whether a point went in: with fewer than two points,
// or a null point, the list is unchanged and the result is still 1.
int16_t MapCurve::insertPoint(const VLocation* point) {
    int32_t n = controlPoints.count();
    if (n >= MaxControlPoints)
        return 0;
    if (n <= 1 || !point)
        return 1;
    // Inserting at the last index pushes the end point up by one, so A, B becomes A, P, B and the
    // end handle keeps its point.
    controlPoints.insertAt(n - 1, new VLocation(*point));
    return 1;
}

// The start can't be removed. Removing the end makes the point before it the new end, and removing
// the second of four turns the third into the second.
int16_t MapCurve::removePoint(int16_t handle) {
    if (handle != HandleSecond && handle != HandleThird && handle != HandleEnd)
        return 0;
    int32_t i = indexOf(handle);
    if (i < 0)
        return 0;
    controlPoints.removeAt(i)->free();
    return 1;
}

// The arrowhead is cleared before the early return, so a curve that has become too short doesn't
// keep its old one.
void MapCurve::recompute() {
    arrow.clear();
    recomputeCurve();
    // A curve of a single point has no direction.
    if (polyline.size() < 2)
        return;
    Point tip;
    Point reference;
    // Two control points give a straight line, whose start serves as the direction however short
    // the line is.
    if (controlPoints.count() == 2) {
        tip = polyline[1];
        reference = polyline[0];
    } else {
        // The last stretch of a curve can be too short to give the arrow its direction.
        tip = polyline.back();
        reference = polyline[1];
        // Three control points give 22 polyline points and four give 33, so the subtraction can't
        // wrap. The walk ends before index 0, and if no point is far enough away the reference
        // stays at index 1.
        for (size_t i = polyline.size() - 2; i >= 1; --i) {
            const Point& p = polyline[i];
            // Measured as the sum of both distances: from a tip at (100, 100) the point (98, 98)
            // gives 4 and is passed over, (97, 98) gives 5 and is taken.
            if (std::abs(p.x - tip.x) + std::abs(p.y - tip.y) > kArrowReach) {
                reference = p;
                break;
            }
        }
    }
    buildArrow(reference, tip, &arrow);
}

// Leaves the arrowhead untouched, so it still belongs to the last recompute.
void MapCurve::recomputeCurve() {
    VPointArray control;
    controlPointsTo(&control);
    polyline.clear();
    buildCurve(&control, &polyline);
}

// Appends to out without clearing it. One or two points are copied straight through; from three
// on, neighbouring points are joined by Bezier pieces.
void MapCurve::buildCurve(const VPointArray* control, Points* out) {
    int32_t n = control->count();
    if (n <= 2) {
        for (const VPointArray::Point& p : *control)
            out->push_back(pointOf(p));
        return;
    }
    n = std::min(n, MaxControlPoints);
    VPointArray::Point first = control->at(0);
    VPointArray::Point last = control->at(n - 1);
    // The handle vector is parallel to the line from first to last point. From (0, 0) to (30, 40)
    // with three points, the length is 50 / 4 = 12.5 and the vector comes out as about (7.5, 10).
    float k = n == 3 ? kHandleDivisorThree : kHandleDivisorFour;
    float dx = float(last.x) - float(first.x);
    float dy = float(last.y) - float(first.y);
    float length = std::sqrt(dx * dx + dy * dy) / k;
    // Measured from the vertical, so the sine gives x and the cosine y. Absolute values keep it
    // within a quarter turn and the signs are put back afterwards; the level case also avoids
    // dividing by zero.
    float angle;
    if (std::fabs(dy) < kLevel)
        angle = float(kQuarterTurn);
    else if (std::fabs(dx) < kLevel)
        angle = 0.0f;
    else
        angle = std::atan(std::fabs(dx) / std::fabs(dy));
    float hx = length * std::sin(angle);
    float hy = length * std::cos(angle);
    if (dx < 0)
        hx = -hx;
    if (dy < 0)
        hy = -hy;

    // Sign 1 gives the handle leaving a bend, -1 the one arriving at it and 0 the point itself.
    // Equal and opposite handles at a bend let the two pieces meet without a kink.
    auto at = [&](int32_t i, float sign, float q[2]) {
        VPointArray::Point p = control->at(i);
        q[0] = float(p.x) + sign * hx;
        q[1] = float(p.y) + sign * hy;
    };
    // Each piece runs from one control point to the next; the end points repeat as their
    // own handles, the bend points are passed along the chord's direction.
    for (int32_t i = 0; i + 1 < n; ++i) {
        float q[4][2];
        at(i, 0.0f, q[0]);
        at(i, i == 0 ? 0.0f : 1.0f, q[1]);
        at(i + 1, i + 1 == n - 1 ? 0.0f : -1.0f, q[2]);
        at(i + 1, 0.0f, q[3]);
        bezierPiece(q, out);
    }
}

// Evaluates the cubic by forward differences: the coefficients give the first, second and third
// difference for a step of 0.1, and the loop then needs additions alone. It appends 11 points,
// both ends included, so a bend shared by two pieces is appended by both.
void MapCurve::bezierPiece(const float q[4][2], Points* out) {
    float p[2];
    float d1[2];
    float d2[2];
    float d3[2];
    for (int c = 0; c < 2; ++c) {
        d3[c] = -0.006f * q[0][c] + 0.018f * q[1][c] - 0.018f * q[2][c] + 0.006f * q[3][c];
        d2[c] = 0.054f * q[0][c] - 0.102f * q[1][c] + 0.042f * q[2][c] + 0.006f * q[3][c];
        d1[c] = -0.271f * q[0][c] + 0.243f * q[1][c] + 0.027f * q[2][c] + 0.001f * q[3][c];
        p[c] = q[0][c];
    }
    auto append = [&] { out->push_back({int32_t(std::trunc(p[0])), int32_t(std::trunc(p[1]))}); };
    append();
    // Each difference is added before it is itself updated; another order would bend the curve.
    // With x values 0, 10, 20, 30 the first difference is 3 and the others are 0, so x advances 0,
    // 3, 6 and so on to 30, up to float rounding.
    for (int step = 0; step < kStepsPerPiece; ++step) {
        for (int c = 0; c < 2; ++c) {
            p[c] += d1[c];
            d1[c] += d2[c];
            d2[c] += d3[c];
        }
        append();
    }
}

// The equality test also guards the divisions by length below.
int16_t MapCurve::buildArrow(const Point& from, const Point& tip, Points* out) {
    if (from == tip)
        return 0;
    double dx = double(tip.x) - from.x;
    double dy = double(tip.y) - from.y;
    double length = std::sqrt(dx * dx + dy * dy);
    // The centre of the arrowhead's base, ten units back from the tip.
    double bx = tip.x - kArrowLength * dx / length;
    double by = tip.y - kArrowLength * dy / length;
    double angle;
    if (std::fabs(tip.y - by) < double(kLevel))
        angle = tip.x > bx ? kQuarterTurn : -kQuarterTurn;
    else
        angle = std::atan((tip.x - bx) / (tip.y - by));
    // The offset from the base centre to a corner, at right angles to the shaft. From (0, 20) to a
    // tip at (50, 20) the centre is (40, 20) and the corners are (40, 23) and (40, 17). For an
    // upward arrow the corners swap sides, which leaves the triangle the same.
    double wc = kArrowHalfWidth * std::cos(angle);
    double ws = kArrowHalfWidth * std::sin(angle);
    auto rounded = [](double v) { return int32_t(std::trunc(v + 0.5)); };
    out->push_back({rounded(bx - wc), rounded(by + ws)});
    out->push_back({rounded(bx + wc), rounded(by - ws)});
    out->push_back(tip);
    return 1;
}

void MapCurve::getPolyline(VPointArray* out) const {
    if (out)
        *out = toPointArray(polyline);
}

// Widens the box passed in rather than starting a new one, so several shapes can be gathered into
// one box. The arrowhead's corners aren't measured.
void MapCurve::extent(VLocation* min, VLocation* max) const {
    if (!min || !max)
        return;
    int32_t x0 = min->x(), y0 = min->y(), x1 = max->x(), y1 = max->y();
    for (const Point& p : polyline) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (selected) {
        x0 = std::max<int32_t>(x0 - kSelectedMargin, 0);
        y0 = std::max<int32_t>(y0 - kSelectedMargin, 0);
        x1 += kSelectedMargin;
        y1 += kSelectedMargin;
    }
    min->set(toCoord(x0), toCoord(y0));
    max->set(toCoord(x1), toCoord(y1));
}

void MapCurve::boundsRect(VRectangle* out) const {
    if (!out)
        return;
    // Seeds chosen to give way to polyline points between 0 and 10000, since extent can do no more
    // than widen them.
    VLocation min(10000, 10000);
    VLocation max(0, 0);
    extent(&min, &max);
    out->set(Corners, toCoord(int32_t(min.x()) - kBoundsMargin),
             toCoord(int32_t(min.y()) - kBoundsMargin), toCoord(int32_t(max.x()) + kBoundsMargin),
             toCoord(int32_t(max.y()) + kBoundsMargin));
}

// Gives the handle number or 0. It doesn't look at the selected state, so a caller that wants hits
// on visible handles must check that itself.
int16_t MapCurve::hitHandle(const VLocation* point) const {
    if (!point)
        return 0;
    struct Test {
        int16_t handle;
        int16_t side;
    };
    // The first match wins where squares overlap: a start and an end on the same spot report the
    // start, and the third handle goes before the second.
    static constexpr Test order[] = {{HandleThird, kHitSquareThird},
                                     {HandleSecond, kHitSquare},
                                     {HandleStart, kHitSquare},
                                     {HandleEnd, kHitSquare}};
    for (const Test& t : order) {
        VLocation* p = pointAt(t.handle);
        if (p && inSquare(p, t.side, point))
            return t.handle;
    }
    return 0;
}

int16_t MapCurve::hitCurve(const VLocation* point) const {
    if (!point)
        return 0;
    const int32_t px = point->x(), py = point->y();
    const int32_t w = kBand;
    for (size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Point& a = polyline[i];
        const Point& b = polyline[i + 1];
        // A cheap test against the segment's box grown by the band, which saves building a region
        // for segments far from the point.
        if (px < std::min(a.x, b.x) - w || px >= std::max(a.x, b.x) + w ||
            py < std::min(a.y, b.y) - w || py >= std::max(a.y, b.y) + w)
            continue;
        // The band's corners lie diagonally across the segment's direction.
        bool down = b.y > a.y;
        bool right = b.x > a.x;
        // For a segment from (0, 0) to (100, 50) the offset is (10, -10), giving the corners (10,
        // -10), (-10, 10), (90, 60) and (110, 40). Listing both corners at one end before those at
        // the other keeps the outline from crossing itself.
        int32_t sx = down && right ? 1 : -1;
        int32_t sy = !down && !right ? 1 : -1;
        Points band = {{a.x + sx * w, a.y + sy * w},
                       {a.x - sx * w, a.y - sy * w},
                       {b.x - sx * w, b.y - sy * w},
                       {b.x + sx * w, b.y + sy * w}};
        VPointArray polygon = toPointArray(band);
        VRegion region(&polygon, ALTERNATE);
        if (region.contains(*point))
            return 1;
    }
    return 0;
}

void MapCurve::drawHandleSquare(MapPort* port, const VLocation* at, int16_t side) {
    VRectangle square(CenterDim, at->x(), at->y(), side, side);
    port->fillRect(&square);
}

void MapCurve::drawInteriorHandles(MapPort* port) {
    VLocation* second = pointAt(HandleSecond);
    VLocation* third = pointAt(HandleThird);
    if (second)
        drawHandleSquare(port, second, kBendSquare);
    if (third)
        drawHandleSquare(port, third, kBendSquare);
}

void MapCurve::draw(MapPort* port) {
    if (!port || controlPoints.count() < 2)
        return;
    // The line uses the pen the port already has, so this comes before the switch to black for the
    // handles and arrowhead.
    VPointArray line = toPointArray(polyline);
    port->polyline(&line);
    PenAndBrush keep(port);
    VPen pen(kBlack, 0, PS_SOLID);
    VBrush brush(kBlack, kBlack);
    port->usePen(&pen);
    port->useBrush(&brush);
    if (selected) {
        drawInteriorHandles(port);
        // The count check at the top guarantees a start point. The end square is left to
        // drawArrow, which paints it over the arrowhead.
        drawHandleSquare(port, pointAt(HandleStart), kEndSquare);
    }
    drawArrow(port, 1, 0);
}

// Paints the same shapes in white, so it must run while the lists and control points still match
// what is on the screen. A nonzero forceEndHandle wipes the end square even when the curve is no
// longer selected.
void MapCurve::erase(MapPort* port, int16_t forceEndHandle) {
    if (!port || controlPoints.count() < 2)
        return;
    // White must overwrite whatever is there, so an inverting rule set by the caller is put aside
    // and restored at the end.
    int16_t rule = port->rule(R2_COPYPEN);
    PenAndBrush keep(port);
    VPen pen(kWhite, 0, PS_SOLID);
    VBrush brush(kWhite, kWhite);
    port->usePen(&pen);
    port->useBrush(&brush);
    VPointArray line = toPointArray(polyline);
    port->polyline(&line);
    if (selected) {
        drawInteriorHandles(port);
        drawHandleSquare(port, pointAt(HandleStart), kEndSquare);
    }
    drawArrow(port, 1, forceEndHandle);
    port->rule(rule);
}

void MapCurve::drawRubber(MapPort* port, int16_t withHandles) {
    if (!port)
        return;
    // penWidth changes the pen in use, so its width is kept and put back once the thin line is
    // drawn.
    int16_t width = port->pen()->width();
    port->penWidth(0);
    VPointArray line = toPointArray(polyline);
    port->polyline(&line);
    port->penWidth(width);
    if (!withHandles)
        return;
    // Handles are black whatever the link's colour, so that rule 10 inverts them.
    VBrush black(kBlack, kBlack);
    VBrush* previous = port->useBrush(&black);
    drawInteriorHandles(port);
    // Unlike draw, this method accepts a curve without points, so the start has to be checked.
    if (selected && pointAt(HandleStart))
        drawHandleSquare(port, pointAt(HandleStart), kEndSquare);
    port->useBrush(previous);
}

// Without a complete triangle nothing is drawn, the end square included.
void MapCurve::drawArrow(MapPort* port, int16_t fill, int16_t forceEndHandle) {
    if (!port || arrow.size() <= 2)
        return;
    // These settings aren't restored here; draw and erase call this with a temporary pen of their
    // own in place.
    port->penType(PS_SOLID);
    port->penWidth(0);
    VPointArray triangle = toPointArray(arrow);
    VRegion region(&triangle, ALTERNATE);
    // The triangle is filled in either case; the fill argument adds its outline.
    port->fillRegion(&region);
    if (fill)
        port->drawPolygon(&triangle);
    VLocation* end = pointAt(HandleEnd);
    if ((selected || forceEndHandle) && end)
        drawHandleSquare(port, end, kEndSquare);
}
