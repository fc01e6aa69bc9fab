/*
 * Draws and hit-tests a diamond centred on its component's location, and picks the corner where a
 * link attaches. Position and size are read from the component on every call, so a moved component
 * needs no refresh here. vertices supplies nested diamonds to drawing and hitTest, and hitPart
 * turns hitTest's answers into a part. For links, positionTypeAt finds the nearest corner,
 * positionAt stores its type in a new position, and endPoints turns a stored type back into a
 * point.
 */
#include "editor/MapDiamond.h"

#include "dialogs/CondLinkDlg.h"
#include "editor/MapBox.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "foundation/AppError.h"
#include "frame/KelvoView.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfPosition.h"
#include "platform/base/VPointArray.h"
#include "platform/views/VPen.h"
#include "platform/views/VRegion.h"

#include <climits>
#include <cstdlib>
#include <new>

V_DEFINE_CLASS(MapDiamond, MapAnchor)

namespace {

constexpr int16_t MSG_CANNOT_CONTINUE = 4010;
constexpr int16_t POSITION_AT_LINE = 520;
constexpr int16_t VIEW_MISSING_INFORMATION = 3;
constexpr int16_t CORNER_SQUARE = 7;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t RED = 0x0000FF;

bool inPolygon(const VPointArray& corners, const VLocation& p) {
    VRegion region(&corners, ALTERNATE);
    return region.contains(p);
}

} // namespace

MapDiamond::MapDiamond() = default;

MapDiamond::MapDiamond(MapView* view, WfConditional* conditional) : MapAnchor(view, conditional) {}

MapDiamond::~MapDiamond() = default;

// Null for a missing component as well as for one of another type, which editProperties relies on
// to do nothing.
WfConditional* MapDiamond::conditional() const {
    return dynamic_cast<WfConditional*>(component);
}

void MapDiamond::vertices(VPointArray* out, int16_t kind) {
    if (!out)
        return;
    out->clear();
    if (!component)
        return;
    // Positive values push the corners outward. For a component of 60 by 40 at (100, 100) the left
    // corner is x 70 for the outline, 80 for the body and 60 for the link ring.
    const int32_t d = kind == HIT_BODY ? -BodyInset : kind == HIT_LINK ? RingOutset : 0;
    const int32_t x = component->location.x(), y = component->location.y();
    // Whole-number halves: a width of 61 gives 30 on both sides, which keeps the diamond symmetric
    // about its centre.
    const int32_t hw = component->width() / 2, hh = component->height() / 2;
    out->add(clamp16(x - hw - d), clamp16(y));
    out->add(clamp16(x), clamp16(y + hh + d));
    out->add(clamp16(x + hw + d), clamp16(y));
    out->add(clamp16(x), clamp16(y - hh - d));
}

void MapDiamond::drawDiamond(MapPort* port, VPointArray* corners) {
    if (!port || !corners || corners->count() < 4 || !component || component->hidden)
        return;
    VPen pen(BLACK, 0, PS_SOLID);
    VString missing;
    // The component is asked about missing information only under the matching view filter.
    if (view && view->viewFilter == VIEW_MISSING_INFORMATION &&
        component->hasMissingInfo(missing, 0))
        pen.color(RED);
    if (component->collapsed)
        pen.width(2);
    VPen* previous = port->usePen(&pen);
    VPointArray closed = *corners;
    // The first corner is repeated because a polyline doesn't close itself; without it the side
    // from top to left would be absent.
    closed.add(corners->at(0).x, corners->at(0).y);
    port->polyline(&closed);
    port->usePen(previous);
    // The focus frame is drawn after the caller's pen is back, two units wider and higher than the
    // component, the same rectangle that bounds reports.
    if (selected) {
        VRectangle frame =
            MapBox::centered(component->location.x(), component->location.y(),
                             int32_t(component->width()) + 2, int32_t(component->height()) + 2)
                .rect();
        port->drawFocusRect(&frame);
    }
}

// The result is 1 even when drawDiamond draws nothing, for instance for a hidden component.
int16_t MapDiamond::drawOutline(MapPort* port) {
    VPointArray corners;
    vertices(&corners, HIT_BOUNDS);
    drawDiamond(port, &corners);
    return 1;
}

