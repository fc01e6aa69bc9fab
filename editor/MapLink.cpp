/*
 * Rebuilds a link's curve from the model, draws it, hit-tests it and lets its handles be dragged.
 * Positions flow from the link and its anchors through collectPoints into the curve, and a
 * finished handle drag sends the interior points back through storeBendPoints. While an anchor or
 * handle moves, clippedToMap wraps an outline that is drawn again in the same place before the
 * curve changes. firstMove separates a plain press from a drag, so saved undo state and repaints
 * depend on the pointer having moved. Relinking keeps a stored copy of the link, which undoRelink
 * exchanges for the current one.
 */
#include "editor/MapLink.h"

#include "dialogs/LinkDlg.h"
#include "dialogs/TargetLinkDlg.h"
#include "editor/MapAnchor.h"
#include "editor/MapBox.h"
#include "editor/MapColors.h"
#include "editor/MapPort.h"
#include "editor/MapTool.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "foundation/AppError.h"
#include "foundation/StorageSeq.h"
#include "frame/KelvoView.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "platform/base/VPointArray.h"
#include "platform/views/VBrush.h"
#include "platform/views/VMouseCursor.h"
#include "platform/views/VPen.h"
#include "platform/views/VRegion.h"

#include <new>

V_DEFINE_CLASS(MapLink, MapShape)

namespace {

constexpr int16_t MSG_CANNOT_CONTINUE = 4010;
constexpr int16_t UNDO_RELINK = 5640;
constexpr int16_t UNDO_HANDLE = 5645;
constexpr int16_t VIEW_NORMAL_ONLY = 1;
constexpr int16_t VIEW_EXCEPTION_ONLY = 2;

} // namespace

MapLink::MapLink() = default;

// With recompute 0 the curve stays unset until a later call such as draw or mouseDn rebuilds it,
// so bounds and extent mean nothing before that.
MapLink::MapLink(MapView* view, WfLink* link, int16_t recompute) : MapShape(view, link) {
    if (recompute)
        recomputeCurve();
}

MapLink::~MapLink() = default;

// Gives null when there is no component or it is of another type; callers test for that before
// they use the result.
WfLink* MapLink::link() const {
    return dynamic_cast<WfLink*>(component);
}

// For example, an exception flow under VIEW_NORMAL_ONLY compares true with false and is held back,
// while under VIEW_EXCEPTION_ONLY it compares true with true and passes. Other filter values, and
// a missing view, let both sorts of flow through.
int16_t MapLink::isShown() const {
    WfLink* l = link();
    if (!l || l->hidden)
        return 0;
    const int16_t filter = view ? view->viewFilter : 0;
    if (filter == VIEW_NORMAL_ONLY || filter == VIEW_EXCEPTION_ONLY) {
        const bool exception = l->isExceptionFlow() != 0;
        if (exception != (filter == VIEW_EXCEPTION_ONLY))
            return 0;
    }
    return 1;
}

// The state is held twice: the hit tests here read selected, and the curve has its own. Setting
// only one would let them disagree.
void MapLink::select(int16_t on) {
    selected = on;
    curve.select(on);
}

// ---- Geometry from the model ------------------------------------------------------------

int16_t MapLink::endPoint(int16_t originEnd, VLocation* out) {
    // A failure at any stage returns 0 and leaves out as it was. The end needs a position, a
    // component and an anchor shape for that component in the view.
    WfLink* l = link();
    if (!l || !view || !out)
        return 0;
    WfPosition* position = originEnd ? l->originPosition.get() : l->targetPosition.get();
    WfComponent* anchorComponent = originEnd ? l->originComponent() : l->targetComponent();
    if (!position || !anchorComponent)
        return 0;
    auto* anchor = dynamic_cast<MapAnchor*>(view->shapeOf(anchorComponent));
    VLocation incoming, outgoing;
    if (!anchor || !anchor->endPoints(position, &incoming, &outgoing))
        return 0;
    *out = originEnd ? outgoing : incoming;
    return 1;
}

int16_t MapLink::originPoint(VLocation* out) {
    return endPoint(1, out);
}

int16_t MapLink::targetPoint(VLocation* out) {
    return endPoint(0, out);
}

