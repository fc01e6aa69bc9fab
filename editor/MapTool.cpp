#include "editor/MapTool.h"

#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VMouseCursor.h"

V_DEFINE_CLASS(MapTool, VObject)

MapTool::MapTool() : cursor(new VMouseCursor), moveCursor(cursor) {}

MapTool::MapTool(MapView* window)
    : port(window ? window->mapPort() : nullptr), view(window), cursor(new VMouseCursor),
      moveCursor(cursor) {}

MapTool::~MapTool() {
    if (view && view->getCursor() == moveCursor)
        view->setCursor(nullptr);
    delete moveCursor;
}

VLocation MapTool::toMap(int16_t x, int16_t y) {
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (port) {
        const bool wasOpen = port->isOpen();
        port->open();
        port->scaleDeviceToLogical(&x, &y);
        if (!wasOpen)
            port->close();
    }
    return VLocation(x, y);
}

MapShape* MapTool::pickShape(VLocation* point) {
    return view ? view->shapeAt(point, 1, nullptr) : nullptr;
}

int16_t MapTool::mouseDbl(int16_t, int16_t) {
    return 0;
}
int16_t MapTool::mouseDn(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t MapTool::mouseMv(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t MapTool::mouseUp(int16_t, int16_t, int16_t, int16_t) {
    return 0;
}
int16_t MapTool::rmouseDn(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t MapTool::rmouseUp(int16_t, int16_t, int16_t) {
    return 0;
}

int16_t MapTool::setDragPoint(VLocation* point) {
    if (point)
        dragPoint = *point;
    return 1;
}

int16_t MapTool::dragTo(VLocation* point) {
    return setDragPoint(point);
}

int16_t MapTool::drop(VLocation*) {
    return 1;
}
int16_t MapTool::constrainDrag(VLocation*) {
    return 0;
}

int16_t MapTool::keepInside(MapShape* shape) {
    if (!shape || !view)
        return 1;
    shape->invalidateBounds();
    VRectangle b, area;
    shape->bounds(&b);
    view->mapArea(&area);
    int32_t cx = b.centerX(), cy = b.centerY();
    if (b.left() < 0)
        cx += 2 - b.left();
    if (b.right() > area.right())
        cx += area.right() - b.right() - 2;
    if (b.top() < 0)
        cy += 2 - b.top();
    if (b.bottom() > area.bottom())
        cy += area.bottom() - b.bottom() - 2;
    shape->moveTo(int16_t(cx), int16_t(cy));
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
    if (x > area.right())
        x = area.right();
    if (y > area.bottom())
        y = area.bottom();
    point->set(x, y);
    return 1;
}

int16_t MapTool::beginRubberBand(VLocation* point) {
    return setDragPoint(point);
}

int16_t MapTool::trackRubberBand(VLocation* point) {
    return setDragPoint(point);
}

int16_t MapTool::endRubberBand(VLocation*) {
    return 1;
}
int16_t MapTool::enterKey() {
    return 1;
}
int16_t MapTool::insertKey() {
    return 1;
}
int16_t MapTool::deleteSelection() {
    return 1;
}
int16_t MapTool::escapeKey() {
    return 1;
}
int16_t MapTool::key(int16_t, char) {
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
