// The shape of a link: a curve from an act position of its origin anchor to one of its
// target anchor through the link's bend points, with an arrowhead at the target. It keeps no
// geometry of its own: the curve is rebuilt from the model, the end points from the
// anchors and the bend points from the link, which stores them relative to its origin.
#pragma once

#include "editor/MapCurve.h"
#include "editor/MapShape.h"

#include <memory>

class MapAnchor;
class StorageSeq;
class VMouseCursor;
class VPointArray;
class WfLink;

class MapLink : public MapShape {
    V_DECLARE_CLASS(MapLink)
public:
    // The link uses at most this many of the bend points a map gives it.
    static constexpr int32_t MaxBendPoints = 2;

    MapLink();
    MapLink(MapView* view, WfLink* link, int16_t recompute);
    ~MapLink() override;

    void select(int16_t on) override;
    void undoMove() override;
    void undoResize() override;
    void undoRelink() override;
    void editProperties(int16_t page) override;
    int16_t extent(VLocation* min, VLocation* max) override;
    int16_t bounds(VRectangle* out) override;
    int16_t hitTest(VLocation* point, int16_t kind) override;
    int16_t inRect(VRectangle* rect) override;
    int16_t hitPart(VLocation* point) override;
    int16_t paintIn(MapPort* port, VRectangle* area) override;
    int16_t draw(MapPort* port) override;
    int16_t erase(MapPort* port) override;
    int16_t mouseDn(VLocation* point, MapPort* port, int16_t* handle) override;
    int16_t mouseMv(VLocation* point, MapPort* port) override;
    int16_t mouseUp(VLocation* point, MapPort* port) override;

    int16_t originPoint(VLocation* out);
    int16_t targetPoint(VLocation* out);
    // The origin point, the first two bend points made absolute, the target point; 0 when
    // an end has no attachment point.
    int16_t collectPoints(VPointArray* out);
    int16_t storeBendPoints(VPointArray* points);
    void recomputeCurve();
    MapShape* originShape();
    MapShape* targetShape();
    int16_t relink(int16_t handle, VLocation* point, MapAnchor* anchor);
    void takeSnapshot();

    // Following an anchor that is dragged.
    void beginFollow(VLocation* point, int16_t originEnd);
    void follow(MapPort* port, int16_t originSide);
    void endFollow(VLocation* point, int16_t originSide);

    WfLink* link() const;
    MapCurve& getCurve() { return curve; }
    // Not hidden under a collapsed workflow and let through by the window's view filter.
    int16_t isShown() const;
    int16_t handleOfDrag() const { return activeHandle; }
    StorageSeq* lastSnapshot() const { return snapshot.get(); }

private:
    int16_t endPoint(int16_t originEnd, VLocation* out);
    // The curve as drawn now, in the link's pen and brush.
    void drawCurve(MapPort* port);
    // Runs the drawing step clipped to the map area in device units.
    template <class F> void clippedToMap(MapPort* port, F&& draw);
    void repaint(const VRectangle& area, bool erase);
    void takeOverPress();

    int16_t activeHandle{0};
    int16_t savedHandle{0};
    MapCurve curve;
    VLocation savedHandlePosition;
    std::unique_ptr<VMouseCursor> linkCursor;
    int16_t targetMoving{0};
    int16_t originMoving{0};
    std::unique_ptr<StorageSeq> snapshot;
    // The handle drag's state at the press, taken over when the pointer first moves.
    int16_t pressHandle{0};
    VLocation pressHandlePosition;
};