// On failure the list is left empty, since it is cleared before the ends are looked up. On success
// it holds two to four points, ends included.
int16_t MapLink::collectPoints(VPointArray* out) {
    if (!out)
        return 0;
    out->clear();
    VLocation origin, target;
    if (!originPoint(&origin) || !targetPoint(&target))
        return 0;
    out->add(origin);
    int32_t used = 0;
    // originPoint has succeeded by now, so link() is not null here.
    for (VObject* o : link()->bendPoints) {
        // A map may give more bend points than the curve can pass through.
        if (used == MaxBendPoints)
            break;
        auto* bend = dynamic_cast<VLocation*>(o);
        if (!bend)
            continue;
        // The sum is made in 32 bits and then clamped, so a far bend cannot wrap round. With the
        // origin at (100, 50), a stored bend of (20, -10) becomes (120, 40).
        out->add(clamp16(int32_t(bend->x()) + origin.x()),
                 clamp16(int32_t(bend->y()) + origin.y()));
        ++used;
    }
    out->add(target);
    return 1;
}

// The inverse of the sum in collectPoints: an absolute point (120, 40) with the origin at (100,
// 50) is stored as (20, -10). A null list just removes the bends. Without an origin point nothing
// is touched, because the old bends are freed only after that check.
int16_t MapLink::storeBendPoints(VPointArray* points) {
    VLocation origin;
    if (!originPoint(&origin))
        return 0;
    WfLink* l = link();
    l->bendPoints.freeContents();
    if (!points)
        return 1;
    for (const VPointArray::Point& p : *points)
        l->bendPoints.add(
            new VLocation(clamp16(int32_t(p.x) - origin.x()), clamp16(int32_t(p.y) - origin.y())));
    return 1;
}

// When an end cannot be found the curve keeps its previous shape instead of being emptied.
void MapLink::recomputeCurve() {
    VPointArray points;
    if (!collectPoints(&points))
        return;
    curve.setControlPoints(&points);
    curve.recompute();
}

MapShape* MapLink::originShape() {
    WfLink* l = link();
    return l && view ? view->shapeOf(l->originComponent()) : nullptr;
}

MapShape* MapLink::targetShape() {
    WfLink* l = link();
    return l && view ? view->shapeOf(l->targetComponent()) : nullptr;
}

int16_t MapLink::extent(VLocation* min, VLocation* max) {
    curve.extent(min, max);
    return 1;
}

int16_t MapLink::bounds(VRectangle* out) {
    curve.boundsRect(out);
    return 1;
}

// ---- Hit tests ----------------------------------------------------------------------------

int16_t MapLink::hitTest(VLocation* point, int16_t kind) {
    // A link the window does not show is not there to be pressed either.
    if (!point || !isShown())
        return 0;
    // HIT_BODY skips the line itself, so with that kind only a handle of a selected link can
    // answer.
    if (kind != HIT_BODY && curve.hitCurve(point))
        return 1;
    if (selected && curve.hitHandle(point))
        return 1;
    return 0;
}

int16_t MapLink::hitPart(VLocation* point) {
    if (!point || !isShown())
        return 0;
    // The target handle is asked first because hitTest would report it as a plain hit. The start
    // handle gets no such treatment and comes out as HIT_BODY.
    if (selected && curve.hitHandle(point) == MapCurve::HandleEnd)
        return HIT_LINK;
    return hitTest(point, HIT_BOUNDS) ? HIT_BODY : 0;
}

int16_t MapLink::inRect(VRectangle* rect) {
    WfLink* l = link();
    if (!rect || !l)
        return 0;
    // A link with hidden set is not counted as filtered, so it is still tested by its polyline;
    // only one held back by the view filter is refused.
    const bool filtered = !l->hidden && !isShown();
    const MapCurve::Points& line = curve.polylinePoints();
    if (filtered || line.empty())
        return 0;
    // Every point of the polyline must lie inside; one outside is enough to refuse the link.
    for (const MapCurve::Point& p : line)
        if (!rect->contains(p.x, p.y))
            return 0;
    return 1;
}

// ---- Drawing ----------------------------------------------------------------------------

void MapLink::drawCurve(MapPort* port) {
    WfLink* l = link();
    // Indexes come from map files and the clipboard: the tables give their first entry for
    // any index outside them.
    const uint32_t colour = mapColor(l->colour);
    VPen pen(colour, 0, mapLineStyle(l->lineStyle));
    VBrush brush(colour, colour);
    // The pen and brush are locals, so the previous ones must be put back before this method
    // returns, or the port would be left with destroyed objects.
    VPen* previousPen = port->usePen(&pen);
    VBrush* previousBrush = port->useBrush(&brush);
    curve.draw(port);
    port->usePen(previousPen);
    port->useBrush(previousBrush);
}

