/*
 * Runs the gesture that draws a new link or moves the target end of an existing one, from
 * beginLink to endLink or abandonLink. A non-null curve marks a running gesture: it points at the
 * tool's own curve for a new link and at the link's own curve for a moved one, which is edited in
 * place. Mouse moves carry the end handle along, a press or release on a suitable anchor goes to
 * createLink or relink, and other presses and Escape work on the bend points. The rubber curve is
 * drawn by inverting, so it must be taken off the screen before its points change, and rubberShown
 * keeps track of that.
 */
#include "editor/LinkTool.h"

#include "editor/MapAnchor.h"
#include "editor/MapCurve.h"
#include "editor/MapLink.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "editor/PortSession.h"
#include "editor/UndoMgr.h"
#include "foundation/AppError.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "platform/base/VPointArray.h"
#include "platform/views/VMouseCursor.h"

#include <new>

V_DEFINE_CLASS(LinkTool, MapTool)

namespace {

constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr const char* MODULE = "linktool";

} // namespace

LinkTool::LinkTool() {
    cursor = new VMouseCursor("LinkTool");
}

LinkTool::LinkTool(MapView* window, int16_t once) : MapTool(window), oneShot(once ? 1 : 0) {
    loadCursor("LinkTool", MODULE, 217);
}

LinkTool::~LinkTool() = default;

// ---- starting

int16_t LinkTool::beginLink(MapShape* shape, VLocation* point) {
    if (!view || !shape || !point)
        return 0;
    if (auto* link = dynamic_cast<MapLink*>(shape)) {
        relinkedLink = link;
        pressedShape = nullptr;
        ownCurve.reset();
        curve = &link->getCurve();
        link->select(0);
    } else {
        auto* anchor = dynamic_cast<MapAnchor*>(shape);
        if (!anchor || !anchor->linksAttach())
            return 0;
        // The curve is made before any member changes, so a failed allocation leaves the tool
        // without a half-started gesture.
        std::unique_ptr<MapCurve> made(new (std::nothrow) MapCurve);
        if (!made) {
            AppError::report(MSG_NO_MEMORY, MODULE, 473);
            return 0;
        }
        relinkedLink = nullptr;
        pressedShape = anchor;
        ownCurve = std::move(made);
        curve = ownCurve.get();
        VLocation incoming, outgoing;
        int16_t type = 0;
        anchor->positionTypeAt(point, &incoming, &outgoing, &type);
        // Both ends start at the outgoing point of the act position, so the curve has no length
        // until the first mouse move carries its end away.
        curve->setPoint(MapCurve::HandleStart, &outgoing);
        curve->setPoint(MapCurve::HandleEnd, &outgoing);
        curve->recomputeCurve();
        if (VMouseCursor* own = anchor->cursorFor(type))
            view->setCursor(own);
    }
    dragHandle = MapCurve::HandleEnd;
    rubberShown = false;
    coveredAny = false;
    // The link's old place is taken now, because the curve that the gesture is about to change is
    // the link's own.
    if (relinkedLink) {
        VRectangle drawn;
        relinkedLink->bounds(&drawn);
        cover(drawn);
    }
    noteCovered();
    view->captureMouse();
    dragPending = 1;
    return 1;
}

// ---- the rubber curve

void LinkTool::cover(const VRectangle& area) {
    // The first area replaces whatever an earlier gesture left in the rectangle; later ones only
    // enlarge it.
    covered = coveredAny ? covered.unite(area) : area;
    coveredAny = true;
}

void LinkTool::noteCovered() {
    if (!curve)
        return;
    VRectangle b;
    curve->boundsRect(&b);
    cover(b);
}

void LinkTool::selectAlone(MapShape* shape) {
    VOrdCollect changed;
    view->selectShape(shape, 0, &changed);
    repaintChanged(changed, false);
}

void LinkTool::invertRubber() {
    if (!port || !curve)
        return;
    // The drawing may change the port's raster rule, so the outline rule is read first and put
    // back afterwards. Calling this twice with unchanged points restores the screen, which is why
    // reshape, mouseMv and the ending paths use it both to show and to hide.
    const int16_t rule = port->rule(RULE_OUTLINE);
    curve->drawRubber(port, 1);
    port->rule(rule);
    rubberShown = !rubberShown;
}

// Takes the curve off the screen with its old points, applies the change, and draws it again with
// the new ones. Changing the points while it is shown would leave the old curve behind, since a
// second inversion would no longer match the first.
template <class Change> void LinkTool::reshape(Change change) {
    const bool shown = rubberShown;
    if (shown)
        invertRubber();
    change();
    curve->recomputeCurve();
    if (shown)
        invertRubber();
    noteCovered();
}

MapShape* LinkTool::originAnchor() const {
    // A moved end may not come to the anchor the link leaves either.
    return relinkedLink ? relinkedLink->originShape() : pressedShape;
}

