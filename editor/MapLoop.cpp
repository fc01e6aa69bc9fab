/*
 * Turns a workflow's stored centre and size into the boxes and points used for painting, hit
 * testing, attaching links and resizing the loop. Positions are recomputed from the workflow on
 * each call, so a change to it needs no copying, only boundsValid cleared where the bounds depend
 * on it. A press on a corner handle sets the directions that later moves use to write a new width
 * into the workflow, and the release records that change for undo. The act cursors are shared by
 * the loops and live as long as at least one of them does.
 */
#include "editor/MapLoop.h"

#include "dialogs/WorkflowDlg.h"
#include "editor/MapColors.h"
#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "frame/KelvoView.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "model/WfPosition.h"
#include "model/WfWorkflow.h"
#include "platform/base/VPointArray.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VMouseCursor.h"
#include "platform/views/VPen.h"
#include "platform/views/VRegion.h"

#include <cmath>
#include <memory>

V_DEFINE_CLASS(MapLoop, MapAnchor)

int16_t MapLoop::loopCount = 0;

namespace {

// The least width a resize step can set. The height follows as half the width, so the smallest
// resized loop is 80 by 40.
constexpr int32_t MIN_WIDTH = 80;
constexpr int32_t HANDLE_SIZE = 7;
constexpr int16_t FILTER_MISSING_INFO = 3;

// Indexed by act position, so the order has to match the numbers that positionTypeAt gives.
const char* const actCursorNames[LOOP_ACT_COUNT] = {"InitCursor", "NegotCursor", "AgreeCursor",
                                                    "ComplCursor", "SatisCursor"};
// Filled when the first loop is made and null again after the last one is gone.
VMouseCursor* actCursors[LOOP_ACT_COUNT] = {};

// Arrowheads are drawn in this order of phases.
constexpr int16_t arrowOrder[4] = {3, 1, 0, 2};

// The corners that a handle press moves: x and y direction per handle square.
constexpr int16_t handleDirections[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Truncates towards zero, so half of 1 is 0. Callers that divide by the result have to deal with
// that.
int32_t half(int32_t v) {
    return v / 2;
}

} // namespace

MapLoop::MapLoop() {
    join();
}

// Without a workflow the loop gets no font of its own. The drawing and geometry methods test for
// the missing workflow themselves.
MapLoop::MapLoop(MapView* v, WfWorkflow* w) : MapAnchor(v, w), mapView(v), workflow(w) {
    join();
    if (mapView)
        appView = mapView->mainWindow();
    if (!workflow)
        return;
    // A stored size of 0 means that the workflow has no font of its own. The loop then takes a
    // copy of the fallback font's attributes, so that it owns a font object in both cases.
    if (workflow->fontSize != 0) {
        font = std::make_unique<MapFont>(workflow->fontFace.gets(), workflow->fontSize,
                                         workflow->fontBold, workflow->fontItalic, 0, 0);
    } else {
        const MapFont* d = fallbackFont(true);
        font = std::make_unique<MapFont>(d->face(), d->pointSize(), d->bold(), d->italic(), 0, 0);
    }
    setFont(font.get());
}

// Both constructors come through here, which keeps loopCount in step with the destructor's
// decrement.
void MapLoop::join() {
    cachesBounds = 1;
    if (loopCount < 1)
        for (int16_t i = 0; i < LOOP_ACT_COUNT; ++i)
            actCursors[i] = new VMouseCursor(actCursorNames[i]);
    ++loopCount;
}

// Pointers handed out by cursorFor dangle once the last loop has been destroyed. The slots are set
// to null so that cursorFor gives null until a new loop fills them again.
MapLoop::~MapLoop() {
    if (--loopCount <= 0) {
        loopCount = 0;
        for (VMouseCursor*& c : actCursors) {
            delete c;
            c = nullptr;
        }
    }
}

// The map window's own switches win. Without a window the application settings apply, the figures
// follow the owning process, and the filter is 0, so the missing mark is not drawn.
MapLoop::Display MapLoop::display() const {
    if (mapView)
        return {mapView->workflowTitle,         mapView->showTotal,   mapView->showQuadrants,
                mapView->showCustomerPerformer, mapView->dataDisplay, mapView->viewFilter};
    const int16_t data = workflow && workflow->owner ? workflow->owner->dataDisplay : 0;
    return {AppSettings.WorkflowTitle,
            AppSettings.ShowTotal,
            AppSettings.ShowQuads,
            AppSettings.ShowCustPerf,
            data,
            0};
}

// ---- Geometry ---------------------------------------------------------------------------

MapBox MapLoop::ellipse() const {
    if (!workflow)
        return {};
    return MapBox::centered(workflow->location.x(), workflow->location.y(), workflow->width(),
                            workflow->height());
}

// Reaches 4 units beyond the ellipse on each side. The phase, customer and performer labels are
// placed against this box, so changing the 8 moves them too.
MapBox MapLoop::ringBox() const {
    if (!workflow)
        return {};
    return MapBox::centered(workflow->location.x(), workflow->location.y(),
                            int32_t(workflow->width()) + 8, int32_t(workflow->height()) + 8);
}

// Lies 15 units inside the ellipse's box on each side: an 80 by 40 loop leaves a body area of 50
// by 10.
MapBox MapLoop::innerArea() const {
    if (!workflow)
        return {};
    return MapBox::centered(workflow->location.x(), workflow->location.y(),
                            int32_t(workflow->width()) - 30, int32_t(workflow->height()) - 30);
}

// Reaches 8 units out at the sides but only 3 at the top and bottom. An 80 by 40 loop gives 96 by
// 46.
MapBox MapLoop::attachmentRing() const {
    if (!workflow)
        return {};
    return MapBox::centered(workflow->location.x(), workflow->location.y(),
                            int32_t(workflow->width()) + 16, int32_t(workflow->height()) + 6);
}

void MapLoop::bodyRect(VRectangle* out) {
    if (out)
        *out = ellipse().rect();
}

// The list is emptied first, so an unknown phase leaves it without points. Coordinates are
// computed in 32 bits and clamped, which keeps a loop near the edge of the 16-bit range from
// wrapping round.
void MapLoop::arrowhead(int16_t phase, VPointArray* out) const {
    if (!out)
        return;
    out->clear();
    const MapBox e = ellipse();
    const int32_t x = workflow ? workflow->location.x() : 0;
    const int32_t y = workflow ? workflow->location.y() : 0;
    auto add = [&](int32_t px, int32_t py) { out->add(clamp16(px), clamp16(py)); };
    switch (phase) {
    case 3: // left end, pointing up
        add(e.l, y + 2), add(e.l, y + 7), add(e.l + 4, y + 6);
        break;
    case 1: // right end, pointing down
        add(e.r, y - 2), add(e.r, y - 7), add(e.r - 4, y - 6);
        break;
    case 0: // top, pointing right
        add(x - 6, e.t - 2), add(x - 2, e.t), add(x - 6, e.t + 3);
        break;
    case 2: // bottom, pointing left
        add(x + 6, e.b + 2), add(x + 2, e.b), add(x + 6, e.b - 3);
        break;
    default:
        break;
    }
}

// Works on the bounds, labels included, so the handles can stand well away from the ellipse.
// Corners 2 and 3 are on the right and odd corners at the bottom, the same numbering that
// handleDirections uses.
MapBox MapLoop::handleSquare(int16_t corner) {
    VRectangle b;
    bounds(&b);
    const int32_t x = corner >= 2 ? int32_t(b.right()) - HANDLE_SIZE : b.left();
    const int32_t y = corner % 2 ? int32_t(b.bottom()) - HANDLE_SIZE : b.top();
    return MapBox::cornerSize(x, y, HANDLE_SIZE, HANDLE_SIZE);
}

// ---- Act positions ----------------------------------------------------------------------

int16_t MapLoop::positionTypeAt(VLocation* point, VLocation* incoming, VLocation* outgoing,
                                int16_t* type) {
    int16_t t = 0;
    if (workflow && point) {
        // The two diagonals of the ellipse's box split the plane into top, right, bottom and left,
        // and the left part is split again at the centre's height. With a box from 60 to 140
        // across and 80 to 120 down, point (70, 95) gives d1 = 85 and d2 = 115. It lies below the
        // first and above the second, so it is on the left, and 95 is above the centre at 100:
        // type 0.
        const MapBox e = ellipse();
        const int32_t px = point->x(), py = point->y();
        const double halfH = half(workflow->height());
        // A stored loop narrower than 2 would divide by zero: it counts as 2 wide here.
        int32_t halfW = half(workflow->width());
        if (halfW == 0)
            halfW = 1;
        // Converting a double beyond the int32_t range is undefined, so the value is limited
        // first. A very narrow, high loop makes the slope steep enough for large values.
        auto truncated = [](double v) { return int32_t(std::clamp(std::trunc(v), -1e9, 1e9)); };
        const int32_t d1 = truncated(double(px - e.l) * halfH / halfW + e.t);
        const int32_t d2 = truncated(double(px - e.r) * halfH / -halfW + e.t);
        if (py < d1 && py < d2)
            t = 1;
        else if (py < d1)
            t = 2;
        else if (py >= d2)
            t = 3;
        else if (py < workflow->location.y())
            t = 0;
        else
            t = 4;
    }
    if (type)
        *type = t;
    // The attachment points come from endPoints, so both methods agree on them. Its result is
    // ignored: without a workflow the type is 0 and the two points stay as they were.
    WfPosition position(END_TARGET, 0, t);
    endPoints(&position, incoming, outgoing);
    return 1;
}

// Gives 0 and leaves both points untouched when the position is out of range or there is no
// workflow. Either output may be null.
int16_t MapLoop::endPoints(WfPosition* position, VLocation* incoming, VLocation* outgoing) {
    if (!position || !workflow || position->loopPosition < 0 ||
        position->loopPosition >= LOOP_ACT_COUNT)
        return 0;
    const MapBox e = ellipse();
    const int32_t x = workflow->location.x(), y = workflow->location.y();
    struct Ends {
        int32_t ix, iy, ox, oy;
    };
    // Positions 1 to 3 keep the incoming and outgoing ends 5 or 6 units apart, so links in the two
    // directions do not meet in one point. Positions 0 and 4 share the left end and use one point
    // for both directions, above and below the centre line.
    const Ends ends[LOOP_ACT_COUNT] = {
        {e.l, y - 4, e.l, y - 4}, {x - 1, e.t, x + 4, e.t}, {e.r, y - 1, e.r, y + 4},
        {x + 2, e.b, x - 4, e.b}, {e.l, y + 1, e.l, y + 1},
    };
    const Ends& p = ends[position->loopPosition];
    if (incoming)
        incoming->set(clamp16(p.ix), clamp16(p.iy));
    if (outgoing)
        outgoing->set(clamp16(p.ox), clamp16(p.oy));
    return 1;
}

// Each call allocates a new position and the loop keeps no pointer to it.
WfPosition* MapLoop::positionAt(int16_t x, int16_t y, int16_t originEnd) {
    VLocation point(x, y);
    int16_t type = 0;
    positionTypeAt(&point, nullptr, nullptr, &type);
    return new WfPosition(originEnd, 0, type);
}

// The cursor remains the property of the shared table, so a caller must not delete it.
VMouseCursor* MapLoop::cursorFor(int16_t type) {
    return type >= 0 && type < LOOP_ACT_COUNT ? actCursors[type] : nullptr;
}

// ---- Hit tests --------------------------------------------------------------------------

int16_t MapLoop::hitTest(VLocation* point, int16_t kind) {
    if (!workflow || !point || workflow->hidden)
        return 0;
    const int32_t x = point->x(), y = point->y();
    if (kind == HIT_BOUNDS) {
        VRectangle b;
        bounds(&b);
        return b.contains(x, y) ? 1 : 0;
    }
    // The handles sit at the corners of the bounds, mostly outside the inner area, so they are
    // tested first and count as body. They exist for hit testing only while the loop is selected.
    if (selected && kind == HIT_BODY)
        for (int16_t corner = 0; corner < 4; ++corner)
            if (handleSquare(corner).contains(x, y))
                return 1;
    // The answer is final for both kinds: a point in here is never a link hit, although the
    // attachment ring encloses it too. That leaves only the band between the two boxes for links.
    if (innerArea().contains(x, y))
        return kind == HIT_BODY ? 1 : 0;
    if (attachmentRing().contains(x, y))
        return kind == HIT_LINK ? 1 : 0;
    return 0;
}

int16_t MapLoop::hitPart(VLocation* point) {
    // The body goes first, so a handle of a selected loop wins over the link band where they
    // overlap.
    if (hitTest(point, HIT_BODY))
        return HIT_BODY;
    if (hitTest(point, HIT_LINK))
        return HIT_LINK;
    return 0;
}

// ---- Drawing ----------------------------------------------------------------------------

int16_t MapLoop::draw(MapPort* port) {
    if (!port || !workflow || workflow->hidden)
        return 1;
    render(port, false);
    return 1;
}

// Gives 1 only if something was painted, unlike draw, which gives 1 in every case. This path also
// adds the missing mark.
int16_t MapLoop::paintIn(MapPort* port, VRectangle* area) {
    if (!port || !workflow || workflow->hidden || !area)
        return 0;
    VRectangle b;
    bounds(&b);
    if (!b.meets(*area))
        return 0;
    render(port, true);
    return 1;
}

// The order is the stacking order: arrowheads cover the arcs, and the labels and handles come on
// top.
void MapLoop::render(MapPort* port, bool missingMark) {
    VPen pen(mapColors[MAP_COLOR_BLUE]);
    VBrush brush(mapColors[MAP_COLOR_BLUE]);
    port->usePen(&pen);
    port->useBrush(&brush);
    VFont* savedFont = port->useFont(font ? font.get() : fallbackFont(true));
    drawArcs(port);
    drawArrowheads(port);
    if (missingMark)
        drawMissingMark(port);
    drawLabels(port);
    if (selected)
        drawHandles(port);
    // The pen and brush are locals of this method, so the port has to let go of them before they
    // are destroyed.
    port->usePen(nullptr);
    port->useBrush(nullptr);
    port->useFont(savedFont);
}

// Needs a pen on the port, which render has set. Width, type and colour are changed on that shared
// pen and put back, so the focus frame and the later steps start from the original values.
void MapLoop::drawArcs(MapPort* port) {
    VPen* pen = port->pen();
    const int16_t width = pen->width(), type = pen->type();
    const uint32_t color = pen->color();
    port->penWidth(workflow->collapsed ? 2 : 0);
    const VRectangle e = ellipse().rect();
    for (int16_t q = 0; q < 4; ++q) {
        port->penType(mapLineStyle(workflow->phaseLineStyles[q]));
        port->penColor(mapColor(workflow->phaseColours[q]));
        port->drawLoopArc(&e, q);
    }
    port->penWidth(width);
    port->penType(type);
    port->penColor(color);
    if (selected)
        drawFocusFrame(port);
}

void MapLoop::drawArrowheads(MapPort* port) {
    const uint32_t color = port->pen()->color();
    for (int16_t phase : arrowOrder) {
        // A phase whose line style is invisible gets no arrowhead either.
        if (mapLineStyle(workflow->phaseLineStyles[phase]) == PS_NULL)
            continue;
        VPointArray corners;
        arrowhead(phase, &corners);
        VRegion region(&corners);
        // Clears the piece of arc under the arrowhead, so that a line of another colour does not
        // show around it.
        port->eraseRegion(&region);
        const uint32_t phaseColor = mapColor(workflow->phaseColours[phase]);
        port->penWidth(0);
        port->penColor(phaseColor);
        VBrush solid(phaseColor);
        VBrush* previous = port->useBrush(&solid);
        port->drawPolygon(&corners);
        // The solid brush dies at the end of this pass, so the previous one must be back on the
        // port by then.
        port->useBrush(previous);
    }
    port->penColor(color);
}

void MapLoop::drawMissingMark(MapPort* port) {
    if (display().filter != FILTER_MISSING_INFO)
        return;
    VString missing;
    if (!workflow->hasMissingInfo(missing, 0))
        return;
    VBitMap mark("MISSING");
    if (!mark.isValid())
        return;
    int16_t w = 0, h = 0;
    mark.sizeOfImage(&w, &h);
    const MapBox e = ellipse();
    // Puts the bitmap's lower right corner on that of the ellipse's box: with the box ending at
    // (140, 120), a 16 by 16 mark starts at (124, 104).
    const VRectangle dest = MapBox::cornerSize(e.r - w, e.b - h, w, h).rect();
    port->stretchBitMap(&mark, &dest);
}

void MapLoop::drawFocusFrame(MapPort* port) {
    VRectangle b;
    bounds(&b);
    b.inset(1, 1);
    port->drawFocusRect(&b);
}

void MapLoop::drawHandles(MapPort* port) {
    VBrush black(0, 0);
    VBrush* previous = port->useBrush(&black);
    for (int16_t corner = 0; corner < 4; ++corner) {
        const VRectangle square = handleSquare(corner).rect();
        port->fillRect(&square);
    }
    port->useBrush(previous);
}

int16_t MapLoop::drawOutline(MapPort* port) {
    if (!port || !workflow || workflow->hidden)
        return 0;
    drawFocusFrame(port);
    drawHandles(port);
    return 1;
}

// ---- Moving and resizing ----------------------------------------------------------------

int16_t MapLoop::mouseDn(VLocation* point, MapPort* port, int16_t* handle) {
    MapAnchor::mouseDn(point, port, handle);
    if (!point || !workflow)
        return 1;
    // With several shapes selected no handle is examined, so the press can start a move but not a
    // resize.
    if (mapView) {
        VOrdCollect chosen;
        mapView->selectedShapes(&chosen);
        if (chosen.count() > 1)
            return 1;
    }
    // No accepted width is below 80, so 0 makes sure that the first resize step is not taken for
    // an unchanged one.
    lastWidth = 0;
    for (int16_t corner = 0; corner < 4; ++corner) {
        if (!handleSquare(corner).contains(point->x(), point->y()))
            continue;
        xDirection = handleDirections[corner][0];
        yDirection = handleDirections[corner][1];
        resizing = 1;
        if (handle)
            *handle = 1;
        break;
    }
    return 1;
}

int16_t MapLoop::mouseMv(VLocation* point, MapPort* port) {
    if (!point)
        return 1;
    if (resizing)
        resizeStep(*point, port);
    else
        MapAnchor::mouseMv(point, port);
    return 1;
}

// The loop grows around its fixed centre, so one unit at a side adds 2 to the width. One unit at
// the top or bottom adds 2 to the height and therefore 4 to the width. From 100, dragging the
// lower right handle by (10, 8) gives max(20, 32), hence a width of 132 and a height of 66.
int32_t MapLoop::resizedWidth(const VLocation& point) {
    const int32_t dx = int32_t(point.x()) - pressPoint.x();
    const int32_t dy = int32_t(point.y()) - pressPoint.y();
    const int32_t a = xDirection * 2 * dx, b = yDirection * 4 * dy;
    int32_t w = savedWidth + std::max(a, b);
    if (w < 0)
        return -1;
    // A small but not negative width is raised to the minimum. A width that the map area pushes
    // below the minimum is refused instead.
    w = std::max(w, MIN_WIDTH);
    if (!mapView)
        return w;
    // The bounds after the step, predicted around the present ones with their label margins.
    VRectangle now;
    bounds(&now);
    const MapBox b0 = MapBox::of(now);
    const int32_t mx = (b0.width() - workflow->width()) / 2;
    const int32_t my = (b0.height() - workflow->width() / 2) / 2;
    auto predict = [&](int32_t width) {
        return MapBox{b0.centerX() - width / 2 - mx, b0.centerY() - width / 4 - my,
                      b0.centerX() + width / 2 + mx, b0.centerY() + width / 4 + my};
    };
    VRectangle areaRect;
    mapView->mapArea(&areaRect);
    const MapBox area = MapBox::of(areaRect);
    MapBox p = predict(w);
    // Each cut undoes the overshoot at one edge, at 2 units of width per unit sideways and 4 per
    // unit up or down. Five units too far left turn 150 into 140. The box is predicted again after
    // a cut, so the next edge is tested against the reduced width.
    if (p.l < area.l) {
        w -= 2 * (area.l - p.l);
        if (w < MIN_WIDTH)
            return -1;
        p = predict(w);
    }
    if (p.t < area.t) {
        w -= 4 * (area.t - p.t);
        if (w < MIN_WIDTH)
            return -1;
        p = predict(w);
    }
    if (p.r > area.r) {
        w -= 2 * (p.r - area.r);
        if (w < MIN_WIDTH)
            return -1;
        p = predict(w);
    }
    if (p.b > area.b) {
        w -= 4 * (p.b - area.b);
        if (w < MIN_WIDTH)
            return -1;
    }
    return w;
}

void MapLoop::resizeStep(const VLocation& point, MapPort* port) {
    if (firstMove)
        beginDrag();
    int32_t w = resizedWidth(point);
    // The width is stored in 16 bits, so it is capped before the casts below.
    if (w > INT16_MAX)
        w = INT16_MAX - 1;
    // Nothing new to show. On the first move the outline still has to be put up, because the next
    // step and mouseUp both begin by inverting it away.
    if (w < 0 || w == lastWidth) {
        if (firstMove) {
            firstMove = 0;
            invertOutline(port);
        }
        return;
    }
    // The old outline has to be inverted while the workflow still has the old size. Once the size
    // has changed, the outline would be drawn elsewhere and the old one would stay visible.
    if (firstMove)
        firstMove = 0;
    else
        invertOutline(port);
    workflow->setWidth(int16_t(w));
    workflow->setHeight(int16_t(w / 2));
    // Must come before the next invertOutline, which would otherwise use the bounds of the
    // previous size.
    boundsValid = 0;
    lastWidth = int16_t(w);
    invertOutline(port);
}

int16_t MapLoop::mouseUp(VLocation* point, MapPort* port) {
    // A firstMove still set means that no step has run, so there is no outline to remove and
    // nothing to record.
    if (firstMove || !point || !workflow)
        return 1;
    invertOutline(port);
    if (resizing) {
        // A resize that ends at its starting width leaves no undo record.
        if (workflow->width() != savedWidth && mapView && mapView->undoManager())
            mapView->undoManager()->record(UndoMgr::Resize, this);
    } else {
        dragTo(*point);
    }
    repaintMoved();
    return 1;
}

// Swaps the present width with the saved one, so a second call redoes the resize. After growing
// from 100 to 120, the first call sets 100 and keeps 120, and the next sets 120 again.
void MapLoop::undoResize() {
    if (!workflow)
        return;
    const int16_t current = workflow->width();
    workflow->setWidth(savedWidth);
    workflow->setHeight(int16_t(savedWidth / 2));
    boundsValid = 0;
    if (mapView) {
        VRectangle now;
        bounds(&now);
        mapView->update(&now, true);
    }
    savedWidth = current;
}

// ---- Property dialog --------------------------------------------------------------------

void MapLoop::editProperties(int16_t page) {
    if (!workflow)
        return;
    // Taken before the dialog can change texts or sizes, so that the area the loop used to cover
    // can be updated as well.
    VRectangle before;
    bounds(&before);
    if (appView)
        appView->enterModal();
    auto dialog = std::make_unique<WorkflowDlg>(mapView, workflow, this, page);
    if (appView)
        appView->leaveModal();
    // The status is read straight after construction, so the dialog has finished by then. Only
    // status 1 marks the process as modified and due for recalculation.
    if (dialog->status() == 1) {
        if (WfBusProcess* process = workflow->owner) {
            process->modified = 1;
            process->recalcNeeded = 1;
        }
        if (mapView && mapView->undoManager())
            mapView->undoManager()->release();
    }
    // Texts, font and size may differ now, so the bounds are measured afresh whatever the status
    // was.
    boundsValid = 0;
    VRectangle after;
    bounds(&after);
    if (mapView) {
        mapView->update(&before, false);
        mapView->update(&after, true);
        mapView->updateCommands();
    }
}