int16_t MapLink::draw(MapPort* port) {
    // The curve is refreshed even when nothing will be drawn, so later bounds and hit tests follow
    // the current anchors.
    recomputeCurve();
    if (!port || !isShown())
        return 1;
    drawCurve(port);
    return 1;
}

int16_t MapLink::paintIn(MapPort* port, VRectangle* area) {
    if (!port || !area || !link() || link()->hidden)
        return 0;
    // This has to come before bounds, which reads the curve and would otherwise test the area
    // against an old position.
    recomputeCurve();
    if (!isShown())
        return 0;
    VRectangle b;
    bounds(&b);
    if (!b.meets(*area))
        return 0;
    drawCurve(port);
    return 1;
}

// With a null port the step does not run at all, so any change of curve or firstMove made inside
// it is skipped too. Without a view or an open port it runs unclipped.
template <class F> void MapLink::clippedToMap(MapPort* port, F&& draw) {
    if (!port)
        return;
    if (!view || !port->isOpen()) {
        draw();
        return;
    }
    // The white of an erased curve never reaches the grey around the map.
    VRectangle area;
    view->mapArea(&area);
    port->xForm(&area);
    VRegion region(&area);
    // The region is a local, so the previous clip must be restored before it goes out of scope.
    VRegion* previous = port->clipRegion(&region);
    draw();
    port->clipRegion(previous);
}

int16_t MapLink::erase(MapPort* port) {
    clippedToMap(port, [&] { curve.erase(port, 0); });
    return 1;
}

void MapLink::repaint(const VRectangle& area, bool erase) {
    if (!view)
        return;
    VRectangle r = area;
    view->update(&r, erase);
}

// ---- Following a dragged anchor ----------------------------------------------------------

void MapLink::beginFollow(VLocation*, int16_t originEnd) {
    WfLink* l = link();
    if (!l || l->hidden)
        return;
    firstMove = 1;
    if (originEnd)
        originMoving = 1;
    else
        targetMoving = 1;
    bounds(&pressBounds);
}

void MapLink::follow(MapPort* port, int16_t originSide) {
    WfLink* l = link();
    if (!l || l->hidden || !port)
        return;
    // A link between two dragged anchors is drawn once, from its origin side.
    if (originMoving && targetMoving && !originSide)
        return;
    clippedToMap(port, [&] {
        // On the first move no outline is on the port yet. Later moves must draw the old outline
        // again before recomputeCurve, because afterwards the curve no longer knows where it was.
        if (firstMove) {
            firstMove = 0;
            oldBounds = pressBounds;
        } else {
            port->rule(RULE_OUTLINE);
            curve.drawRubber(port, 1);
        }
        recomputeCurve();
        port->rule(RULE_OUTLINE);
        curve.drawRubber(port, 1);
    });
    port->rule(RULE_COPY);
}

void MapLink::endFollow(VLocation*, int16_t originSide) {
    WfLink* l = link();
    if (!l || l->hidden)
        return;
    // The target side leaves without clearing the flags; the origin side's call does the repaint
    // and resets both.
    if (originMoving && targetMoving && !originSide)
        return;
    if (!firstMove) {
        recomputeCurve();
        repaintMoved();
    }
    originMoving = 0;
    targetMoving = 0;
}

// ---- Dragging a handle --------------------------------------------------------------------

int16_t MapLink::mouseDn(VLocation* point, MapPort* port, int16_t* handle) {
    MapShape::mouseDn(point, port, handle);
    if (handle)
        *handle = 0;
    linkCursor.reset(new (std::nothrow) VMouseCursor("LinkTool"));
    recomputeCurve();
    activeHandle = point ? curve.hitHandle(point) : 0;
    // The press is kept apart from the saved undo state, so a click without movement does not
    // overwrite what undoResize would go back to.
    pressHandle = activeHandle;
    curve.getPoint(activeHandle, &pressHandlePosition);
    return activeHandle ? 1 : 0;
}

void MapLink::takeOverPress() {
    savedHandle = pressHandle;
    savedHandlePosition = pressHandlePosition;
    oldBounds = pressBounds;
}