int16_t MapDiamond::draw(MapPort* port) {
    return drawOutline(port);
}

int16_t MapDiamond::paintIn(MapPort* port, VRectangle* area) {
    if (!area)
        return 0;
    VRectangle body;
    bodyRect(&body);
    // The rectangles meeting, not a corner inside: a repaint of the diamond's middle alone
    // draws it too.
    if (!body.meets(*area))
        return 0;
    return draw(port);
}

// Widens the box passed in, comparing in 32 bits and clamping when the result is stored, so a
// shape near the edge of the range doesn't wrap.
int16_t MapDiamond::extent(VLocation* min, VLocation* max) {
    if (!min || !max || !component)
        return 0;
    MapBox box = MapBox::centered(component->location.x(), component->location.y(),
                                  component->width(), component->height());
    min->set(clamp16(std::min<int32_t>(min->x(), box.l)),
             clamp16(std::min<int32_t>(min->y(), box.t)));
    max->set(clamp16(std::max<int32_t>(max->x(), box.r)),
             clamp16(std::max<int32_t>(max->y(), box.b)));
    return 1;
}

// Two units larger than the component so that the focus frame falls within it. Without a component
// the result is an empty rectangle, still with 1.
int16_t MapDiamond::bounds(VRectangle* out) {
    if (!out)
        return 0;
    if (!component) {
        *out = VRectangle();
        return 1;
    }
    *out = MapBox::centered(component->location.x(), component->location.y(),
                            int32_t(component->width()) + 2, int32_t(component->height()) + 2)
               .rect();
    return 1;
}

// The order of the tests decides: corner squares, inner diamond, ring, then the rest of the
// rectangle. HIT_BOUNDS is answered by the plain rectangle before any of them.
int16_t MapDiamond::hitTest(VLocation* point, int16_t kind) {
    if (!point || !component || component->hidden)
        return 0;
    const MapBox box = MapBox::centered(component->location.x(), component->location.y(),
                                        component->width(), component->height());
    const bool inBox = box.contains(point->x(), point->y());
    if (kind == HIT_BOUNDS)
        return inBox ? 1 : 0;
    // On a selected diamond the corner squares of the surrounding rectangle count as body,
    // although they lie outside the inner diamond.
    if (selected && kind == HIT_BODY) {
        const MapBox squares[] = {
            MapBox::cornerSize(box.l, box.t, CORNER_SQUARE, CORNER_SQUARE),
            MapBox::cornerSize(box.l, box.b - CORNER_SQUARE, CORNER_SQUARE, CORNER_SQUARE),
            MapBox::cornerSize(box.r - CORNER_SQUARE, box.t, CORNER_SQUARE, CORNER_SQUARE),
            MapBox::cornerSize(box.r - CORNER_SQUARE, box.b - CORNER_SQUARE, CORNER_SQUARE,
                               CORNER_SQUARE)};
        for (const MapBox& s : squares)
            if (s.contains(point->x(), point->y()))
                return 1;
    }
    VPointArray corners;
    vertices(&corners, HIT_BODY);
    // A point in the inner diamond is settled here for either kind, which cuts the middle out of
    // the ring. With the left corners at 80 for the body and 60 for the ring, a point at x 75 on
    // the centre line goes on to count as link.
    if (inPolygon(corners, *point))
        return kind == HIT_BODY ? 1 : 0;
    vertices(&corners, HIT_LINK);
    if (inPolygon(corners, *point))
        return kind == HIT_LINK ? 1 : 0;
    // Inside the rectangle but outside the ring counts as body; a point outside both hits
    // nothing.
    return kind == HIT_BODY && inBox ? 1 : 0;
}

// Body is asked first, so a corner square that also reaches into the ring of a small selected
// diamond counts as body.
int16_t MapDiamond::hitPart(VLocation* point) {
    if (hitTest(point, HIT_BODY))
        return HIT_BODY;
    if (hitTest(point, HIT_LINK))
        return HIT_LINK;
    return 0;
}

