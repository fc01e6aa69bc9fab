// The pointer tool of a map window, and the base of the other tools: it interprets the
// mouse and the keys the window hands on (selection, dragging, resizing through the shapes'
// handles, rubber band, property dialogs, deletion, scrolling) and hands presses on link
// attachment points to the window's link tool.
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>

class MapPort;
class MapShape;
class MapView;
class VMouseCursor;
class WfComponent;

// A release this close to its right press (in map units, on both axes) is a right click.
constexpr int16_t RIGHT_CLICK_DISTANCE = 8;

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

    // The state of a gesture, for the window's tests.
    int16_t isDragging() const { return dragging; }
    int16_t isRubberBanding() const { return rubberBanding; }
    int16_t madeShape() const { return createdShape; }
    MapShape* shapePressed() const { return pressedShape; }
    const VLocation& pointPressed() const { return pressPoint; }

protected:
    // The map position of a device position of the window; raise: negative device values
    // count as 0.
    VLocation toMap(int16_t x, int16_t y, bool raise = true);
    // What a left and a right press share: the pressed point and shape, no gesture yet.
    void beginPress(int16_t x, int16_t y, int16_t keys);
    // Selects the pressed shape and starts a drag of the selection (left and right press).
    void pressBody();
    // Whether the shape moves with the drag: every shape of a single selection, else every
    // shape but the links (which follow their anchors).
    bool takesPart(MapShape* shape) const;
    // The shape under the point for a creation tool's press, which then creates nothing.
    virtual MapShape* existingShape(VLocation* point);
    // A creation tool's new component with its shape: added to the map at the point, kept
    // inside the map area and recorded for undo; the point becomes the component's
    // location. Null, with both freed, when the map refuses the component.
    MapShape* placeCreated(WfComponent* component, MapShape* shape, VLocation* point);
    // Replaces the tool's cursor by the resource's; reports 4010 with the module and line
    // when the resource cannot be loaded (the tool then uses the arrow).
    void loadCursor(const char* resource, const char* module, int16_t line);
    // Repaints the shapes whose selection changed; now: at once, while the port is closed.
    void repaintChanged(VOrdCollect& changed, bool now);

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

private:
    // The rubber band's frame from the press point to dragPoint, drawn inverting.
    void invertBand();
};
