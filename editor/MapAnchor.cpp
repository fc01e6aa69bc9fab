/*
 * Keeps the links of a loop or diamond in step with it. Dragging, dropping, erasing and selecting
 * links first refill the outgoing and incoming lists from the window, then tell each link shape
 * which of its ends is concerned. Selecting a collapsed anchor also passes the state on to the
 * shapes hidden under it and to their links.
 */
#include "editor/MapAnchor.h"

#include "editor/MapLink.h"
#include "editor/MapView.h"
#include "model/WfBusProcess.h"
#include "model/WfComponent.h"

V_DEFINE_ABSTRACT_CLASS(MapAnchor, MapShape)

namespace {

// Set while a collapsed anchor passes its selection on: the shapes hidden under it were
// all collected by that one pass, so the ones among them that are collapsed themselves
// need not (and, when workflows hide each other, must not) pass it on again.
bool passingSelection = false;

template <class F> void forEachLink(const VOrdCollect& links, F&& f) {
    for (VObject* o : links)
        if (auto* link = dynamic_cast<MapLink*>(o))
            f(link);
}

} // namespace

MapAnchor::MapAnchor() {
    acceptsLinks = 1;
}

MapAnchor::MapAnchor(MapView* v, WfComponent* c) : MapShape(v, c) {
    acceptsLinks = 1;
}

MapAnchor::~MapAnchor() {
    // The lists only refer to the link shapes, so they are emptied without freeing anything.
    outgoing.removeAll();
    incoming.removeAll();
}

void MapAnchor::select(int16_t on) {
    selected = on;
    if (passingSelection || !view || !component || !component->collapsed || !component->owner)
        return;
    VOrdCollect hidden;
    // Everything below the collapsed component is gathered in one pass, and each shape found takes
    // the same state together with its links. Components without a shape in this window are
    // skipped.
    component->owner->collectSubordinates(component, hidden, component->id, component->id);
    passingSelection = true;
    for (VObject* o : hidden) {
        MapShape* shape = view->shapeOf(static_cast<WfComponent*>(o));
        if (!shape)
            continue;
        shape->select(on);
        if (auto* anchor = dynamic_cast<MapAnchor*>(shape))
            anchor->selectLinks(on);
    }
    passingSelection = false;
}

int16_t MapAnchor::mouseDn(VLocation* point, MapPort* port, int16_t* handle) {
    MapShape::mouseDn(point, port, handle);
    resizing = 0;
    // The size is noted at each press, but beginDrag takes it over as the saved size only when the
    // drag turns out to be a resize.
    if (component) {
        pressWidth = component->width();
        pressHeight = component->height();
    }
    return 1;
}

int16_t MapAnchor::mouseMv(VLocation* point, MapPort* port) {
    return MapShape::mouseMv(point, port);
}

int16_t MapAnchor::mouseUp(VLocation* point, MapPort* port) {
    return MapShape::mouseUp(point, port);
}

void MapAnchor::beginDrag() {
    MapShape::beginDrag();
    if (resizing) {
        savedWidth = pressWidth;
        savedHeight = pressHeight;
    }
}

VMouseCursor* MapAnchor::cursorFor(int16_t) {
    return nullptr;
}

void MapAnchor::refillLinks() {
    // The lists are rebuilt at each use, so a link added or removed since the last call is never
    // followed through a stale pointer.
    outgoing.removeAll();
    incoming.removeAll();
    if (!view)
        return;
    view->outgoingLinks(this, &outgoing);
    view->incomingLinks(this, &incoming);
}

void MapAnchor::selectLinks(int16_t on) {
    refillLinks();
    forEachLink(outgoing, [&](MapLink* l) { l->select(on); });
    forEachLink(incoming, [&](MapLink* l) { l->select(on); });
}

void MapAnchor::beginLinkDrag(VLocation* point) {
    refillLinks();
    // The flag names the end that moves: 1 for links leaving this anchor, 0 for links entering it.
    // A link from the anchor to itself is in both lists and so follows with both ends.
    forEachLink(outgoing, [&](MapLink* l) { l->beginFollow(point, 1); });
    forEachLink(incoming, [&](MapLink* l) { l->beginFollow(point, 0); });
}

void MapAnchor::dragLinks(MapPort* port) {
    refillLinks();
    forEachLink(outgoing, [&](MapLink* l) { l->follow(port, 1); });
    forEachLink(incoming, [&](MapLink* l) { l->follow(port, 0); });
}

void MapAnchor::dropLinks(VLocation* point) {
    refillLinks();
    forEachLink(outgoing, [&](MapLink* l) { l->endFollow(point, 1); });
    forEachLink(incoming, [&](MapLink* l) { l->endFollow(point, 0); });
}

void MapAnchor::eraseWithLinks(MapPort* port) {
    erase(port);
    refillLinks();
    forEachLink(outgoing, [&](MapLink* l) { l->erase(port); });
    forEachLink(incoming, [&](MapLink* l) { l->erase(port); });
}