void MapDiamond::editProperties(int16_t) {
    WfConditional* c = conditional();
    if (!c)
        return;
    KelvoView* app = view ? view->mainWindow() : nullptr;
    if (app)
        app->enterModal();
    int16_t ok = 0;
    {
        // The inner block destroys the dialog before modal mode is left, so the status has to be
        // copied out of it.
        CondLinkDlg dialog(view, c);
        ok = dialog.status();
    }
    if (app)
        app->leaveModal();
    // A dialog that doesn't end with 1 leaves both the modified mark and the undo manager alone.
    if (ok != 1)
        return;
    if (c->owner)
        c->owner->modified = 1;
    if (view && view->undoManager())
        view->undoManager()->release();
}

// Uses the same halves as vertices does for the outline, so link ends sit on the drawn corners.
// For an unknown type out is left unchanged.
bool MapDiamond::corner(int16_t type, VLocation* out) const {
    if (!component || !out)
        return false;
    const int32_t x = component->location.x(), y = component->location.y();
    const int32_t hw = component->width() / 2, hh = component->height() / 2;
    switch (type) {
    case DIAMOND_TOP:
        out->set(clamp16(x), clamp16(y - hh));
        return true;
    case DIAMOND_LEFT:
        out->set(clamp16(x - hw), clamp16(y));
        return true;
    case DIAMOND_BOTTOM:
        out->set(clamp16(x), clamp16(y + hh));
        return true;
    case DIAMOND_RIGHT:
        out->set(clamp16(x + hw), clamp16(y));
        return true;
    default:
        return false;
    }
}

// Hands the caller a new object. If the allocation fails the error is reported and, should the
// report return, the result is null. The type stays 0 when there is no component.
WfPosition* MapDiamond::positionAt(int16_t x, int16_t y, int16_t originEnd) {
    VLocation point(x, y), in, out;
    int16_t type = 0;
    positionTypeAt(&point, &in, &out, &type);
    auto* position = new (std::nothrow) WfPosition(originEnd, 0, type);
    if (!position)
        AppError::report(MSG_CANNOT_CONTINUE, "mapdimnd", POSITION_AT_LINE);
    return position;
}

// Both ends get the same corner. A position whose type isn't one of the four corners gives 0 and
// leaves the outputs unchanged.
int16_t MapDiamond::endPoints(WfPosition* position, VLocation* incoming, VLocation* outgoing) {
    VLocation at;
    if (!position || !corner(position->loopPosition, &at))
        return 0;
    if (incoming)
        *incoming = at;
    if (outgoing)
        *outgoing = at;
    return 1;
}

int16_t MapDiamond::positionTypeAt(VLocation* point, VLocation* incoming, VLocation* outgoing,
                                   int16_t* type) {
    // Nothing to measure: the result is still 1, but the outputs keep what the caller put in them.
    if (!point || !component)
        return 1;
    // Left, top and right are taken only when strictly nearer than the corner before; the
    // bottom wins ties. A corner on the point ends the search.
    static constexpr int16_t order[] = {DIAMOND_LEFT, DIAMOND_TOP, DIAMOND_RIGHT, DIAMOND_BOTTOM};
    int16_t taken = DIAMOND_BOTTOM;
    int32_t best = INT32_MAX;
    for (int16_t t : order) {
        VLocation c;
        corner(t, &c);
        const int32_t d =
            std::abs(int32_t(point->x()) - c.x()) + std::abs(int32_t(point->y()) - c.y());
        // For a point at the centre of a 60 by 40 diamond the distances are left 30, top 20, right
        // 30, bottom 20. Top replaces left, right is refused, and bottom takes over on the tie.
        const bool nearer = t == DIAMOND_BOTTOM ? d <= best : d < best;
        if (nearer) {
            taken = t;
            best = d;
        }
        // Stopping here also keeps the bottom from taking a tie at zero.
        if (d == 0)
            break;
    }
    VLocation at;
    corner(taken, &at);
    if (incoming)
        *incoming = at;
    if (outgoing)
        *outgoing = at;
    if (type)
        *type = taken;
    return 1;
}
