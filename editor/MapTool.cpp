/*
 * Turns the mouse and key events of a map window into selection, dragging, rubber banding, cursor
 * changes and scrolling. A press fixes pressPoint and pressedShape; then either pressBody selects
 * and starts a drag, or an empty spot starts a rubber band. Moves go on to dragTo or
 * trackRubberBand, and the release to drop or endRubberBand. The flags dragging, rubberBanding and
 * dragPending carry the gesture from one event to the next, while dragPoint holds the last
 * position handled. Events arrive in device units and toMap converts them once, so the gesture
 * steps work in map units.
 */
#include "editor/MapTool.h"

#include "editor/LinkTool.h"
#include "editor/MapAnchor.h"
#include "editor/MapBox.h"
#include "editor/MapFreeText.h"
#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "editor/PortSession.h"
#include "editor/UndoMgr.h"
#include "foundation/AppError.h"
#include "model/WfBusProcess.h"
#include "model/WfComponent.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VirtualKeys.h"
#include "platform/views/VMouseCursor.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VPen.h"
#include "platform/views/VScrollBar.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"

#include <algorithm>
#include <cstdlib>
#include <new>

V_DEFINE_CLASS(MapTool, VObject)

namespace {

constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr int16_t KEY_LEFT_BUTTON = 0x0001;
constexpr int16_t KEY_RIGHT_BUTTON = 0x0002;
constexpr int16_t KEY_SHIFT = 0x0004;
constexpr int16_t PEN_DOTTED = 2;

// Null for a shape that is no anchor, so callers use the result as the test for the extra link
// steps.
MapAnchor* anchorOf(MapShape* s) {
    return dynamic_cast<MapAnchor*>(s);
}

bool samePoint(const VLocation& a, const VLocation& b) {
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

// Both members point to one object until loadCursor gives the tool its own. The initialiser of
// moveCursor reads cursor, so cursor must stay declared before it.
MapTool::MapTool() : cursor(new VMouseCursor), moveCursor(cursor) {}

MapTool::MapTool(MapView* window)
    : port(window ? window->mapPort() : nullptr), view(window), cursor(new VMouseCursor),
      moveCursor(cursor) {}

MapTool::~MapTool() {
    // The window must let go of the cursor before it is deleted below, or it would keep a dangling
    // pointer.
    if (view && (view->getCursor() == moveCursor || view->getCursor() == cursor))
        view->setCursor(nullptr);
    // While both members share one object it may be deleted only once, through moveCursor.
    if (cursor != moveCursor)
        delete cursor;
    delete moveCursor;
}

// On failure the present cursor stays in place, so the tool is never without one.
void MapTool::loadCursor(const char* resource, const char* module, int16_t line) {
    auto* own = new (std::nothrow) VMouseCursor(resource);
    if (!own || !own->isValid()) {
        AppError::report(MSG_NO_MEMORY, module, line);
        delete own;
        return;
    }
    // The first load finds the object shared with moveCursor and must leave it alive; a later load
    // frees the cursor of the previous load.
    if (cursor != moveCursor)
        delete cursor;
    cursor = own;
}

VLocation MapTool::toMap(int16_t x, int16_t y, bool raise) {
    // Raising works on the device values, before scaling. It keeps a drag that leaves the window
    // at the top or left from producing negative device positions.
    if (raise) {
        x = std::max<int16_t>(x, 0);
        y = std::max<int16_t>(y, 0);
    }
    // Without a port the device values are returned unscaled.
    if (port) {
        PortSession session(port);
        port->scaleDeviceToLogical(&x, &y);
    }
    return VLocation(x, y);
}

bool MapTool::takesPart(MapShape* shape) const {
    return singleSelection || !MapView::isLink(shape);
}

void MapTool::repaintChanged(VOrdCollect& changed, bool now) {
    if (!view || changed.empty())
        return;
    for (VObject* o : changed) {
        VRectangle b;
        static_cast<MapShape*>(o)->bounds(&b);
        view->update(&b, true);
    }
    // UpdateWindow paints before it returns, so callers that pass now must have closed the port
    // first.
    if (now && view->hwnd())
        UpdateWindow(view->hwnd());
}

// ---- pressing

MapShape* MapTool::pickShape(VLocation* point) {
    return view ? view->shapeAt(point, HIT_BOUNDS, nullptr) : nullptr;
}

MapShape* MapTool::existingShape(VLocation* point) {
    MapShape* under = view ? view->shapeAt(point, HIT_BOUNDS, nullptr) : nullptr;
    // Clearing the flag makes drop treat a following drag as an ordinary move and record it for
    // undo.
    if (under)
        createdShape = 0;
    return under;
}

MapShape* MapTool::placeCreated(WfComponent* component, MapShape* shape, VLocation* point) {
    WfBusProcess* process = view ? view->businessProcess() : nullptr;
    // The map may have no id left for it (it says so).
    if (!process || !process->addComponent(component)) {
        shape->free();
        component->free();
        return nullptr;
    }
    // The flag makes drop skip its Move record, since the Create record below already covers the
    // new shape.
    createdShape = 1;
    view->addShape(shape);
    // keepInside may shift the shape away from the requested point, so the point is read back from
    // the component afterwards.
    shape->moveTo(point->x(), point->y());
    keepInside(shape);
    *point = component->location;
    if (UndoMgr* undo = view->undoManager())
        undo->record(UndoMgr::Create, shape);
    return shape;
}

// Needs a pressedShape and a non-null view; mouseDn and rmouseDn check both first. The drag covers
// the whole selection after the click, not just the pressed shape.
void MapTool::pressBody() {
    VOrdCollect changed;
    if (view->selectShape(pressedShape, extendSelection, &changed)) {
        // The window repaints through its own paint, which needs the port.
        const bool wasOpen = port && port->isOpen();
        if (wasOpen)
            port->close();
        repaintChanged(changed, true);
        if (wasOpen)
            port->open();
    }
    view->updateCommands();
    view->selectedShapes(&draggedShapes);
    // Must be set before the loop, because takesPart reads it: a link selected alone is dragged, a
    // link among several shapes is left out.
    singleSelection = draggedShapes.count() <= 1 ? 1 : 0;
    int16_t last = 0;
    for (VObject* o : draggedShapes) {
        auto* s = static_cast<MapShape*>(o);
        if (!takesPart(s))
            continue;
        // Only the answer of the last shape that takes part decides whether a drag starts. The
        // handle it reports tells dragTo whether the position has to be constrained.
        last = s->mouseDn(&pressPoint, port, &handle);
        if (MapAnchor* a = anchorOf(s))
            a->beginLinkDrag(&pressPoint);
    }
    if (last == 1) {
        // dragPending stays set until dragTo first moves something. A click without movement
        // therefore neither marks the process modified nor records an undo step.
        dragging = 1;
        dragPending = 1;
        setDragPoint(&pressPoint);
        view->captureMouse();
    }
}

// Negative positions are kept here, unlike in mouseMv. The flags of an earlier gesture are
// cleared, so each press starts afresh.
void MapTool::beginPress(int16_t x, int16_t y, int16_t keys) {
    pressPoint = toMap(x, y, false);
    dragging = handle = rubberBanding = 0;
    extendSelection = (keys & KEY_SHIFT) ? 1 : 0;
    pressedShape = pickShape(&pressPoint);
}

int16_t MapTool::mouseDn(int16_t x, int16_t y, int16_t keys) {
    if (!view || (keys & KEY_RIGHT_BUTTON))
        return 1;
    PortSession session(port);
    beginPress(x, y, keys);
    if (pressedShape) {
        const int16_t part = pressedShape->hitPart(&pressPoint);
        // A link tool is created on demand only when a link itself was pressed. On another shape
        // without a link tool the press falls through to pressBody and acts like one on the body.
        if (part == HIT_LINK) {
            LinkTool* linkTool = view->currentLinkTool();
            if (!linkTool && MapView::isLink(pressedShape)) {
                linkTool = new (std::nothrow) LinkTool(view, 1);
                view->setLinkTool(linkTool);
            }
            if (linkTool) {
                // The press ends here even when beginLink refuses; no drag or rubber band starts.
                session.end();
                if (linkTool->beginLink(pressedShape, &pressPoint))
                    view->switchToLinkTool();
                return 1;
            }
        } else if (part != HIT_BODY) {
            return 1;
        }
        pressBody();
        return 1;
    }
    VOrdCollect changed;
    // Passing no shape and no extension is the press on empty map. The port is closed around the
    // immediate repaint, as in pressBody.
    if (view->selectShape(nullptr, 0, &changed)) {
        session.end();
        repaintChanged(changed, true);
        session.resume();
    }
    view->updateCommands();
    // Sets dragPoint to the press point, so the band starts with no size and the first invertBand
    // draws nothing.
    if (beginRubberBand(&pressPoint)) {
        rubberBanding = 1;
        view->captureMouse();
    }
    return 1;
}

// Does not ask hitPart, so a right press on a link attachment point also selects and drags the
// shape instead of starting a link.
int16_t MapTool::rmouseDn(int16_t x, int16_t y, int16_t keys) {
    if (!view || (keys & KEY_LEFT_BUTTON))
        return 1;
    PortSession session(port);
    beginPress(x, y, keys);
    if (pressedShape)
        pressBody();
    return 1;
}

// ---- moving

int16_t MapTool::mouseMv(int16_t x, int16_t y, int16_t keys) {
    if (!view)
        return 0;
    PortSession session(port);
    VLocation point = toMap(x, y, true);
    // A running drag takes the move whatever buttons are reported, which also serves drags begun
    // with the right button.
    if (dragging)
        return dragTo(&point);
    if (keys & KEY_LEFT_BUTTON) {
        if (rubberBanding)
            trackRubberBand(&point);
        return 0;
    }
    // With no button held, the cursor follows what lies beneath: moveCursor over a body, the link
    // tool's cursor over an attachment point, or the anchor's own cursor for that position type if
    // it has one.
    VMouseCursor* shown = cursor;
    if (MapShape* under = view->shapeAt(&point, HIT_BOUNDS, nullptr)) {
        const int16_t part = under->hitPart(&point);
        if (part == HIT_BODY) {
            shown = moveCursor;
        } else if (part == HIT_LINK) {
            LinkTool* linkTool = view->currentLinkTool();
            shown = linkTool ? linkTool->getCursor() : moveCursor;
            MapAnchor* anchor = anchorOf(under);
            VLocation incoming, outgoing;
            int16_t type = 0;
            if (linkTool && anchor && anchor->positionTypeAt(&point, &incoming, &outgoing, &type))
                if (VMouseCursor* own = anchor->cursorFor(type))
                    shown = own;
        }
    }
    // Setting the cursor only on a change avoids doing it on every mouse move.
    if (view->getCursor() != shown)
        view->setCursor(shown);
    return 0;
}

int16_t MapTool::setDragPoint(VLocation* point) {
    if (point)
        dragPoint = *point;
    return 1;
}

int16_t MapTool::dragTo(VLocation* point) {
    if (!point)
        return 0;
    // A handle other than 0 skips the constraint, which is computed for moving the whole
    // selection. A return of 0 means nothing is left to move.
    if (handle == 0 && !constrainDrag(point))
        return 0;
    // On the first real move the shapes are erased once at their old place, anchors together with
    // their links. From then on only mouseMv and dragLinks draw the drag.
    if (dragPending) {
        dragPending = 0;
        for (VObject* o : draggedShapes) {
            auto* s = static_cast<MapShape*>(o);
            if (!takesPart(s))
                continue;
            if (MapAnchor* a = anchorOf(s))
                a->eraseWithLinks(port);
            else
                s->erase(port);
        }
    }
    for (VObject* o : draggedShapes) {
        auto* s = static_cast<MapShape*>(o);
        if (!takesPart(s))
            continue;
        // The shape moves first, so that dragLinks finds the anchor at its new position.
        s->mouseMv(point, port);
        if (MapAnchor* a = anchorOf(s))
            a->dragLinks(port);
    }
    // Must follow the moves: constrainDrag measures the next step from dragPoint against the
    // shapes' present bounds.
    dragPoint = *point;
    return 1;
}

// Shortens the step from dragPoint to point so that the united bounds of the dragged shapes stay
// in the map area, and changes point in place. Returns 0 when the shortened step is no step at
// all.
int16_t MapTool::constrainDrag(VLocation* point) {
    if (!point || !view)
        return 0;
    // The sums are done in 32 bits, so positions near the 16-bit limits cannot overflow before
    // clamp16.
    const int32_t dx = int32_t(point->x()) - dragPoint.x();
    const int32_t dy = int32_t(point->y()) - dragPoint.y();
    MapBox u{0, 0, 0, 0};
    bool first = true;
    auto unite = [&](MapShape* s) {
        VRectangle b;
        s->bounds(&b);
        const MapBox box = MapBox::of(b);
        u = first ? box
                  : MapBox{std::min(u.l, box.l), std::min(u.t, box.t), std::max(u.r, box.r),
                           std::max(u.b, box.b)};
        first = false;
    };
    // For a link dragged alone only the pointer is kept inside, through a box of no size at
    // dragPoint.
    if (draggedShapes.count() == 1 && MapView::isLink(draggedShapes.at<MapShape>(0))) {
        u = {dragPoint.x(), dragPoint.y(), dragPoint.x(), dragPoint.y()};
    } else {
        for (VObject* o : draggedShapes) {
            auto* s = static_cast<MapShape*>(o);
            unite(s);
            if (!MapView::isAnchor(s))
                continue;
            VOrdCollect leaving;
            // Unselected links leaving an anchor count too; selected ones are already among
            // draggedShapes and have been united.
            view->outgoingLinks(s, &leaving);
            for (VObject* l : leaving)
                if (!static_cast<MapShape*>(l)->isSelected())
                    unite(static_cast<MapShape*>(l));
        }
        // With nothing to drag there is no box to keep inside, and the point is accepted as it is.
        if (first)
            return 1;
    }
    VRectangle area;
    view->mapArea(&area);
    const int32_t w = area.right(), h = area.bottom();
    int32_t x = point->x(), y = point->y();
    // Example: with dragPoint.x 50, u.l 20 and point x 10, dx is -40 and the left edge would reach
    // -20. So x becomes 30, a step of -20 that puts the edge at 0.
    if (dx < 0 && u.l + dx < 0)
        x = dragPoint.x() - u.l;
    // Example: with w 1000, u.r 980, dragPoint.x 500 and point x 540, the right edge would reach
    // 1020. So x drops by 20 to 520 and the edge stops at 1000.
    if (dx > 0 && u.r + dx > w)
        x -= u.r + dx - w;
    if (dy < 0 && u.t + dy < 0)
        y = dragPoint.y() - u.t;
    if (dy > 0 && u.b + dy > h)
        y -= u.b + dy - h;
    point->set(clamp16(x), clamp16(y));
    return samePoint(*point, dragPoint) ? 0 : 1;
}

// ---- releasing

int16_t MapTool::mouseUp(int16_t x, int16_t y, int16_t, int16_t finish) {
    if (!view)
        return 0;
    int16_t result = 0;
    {
        // The inner block ends the port session before toolDone is called.
        PortSession session(port);
        if (dragging) {
            // Must be read before drop; a cleared dragPending means that the drag really moved
            // something.
            if (!dragPending)
                if (WfBusProcess* process = view->businessProcess())
                    process->modified = 1;
            dragging = handle = 0;
            VLocation point = toMap(x, y, true);
            result = drop(&point);
            draggedShapes.removeAll();
            view->releaseMouse();
        } else if (rubberBanding) {
            VLocation point = toMap(x, y, false);
            if (endRubberBand(&point)) {
                view->releaseMouse();
                // An override of endRubberBand that returns 0 keeps the band and the mouse capture
                // going past this release.
                rubberBanding = 0;
            }
        }
    }
    // The window may give this tool up here; it is freed once the event is over.
    if (finish)
        view->toolDone();
    return result;
}

int16_t MapTool::drop(VLocation* point) {
    // The result is ignored: even a release that moves nothing further must reach mouseUp and
    // dropLinks to finish the drag.
    constrainDrag(point);
    // A new shape has its Create record already, and a pending drag has moved nothing. Resizing a
    // single shape or dragging a single link is no Move either, so those cases are ruled out
    // below.
    bool record = !createdShape && !dragPending;
    if (draggedShapes.count() == 1) {
        auto* only = draggedShapes.at<MapShape>(0);
        auto* anchor = anchorOf(only);
        auto* text = dynamic_cast<MapFreeText*>(only);
        if ((anchor && anchor->isResizing()) || (text && text->isResizing()) ||
            MapView::isLink(only))
            record = false;
    }
    UndoMgr* undo = view->undoManager();
    if (!undo)
        record = false;
    // The shapes are recorded before their mouseUp and the commit follows after all of them, so
    // one drag of several shapes lies between one begin and one commit.
    if (record) {
        undo->begin(UndoMgr::Move);
        for (VObject* o : draggedShapes)
            if (takesPart(static_cast<MapShape*>(o)))
                undo->record(UndoMgr::Move, static_cast<MapShape*>(o));
    }
    int16_t result = 1;
    for (VObject* o : draggedShapes) {
        auto* s = static_cast<MapShape*>(o);
        if (!takesPart(s))
            continue;
        result = s->mouseUp(point, port);
        if (MapAnchor* a = anchorOf(s))
            a->dropLinks(point);
    }
    if (record)
        undo->commit(UndoMgr::Move);
    return result;
}

int16_t MapTool::rmouseUp(int16_t x, int16_t y, int16_t keys) {
    if (!view)
        return 0;
    // Saved now because mouseUp clears dragging, and the release must be converted the way the
    // drag was.
    const bool wasDragging = dragging != 0;
    // The qualified call bypasses overrides in derived tools. Finish is 0 so that toolDone runs
    // only once, after rightClick.
    MapTool::mouseUp(x, y, keys, 0);
    const VLocation release = toMap(x, y, wasDragging);
    // Both distances must stay under the limit: 7 units off is still a right click, 8 is not.
    if (std::abs(int32_t(release.x()) - pressPoint.x()) < RIGHT_CLICK_DISTANCE &&
        std::abs(int32_t(release.y()) - pressPoint.y()) < RIGHT_CLICK_DISTANCE && pressedShape) {
        VLocation p = release;
        pressedShape->rightClick(&p);
    }
    view->toolDone();
    return 1;
}

// ---- keeping inside the map

int16_t MapTool::keepInside(MapShape* shape) {
    if (!shape || !view)
        return 1;
    // Discards the cached bounds so the test uses the present position; the second call below does
    // the same for those read after the move.
    shape->invalidateBounds();
    VRectangle b, area;
    shape->bounds(&b);
    view->mapArea(&area);
    int32_t cx = b.centerX(), cy = b.centerY();
    // A shape over an edge is brought back 2 units inside it. Example: bounds from -10 to 30 have
    // centre 10, which moves by 12 to 22 and leaves the left edge at 2.
    if (b.left() < 0)
        cx += 2 - b.left();
    if (b.right() > area.right())
        cx += area.right() - b.right() - 2;
    if (b.top() < 0)
        cy += 2 - b.top();
    if (b.bottom() > area.bottom())
        cy += area.bottom() - b.bottom() - 2;
    shape->moveTo(clamp16(cx), clamp16(cy));
    shape->invalidateBounds();
    return 1;
}

int16_t MapTool::clampPoint(VLocation* point) {
    if (!point || !view)
        return 1;
    VRectangle area;
    view->mapArea(&area);
    int16_t x = point->x(), y = point->y();
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    // The right and bottom edges themselves still count as inside.
    if (x > area.right())
        x = area.right();
    if (y > area.bottom())
        y = area.bottom();
    point->set(x, y);
    return 1;
}

// ---- rubber band

void MapTool::invertBand() {
    // A band of no size was never drawn.
    if (!port || samePoint(dragPoint, pressPoint))
        return;
    // The pointer may be left of or above the press point, so the corners are put in order first.
    VRectangle band(Corners, pressPoint.x(), pressPoint.y(), dragPoint.x(), dragPoint.y());
    band.normalize();
    VPen dotted(0, 0, PEN_DOTTED);
    VPen* previous = port->usePen(&dotted);
    // Inverting twice restores the picture, so the same call draws and removes the band. The
    // previous rule and pen are put back before the local pen is destroyed.
    const int16_t rule = port->rule(RULE_OUTLINE);
    port->frameRect(&band);
    port->rule(rule);
    port->usePen(previous);
}

int16_t MapTool::beginRubberBand(VLocation* point) {
    return setDragPoint(point);
}

int16_t MapTool::trackRubberBand(VLocation* point) {
    if (!point)
        return 0;
    // Removes the band at the old dragPoint; this must happen before dragPoint changes, or the old
    // frame would stay on the map.
    invertBand();
    dragPoint = *point;
    invertBand();
    return 1;
}

// The band ends at the last tracked dragPoint, not at the release point, so the frame removed is
// exactly the one last drawn.
int16_t MapTool::endRubberBand(VLocation*) {
    if (!view)
        return 1;
    notifier().beginWait();
    invertBand();
    VRectangle band(Corners, pressPoint.x(), pressPoint.y(), dragPoint.x(), dragPoint.y());
    band.normalize();
    VOrdCollect found;
    view->shapesInRect(&band, &found);
    // Shapes already selected are passed over and the others are added, so the band only ever
    // extends the selection.
    for (VObject* o : found) {
        auto* s = static_cast<MapShape*>(o);
        if (!s->isSelected())
            view->selectShape(s, 1, nullptr);
    }
    // Areas are only marked for repaint here, since mouseUp still has its port session open.
    for (VObject* o : found) {
        VRectangle b;
        static_cast<MapShape*>(o)->bounds(&b);
        view->update(&b, true);
    }
    view->updateCommands();
    notifier().endWait();
    return 1;
}

// ---- double click and keys

int16_t MapTool::mouseDbl(int16_t x, int16_t y) {
    if (!view)
        return 1;
    VLocation point = toMap(x, y, false);
    if (MapShape* under = view->shapeAt(&point, HIT_BOUNDS, nullptr))
        under->editProperties(0);
    else
        view->editBusProcess();
    return 1;
}

// Opens the properties of a single selected shape, or of the process when none is selected; with
// several selected it returns 0 and does nothing.
int16_t MapTool::enterKey() {
    if (!view)
        return 0;
    VOrdCollect selected;
    view->selectedShapes(&selected);
    if (selected.count() == 1) {
        selected.at<MapShape>(0)->editProperties(0);
        return 1;
    }
    if (selected.empty()) {
        view->editBusProcess();
        return 1;
    }
    return 0;
}

int16_t MapTool::insertKey() {
    return 1;
}

int16_t MapTool::deleteSelection() {
    return view ? view->deleteSelection(1) : 1;
}

int16_t MapTool::escapeKey() {
    return 1;
}

int16_t MapTool::key(int16_t code, char) {
    // The keys that scroll: which bar, and by what step.
    struct ScrollKey {
        int16_t code;
        bool vertical;
        WPARAM action;
    };
    // The horizontal bar gets the line codes of the vertical one, which have the same values in
    // Windows.
    static const ScrollKey scrollKeys[] = {
        {VK_PRIOR, true, SB_PAGEUP},    {VK_NEXT, true, SB_PAGEDOWN}, {VK_LEFT, false, SB_LINEUP},
        {VK_RIGHT, false, SB_LINEDOWN}, {VK_UP, true, SB_LINEUP},     {VK_DOWN, true, SB_LINEDOWN},
    };
    if (!view)
        return 0;
    for (const ScrollKey& k : scrollKeys) {
        if (k.code != code)
            continue;
        // A scroll key counts as handled even when the window lacks that bar.
        if (VScrollBar* bar = k.vertical ? view->vertical() : view->horizontal())
            bar->scroll(k.action);
        return 1;
    }
    return 0;
}

void MapTool::useCursor() {
    if (view)
        view->setCursor(cursor);
}

void MapTool::useMoveCursor() {
    if (view)
        view->setCursor(moveCursor);
}
