// The pointer tool of a map window, and the base of the other tools: it interprets the
// mouse and the keys the window hands on (selection, dragging, rubber band).
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>

class MapPort;
class MapShape;
class MapView;
class VMouseCursor;

class MapTool : public VObject {
    V_DECLARE_CLASS(MapTool)
public:
    MapTool();
    explicit MapTool(MapView* view);
    // Frees the move cursor (the pointer's own cursor is the same object).
    ~MapTool() override;
    MapTool(const MapTool&) = delete;
    MapTool& operator=(const MapTool&) = delete;

    virtual MapShape* pickShape(VLocation* point);
    virtual int16_t mouseDbl(int16_t x, int16_t y);
    virtual int16_t mouseDn(int16_t x, int16_t y, int16_t keys);
    virtual int16_t mouseMv(int16_t x, int16_t y, int16_t keys);
    virtual int16_t mouseUp(int16_t x, int16_t y, int16_t keys, int16_t finish);
    virtual int16_t rmouseDn(int16_t x, int16_t y, int16_t keys);
    virtual int16_t rmouseUp(int16_t x, int16_t y, int16_t keys);
    virtual int16_t setDragPoint(VLocation* point);
    virtual int16_t dragTo(VLocation* point);
    virtual int16_t drop(VLocation* point);
    virtual int16_t constrainDrag(VLocation* point);
    virtual int16_t keepInside(MapShape* shape);
    virtual int16_t clampPoint(VLocation* point);
    virtual int16_t beginRubberBand(VLocation* point);
    virtual int16_t trackRubberBand(VLocation* point);
    virtual int16_t endRubberBand(VLocation* point);
    virtual int16_t enterKey();
    virtual int16_t insertKey();
    virtual int16_t deleteSelection();
    virtual int16_t escapeKey();
    virtual int16_t key(int16_t code, char ch);

    void useCursor();
    void useMoveCursor();
    VMouseCursor* getCursor() const { return cursor; }
    MapView* mapWindow() const { return view; }

protected:
    // The map position of a device position of the window, negative values raised to 0.
    VLocation toMap(int16_t x, int16_t y);

    int16_t extendSelection{0};
    int16_t singleSelection{0};
    int16_t dragging{0};
    int16_t rubberBanding{0};
    int16_t dragPending{0};
    int16_t createdShape{0};
    int16_t handle{0};
    MapPort* port{nullptr};
    MapView* view{nullptr};
    VMouseCursor* cursor{nullptr};
    VMouseCursor* moveCursor{nullptr};
    MapShape* pressedShape{nullptr};
    VLocation pressPoint;
    VLocation dragPoint;
    VOrdCollect draggedShapes;
};