int16_t MapLink::mouseMv(VLocation* point, MapPort* port) {
    if (!point || !activeHandle)
        return 1;
    VLocation p = *point;
    VMouseCursor* cursor = nullptr;
    const bool end = activeHandle == MapCurve::HandleStart || activeHandle == MapCurve::HandleEnd;
    if (end && view) {
        // An end handle over an act position snaps to its attachment point, incoming for the
        // target end and outgoing for the start. Elsewhere it follows the pointer with the link
        // cursor.
        auto* anchor = dynamic_cast<MapAnchor*>(view->findShape(point, HIT_BOUNDS, this, 1));
        VLocation incoming, outgoing;
        int16_t type = 0;
        if (anchor && anchor->linksAttach() &&
            anchor->positionTypeAt(point, &incoming, &outgoing, &type)) {
            p = activeHandle == MapCurve::HandleEnd ? incoming : outgoing;
            cursor = anchor->cursorFor(type);
        }
    }
    clippedToMap(port, [&] {
        if (firstMove) {
            takeOverPress();
            firstMove = 0;
            // The first move removes the fully drawn curve; from then on only the outline needs
            // taking off.
            curve.erase(port, 0);
        } else {
            port->rule(RULE_OUTLINE);
            curve.drawRubber(port, 1);
        }
        curve.setPoint(activeHandle, &p);
        // This is the curve's own method, not the link's: MapLink::recomputeCurve would reread the
        // model and undo the point just set.
        curve.recomputeCurve();
        port->rule(RULE_OUTLINE);
        curve.drawRubber(port, 1);
        port->rule(RULE_COPY);
    });
    if (view)
        view->setCursor(cursor ? cursor : linkCursor.get());
    return 1;
}

int16_t MapLink::mouseUp(VLocation* point, MapPort* port) {
    // A press without movement skips all of this, so it neither changes the link nor records an
    // undo.
    if (point && activeHandle && !firstMove) {
        clippedToMap(port, [&] {
            port->rule(RULE_OUTLINE);
            curve.drawRubber(port, 1);
            port->rule(RULE_COPY);
        });
        curve.setPoint(activeHandle, point);
        repaint(oldBounds, false);
        if (view && view->undoManager())
            view->undoManager()->record(UNDO_HANDLE, this);
        const bool end =
            activeHandle == MapCurve::HandleStart || activeHandle == MapCurve::HandleEnd;
        if (end && view) {
            const int16_t wasSelected = selected;
            // hitTest answers for handles only while selected is set, and the dragged handle lies
            // under the pointer. Clearing the flag keeps it from being found in place of the
            // anchor; it is set directly, so the curve is not told.
            selected = 0;
            MapShape* under = view->findShape(point, HIT_BOUNDS, this, 0);
            selected = wasSelected;
            auto* anchor = dynamic_cast<MapAnchor*>(under);
            if (anchor && anchor->linksAttach())
                relink(activeHandle, point, anchor);
        }
        // This follows relink because bends are stored relative to the origin. Storing them first
        // would shift them by the distance to the new origin.
        VPointArray bends;
        curve.interiorPointsTo(&bends);
        storeBendPoints(&bends);
        // The ends come back from the anchors: one not dropped on an act position returns.
        recomputeCurve();
        VRectangle now;
        bounds(&now);
        repaint(now, false);
    }
    activeHandle = 0;
    // The tool's cursor is set before linkCursor is destroyed, since mouseMv may have left that
    // one in use.
    if (view && view->currentTool())
        view->currentTool()->useCursor();
    linkCursor.reset();
    return 1;
}

// ---- Relinking ----------------------------------------------------------------------------