MapAnchor* LinkTool::targetAt(VLocation* point) {
    // The origin anchor is left out of the search, so a release or a move over it finds no target.
    auto* anchor = dynamic_cast<MapAnchor*>(view->findShape(point, HIT_BOUNDS, originAnchor(), 1));
    return anchor && anchor->linksAttach() ? anchor : nullptr;
}

// ---- following the pointer

int16_t LinkTool::mouseMv(int16_t x, int16_t y, int16_t) {
    if (!view || !curve)
        return 0;
    PortSession session(port);
    // The target is looked up with the pointer's own point, while the free end is clamped
    // separately. Over an act position the end snaps to that position's incoming point instead,
    // and the cursor becomes the anchor's own for that type if it has one.
    VLocation point = toMap(x, y, true);
    VLocation end = point;
    clampPoint(&end);
    VMouseCursor* shown = cursor;
    if (MapAnchor* target = targetAt(&point)) {
        VLocation incoming, outgoing;
        int16_t type = 0;
        if (target->positionTypeAt(&point, &incoming, &outgoing, &type)) {
            end = incoming;
            if (VMouseCursor* own = target->cursorFor(type))
                shown = own;
        }
    }
    // The first move has no rubber curve to take away; later moves invert the shown one at its old
    // points before the end handle changes.
    if (dragPending) {
        dragPending = 0;
        // The moved link's own drawing goes; a new link has nothing drawn yet.
        if (relinkedLink)
            curve->erase(port, 1);
    } else if (rubberShown) {
        invertRubber();
    }
    curve->setPoint(dragHandle, &end);
    curve->recomputeCurve();
    invertRubber();
    noteCovered();
    if (view->getCursor() != shown)
        view->setCursor(shown);
    return 1;
}

// ---- presses and releases during the gesture

int16_t LinkTool::mouseUp(int16_t x, int16_t y, int16_t, int16_t) {
    if (!view || !curve)
        return 0;
    // A release over no target leaves the gesture running, so a link can be drawn by separate
    // clicks as well as by one drag. The end is put off until the port session is closed, as
    // endLink hands the window back to another tool.
    bool finished = false;
    {
        PortSession session(port);
        VLocation point = toMap(x, y, true);
        if (MapAnchor* target = targetAt(&point)) {
            if (rubberShown)
                invertRubber();
            if (relinkedLink)
                relink(target, &point);
            else
                createLink(target, &point);
            finished = true;
        }
    }
    if (finished)
        endLink();
    return 1;
}

int16_t LinkTool::mouseDn(int16_t x, int16_t y, int16_t) {
    if (!view || !curve)
        return 1;
    int16_t goesOn = 1;
    {
        PortSession session(port);
        VLocation point = toMap(x, y, false);
        goesOn = pointClicked(view->findShape(&point, HIT_BOUNDS, nullptr, 1), &point);
    }
    if (!goesOn)
        endLink();
    return 1;
}

// Decides what a press does during the gesture; 0 tells mouseDn to end it. A press on a target
// anchor finishes the link, or lets the gesture go on when createLink fails. A press elsewhere
// changes bend points or does nothing.
int16_t LinkTool::pointClicked(MapShape* shape, VLocation* point) {
    if (!view || !curve || !point)
        return 0;
    auto* anchor = dynamic_cast<MapAnchor*>(shape);
    if (anchor && anchor->linksAttach()) {
        // Pressing the origin again gives up a new link, but a moved link ignores it and carries
        // on.
        if (anchor == originAnchor()) {
            if (relinkedLink)
                return 1;
            if (rubberShown)
                invertRubber();
            return 0;
        }
        if (rubberShown)
            invertRubber();
        const int16_t made = relinkedLink ? relink(anchor, point) : createLink(anchor, point);
        return made ? 0 : 1;
    }
    // A press on one of the two middle handles removes that bend. A hit on the start or end handle
    // inserts a new bend at the pressed point, clamped first.
    const int16_t hit = curve->hitHandle(point);
    if (hit == MapCurve::HandleSecond || hit == MapCurve::HandleThird) {
        reshape([&] { curve->removePoint(hit); });
    } else if (hit == MapCurve::HandleStart || hit == MapCurve::HandleEnd) {
        VLocation bend = *point;
        clampPoint(&bend);
        reshape([&] { curve->insertPoint(&bend); });
    }
    return 1;
}

int16_t LinkTool::escapeKey() {
    if (!view || !curve)
        return 1;
    bool cancelled = false;
    {
        PortSession session(port);
        // Escape undoes one step at a time: a full curve loses its third handle, one with three
        // points loses its second, and after that a new link is cancelled. A moved link with no
        // bends left stays in progress.
        const int32_t n = curve->controlCount();
        if (n == MapCurve::MaxControlPoints) {
            reshape([&] { curve->removePoint(MapCurve::HandleThird); });
        } else if (n == 3) {
            reshape([&] { curve->removePoint(MapCurve::HandleSecond); });
        } else if (!relinkedLink) {
            if (rubberShown)
                invertRubber();
            cancelled = true;
        }
    }
    if (cancelled)
        endLink();
    return 1;
}

