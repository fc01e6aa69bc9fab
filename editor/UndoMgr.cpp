/*
 * Keeps one undoable step for the map window, as a record of the shapes it touched and a flag
 * telling whether it is undone at present. Bracketed operations go through begin, record and
 * commit, while single-step ones are filed by record alone. Calling undo again reverses the
 * previous undo. The flag also settles ownership: shapes that are out of the map belong to the
 * record and are destroyed with it, and the rest belong to the map.
 */
#include "editor/UndoMgr.h"

#include "editor/MapLink.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "model/WfBusProcess.h"
#include "model/WfComponent.h"
#include "platform/base/Resources.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VString.h"

#include <algorithm>

V_DEFINE_CLASS(UndoMgr, VObject)

namespace {

bool isLinkShape(const MapShape* s) {
    return dynamic_cast<const MapLink*>(s) != nullptr;
}

// Gives recordedShapes something lasting to refer to when there is no history.
const std::vector<MapShape*> noShapes;

} // namespace

UndoMgr::UndoMgr() = default;

UndoMgr::UndoMgr(MapView* window, WfBusProcess* map) : view(window), process(map) {}

UndoMgr::~UndoMgr() {
    // No window to refresh any more: only what is out of the map goes.
    if (pending && ownsObjects(*pending, 0))
        destroy(*pending);
    if (history && ownsObjects(*history, undone))
        destroy(*history);
}

bool UndoMgr::isBracketed(int16_t op) {
    return op == Delete || op == Cut || op == Paste || op == Move || op == FontChange;
}

bool UndoMgr::isSingleStep(int16_t op) {
    return op == Create || op == Resize || op == Relink || op == LinkHandle;
}

// A deletion owns its shapes until it is undone, since they are out of the map. A paste or
// creation owns them only once undone. The other operations leave their shapes in the map.
bool UndoMgr::ownsObjects(const Record& r, int16_t recordUndone) const {
    switch (r.operation) {
    case Delete:
    case Cut:
        return recordUndone == 0;
    case Paste:
    case Create:
        return recordUndone == 1;
    default:
        return false;
    }
}

const std::vector<MapShape*>& UndoMgr::recordedShapes() const {
    return history ? history->shapes : noShapes;
}

void UndoMgr::refreshCommands() {
    if (view)
        view->updateCommands(0);
}

void UndoMgr::begin(int16_t operation) {
    // A record begun and never committed is given up as a commit would give it up.
    if (pending && ownsObjects(*pending, 0))
        destroy(*pending);
    pending = std::make_unique<Record>();
    pending->operation = operation;
}

int16_t UndoMgr::record(int16_t operation, MapShape* shape) {
    if (!shape)
        return 0;
    if (isSingleStep(operation)) {
        // A record of its own, which leaves a bracket in progress alone.
        auto r = std::make_unique<Record>();
        r->operation = operation;
        r->shapes.push_back(shape);
        file(std::move(r));
        refreshCommands();
        return 1;
    }
    if (!isBracketed(operation) || !pending)
        return 0;
    // A shape named twice would be destroyed twice.
    if (std::find(pending->shapes.begin(), pending->shapes.end(), shape) == pending->shapes.end())
        pending->shapes.push_back(shape);
    return 1;
}

void UndoMgr::file(std::unique_ptr<Record> r) {
    // The old record is released first, so shapes it alone still holds are destroyed and not
    // leaked.
    if (history)
        release();
    history = std::move(r);
    undone = 0;
}

void UndoMgr::commit(int16_t operation) {
    if (pending) {
        std::unique_ptr<Record> r = std::move(pending);
        // An empty bracket is dropped, which leaves the earlier step available for undo.
        if (!r->shapes.empty()) {
            r->operation = operation;
            file(std::move(r));
        }
    }
    refreshCommands();
}

void UndoMgr::release(int16_t) {
    if (!history)
        return;
    // Moved out of history before anything is destroyed, so the manager no longer refers to shapes
    // that are going away.
    std::unique_ptr<Record> r = std::move(history);
    if (ownsObjects(*r, undone))
        destroy(*r);
    undone = 0;
    refreshCommands();
}