int16_t MapLink::relink(int16_t handle, VLocation* point, MapAnchor* anchor) {
    WfLink* l = link();
    if (!l || !point || !anchor || (handle != RELINK_ORIGIN && handle != RELINK_TARGET))
        return 0;
    const bool originEnd = handle == RELINK_ORIGIN;
    std::unique_ptr<WfPosition> moved(
        anchor->positionAt(point->x(), point->y(), originEnd ? 1 : 0));
    WfComponent* movedComponent = anchor->getComponent();
    WfComponent* before = originEnd ? l->originComponent() : l->targetComponent();
    WfPosition* beforePosition = originEnd ? l->originPosition.get() : l->targetPosition.get();
    // Dropping an end back on its own position counts as success, with no snapshot and no undo
    // entry.
    if (moved && movedComponent == before && beforePosition && moved->isEqual(beforePosition))
        return 1;
    WfComponent* origin = originEnd ? movedComponent : l->originComponent();
    WfComponent* target = originEnd ? l->targetComponent() : movedComponent;
    WfPosition* originPosition = originEnd ? moved.get() : l->originPosition.get();
    WfPosition* targetPosition = originEnd ? l->targetPosition.get() : moved.get();
    // A link may not join a component to itself. A null moved position is caught here as well, as
    // it is one of the two positions tested.
    if (!origin || !target || !originPosition || !targetPosition || origin == target)
        return 0;
    // The snapshot must be taken before connect changes the link, because undoRelink restores from
    // it.
    takeSnapshot();
    if (view && view->undoManager())
        view->undoManager()->record(UNDO_RELINK, this);
    // originPosition or targetPosition already holds this pointer, so connect still receives it;
    // from here on this method no longer deletes it.
    moved.release();
    const int16_t result = l->connect(origin, originPosition, target, targetPosition, handle, 0);
    if (view)
        view->updateCommands();
    return result;
}

void MapLink::takeSnapshot() {
    WfLink* l = link();
    // If the allocation fails the snapshot is null, and undoRelink then does nothing.
    snapshot.reset(new (std::nothrow) StorageSeq);
    if (l && snapshot)
        l->store(*snapshot);
}

// ---- Undo ---------------------------------------------------------------------------------

void MapLink::undoMove() {
    // The undo has moved the anchors back already.
    recomputeCurve();
    repaintMoved();
}

void MapLink::undoResize() {
    recomputeCurve();
    // The present position of the handle is kept and saved at the end, so calling this again swaps
    // back and acts as a redo.
    VLocation remembered;
    if (!curve.getPoint(savedHandle, &remembered))
        return;
    VRectangle before;
    bounds(&before);
    // The handle is moved on the curve first, then the interior points are written to the model,
    // and the rebuild that follows reads them back. An end handle returns to its anchor in that
    // rebuild.
    curve.setPoint(savedHandle, &savedHandlePosition);
    VPointArray bends;
    curve.interiorPointsTo(&bends);
    storeBendPoints(&bends);
    recomputeCurve();
    VRectangle after;
    bounds(&after);
    repaint(before, true);
    repaint(after, true);
    savedHandlePosition = remembered;
}

void MapLink::undoRelink() {
    WfLink* current = link();
    // Without the state before the relink there is nothing to go back to; the link stays.
    if (!current || !snapshot)
        return;
    WfBusProcess* process = current->owner ? current->owner
                            : view         ? view->businessProcess()
                                           : nullptr;
    if (!process)
        return;
    auto* restored = new (std::nothrow) WfLink(process);
    if (!restored) {
        AppError::report(MSG_CANNOT_CONTINUE, "maplink", __LINE__);
        return;
    }
    VRectangle before;
    bounds(&before);
    restored->restore(*snapshot);
    snapshot.reset();
    // link() still gives the current link here, so its state becomes the new snapshot and a second
    // undo brings it back. This must happen after restore has read the old snapshot and before the
    // current link is freed.
    takeSnapshot();
    process->removeComponent(current);
    current->free();
    component = restored;
    recomputeCurve();
    VRectangle after;
    bounds(&after);
    repaint(before, true);
    repaint(after, true);
}

// ---- Properties ---------------------------------------------------------------------------

void MapLink::editProperties(int16_t) {
    WfLink* l = link();
    if (!l)
        return;
    KelvoView* app = view ? view->mainWindow() : nullptr;
    if (app)
        app->enterModal();
    int16_t ok = 0;
    WfComponent* origin = l->originComponent();
    // The origin decides first: a conditional one gets its own dialog whatever the target is.
    // Otherwise the target's kind is only passed on to LinkDlg.
    if (origin && origin->kind == KIND_CONDITIONAL) {
        TargetLinkDlg dialog(view, l, 0, 0);
        ok = dialog.status();
    } else {
        LinkDlg dialog(view, l, l->targetIsConditional());
        ok = dialog.status();
    }
    if (app)
        app->leaveModal();
    if (ok == 1) {
        if (l->owner)
            l->owner->modified = 1;
        if (view && view->undoManager())
            view->undoManager()->release();
    }
    // The repaint also runs after a cancelled dialog, whereas the modified mark and the undo
    // release need status 1.
    VRectangle now;
    bounds(&now);
    repaint(now, true);
}