// ---- ending

void LinkTool::clearGesture() {
    dragPending = 0;
    rubberShown = false;
    if (port)
        port->rule(RULE_COPY);
    view->releaseMouse();
    // Whatever the rubber curve crossed, and the moved link's old place, is drawn afresh.
    if (coveredAny)
        view->update(&covered, true);
    coveredAny = false;
    ownCurve.reset();
    curve = nullptr;
    relinkedLink = nullptr;
    pressedShape = nullptr;
}

void LinkTool::endLink() {
    MapView* window = view;
    clearGesture();
    // Copied out before restoreTool, after which no member of this tool is read; the test below
    // only compares its address.
    const bool once = oneShot != 0;
    // The window may give this tool up in restoreTool; it is freed once the event is over.
    window->restoreTool();
    if (once && window->currentLinkTool() == this)
        window->setLinkTool(nullptr);
}

void LinkTool::abandonLink() {
    if (!view || !curve)
        return;
    {
        PortSession session(port);
        // The rubber curve is taken off while its points still match the screen, before
        // recomputeCurve below moves them.
        if (rubberShown)
            invertRubber();
    }
    // A moved end goes back to where the link's own figures put it.
    if (relinkedLink)
        relinkedLink->recomputeCurve();
    clearGesture();
}

// ---- making and moving links

int16_t LinkTool::createLink(MapAnchor* target, VLocation* point) {
    auto* origin = dynamic_cast<MapAnchor*>(pressedShape);
    WfBusProcess* process = view ? view->businessProcess() : nullptr;
    if (!origin || !target || !point || !curve || !process)
        return 0;
    VLocation first;
    curve->getPoint(MapCurve::HandleStart, &first);
    // The start handle lies on the outgoing point that beginLink got from the origin, so the
    // origin position is found again from there. Both positions stay owned here until connect
    // takes them, and an early return frees them.
    std::unique_ptr<WfPosition> originPosition(origin->positionAt(first.x(), first.y(), 1));
    std::unique_ptr<WfPosition> targetPosition(target->positionAt(point->x(), point->y(), 0));
    WfComponent* from = origin->getComponent();
    WfComponent* to = target->getComponent();
    if (!originPosition || !targetPosition || !from || !to)
        return 0;
    auto* link = new (std::nothrow) WfLink(process);
    if (!link) {
        AppError::report(MSG_NO_MEMORY, MODULE, 580);
        return 0;
    }
    // The map had no id left for it (it said so).
    if (!process->components.contains(link)) {
        // The link is not among the process's components, so it is detached from its owner and
        // freed without being removed.
        link->owner = nullptr;
        link->free();
        return 0;
    }
    link->connect(from, originPosition.release(), to, targetPosition.release(), 0, 1);
    auto* shape = new (std::nothrow) MapLink(view, link, 0);
    if (!shape) {
        AppError::report(MSG_NO_MEMORY, MODULE, 594);
        // By now the link is in the process and connected, so it must leave the process before it
        // is freed.
        process->removeComponent(link);
        link->free();
        return 0;
    }
    // The bends set on the rubber curve are stored in the new shape before its curve is computed,
    // so that the link keeps the path the user drew.
    VPointArray bends;
    curve->interiorPointsTo(&bends);
    shape->storeBendPoints(&bends);
    shape->recomputeCurve();
    view->addShape(shape);
    VRectangle b;
    shape->bounds(&b);
    view->update(&b, true);
    if (UndoMgr* undo = view->undoManager())
        undo->record(UndoMgr::Create, shape);
    selectAlone(shape);
    view->updateCommands(2);
    return 1;
}

int16_t LinkTool::relink(MapAnchor* target, VLocation* point) {
    if (!relinkedLink || !target || !point || !curve)
        return 1;
    relinkedLink->relink(dragHandle, point, target);
    // The bends come from the link's own curve, which the gesture edited. They are stored before
    // recomputeCurve, which rebuilds the curve from the figures the link keeps.
    VPointArray bends;
    curve->interiorPointsTo(&bends);
    relinkedLink->storeBendPoints(&bends);
    relinkedLink->recomputeCurve();
    selectAlone(relinkedLink);
    view->updateCommands(0);
    VRectangle b;
    relinkedLink->bounds(&b);
    view->update(&b, true);
    return 1;
}

// ---- what the link tool does not do

int16_t LinkTool::mouseDbl(int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::rmouseDn(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::rmouseUp(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::deleteSelection() {
    return 1;
}