void UndoMgr::destroy(Record& r) {
    for (MapShape* shape : r.shapes) {
        // What is back in the map belongs to the map.
        if (view && view->allShapes().contains(shape))
            continue;
        // Fetched while the shape still exists. The component is freed separately, and only if the
        // process does not list it.
        WfComponent* component = shape->getComponent();
        shape->free();
        if (component && !(process && process->components.contains(component)))
            component->free();
    }
    r.shapes.clear();
}

void UndoMgr::destroyObjects() {
    if (history)
        destroy(*history);
}

void UndoMgr::reinsert(MapShape* shape) {
    if (!shape)
        return;
    if (view)
        view->addShape(shape);
    if (process)
        process->reinsertComponent(shape->getComponent());
    VRectangle b;
    shape->bounds(&b);
    if (view)
        view->update(&b, true);
}

void UndoMgr::remove(MapShape* shape) {
    if (!shape)
        return;
    if (view)
        view->removeShape(shape);
    VRectangle b;
    shape->bounds(&b);
    // The bounds are invalidated after the shape has left the list, so the repaint shows the map
    // without it.
    if (view)
        view->update(&b, true);
    if (process)
        process->removeComponent(shape->getComponent());
}

void UndoMgr::undo() {
    if (view)
        view->invalidateBounds();
    if (!history) {
        refreshCommands();
        return;
    }
    // Take a copy: reinsert and remove never change the record, but the shapes' own
    // operations may call back into the window.
    const std::vector<MapShape*> shapes = history->shapes;
    // Runs one step over the links or over the other shapes, which lets the caller choose which
    // kind goes first.
    auto each = [&](bool links, void (UndoMgr::*step)(MapShape*)) {
        for (MapShape* s : shapes)
            if (isLinkShape(s) == links)
                (this->*step)(s);
    };
    bool recalc = false;
    bool repaint = true;
    switch (history->operation) {
    case Delete:
    case Cut:
    case Paste:
    case Create: {
        // Anchors come back before their links and go after them.
        const bool deletion = history->operation == Delete || history->operation == Cut;
        // True when the shapes must return. A deletion not yet undone gives true == true and
        // brings them back; a creation not yet undone gives false == true and takes them out. With
        // undone set, both turn round.
        const bool bringBack = deletion == (undone == 0);
        if (bringBack) {
            each(false, &UndoMgr::reinsert);
            each(true, &UndoMgr::reinsert);
        } else {
            each(true, &UndoMgr::remove);
            each(false, &UndoMgr::remove);
        }
        recalc = true;
        // reinsert and remove already invalidate the bounds of each shape they handle, so no full
        // repaint is needed.
        repaint = false;
        break;
    }
    // The same call serves undo and redo, because a second undo() comes through here again.
    case Move:
        for (MapShape* s : shapes)
            s->undoMove();
        recalc = true;
        break;
    case FontChange:
        for (MapShape* s : shapes)
            s->undoFontChange();
        break;
    case Resize:
    case LinkHandle:
        if (!shapes.empty())
            shapes.front()->undoResize();
        break;
    case Relink:
        if (!shapes.empty())
            shapes.front()->undoRelink();
        recalc = true;
        break;
    default:
        repaint = false;
        break;
    }
    if (recalc && process)
        process->recalcNeeded = 1;
    if (repaint && view)
        view->update();
    // The flip changes what the next call does, which text the menu shows and who owns the shapes.
    undone = undone ? 0 : 1;
    refreshCommands();
}

int16_t UndoMgr::menuText(VString* out) {
    // The operation's value doubles as the id of its menu text. An undone step gets the label for
    // reversing the undo.
    UINT id = !history ? NothingLabel : undone ? UndoUndoLabel : UINT(history->operation);
    if (out)
        out->puts(loadText(id).c_str());
    return history ? 1 : 0;
}
