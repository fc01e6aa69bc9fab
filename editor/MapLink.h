// The shape of a link: a curve from an act position of its origin anchor to one of its
// target anchor through the link's bend points, with an arrowhead at the target.
#pragma once

#include "editor/MapShape.h"

class MapAnchor;
class StorageSeq;
class VPointArray;
class WfLink;

class MapLink : public MapShape {
    V_DECLARE_CLASS(MapLink)
public:
    MapLink();
    MapLink(MapView* view, WfLink* link, int16_t recompute);
    ~MapLink() override;

    void editProperties(int16_t page) override;

    int16_t originPoint(VLocation* out);
    int16_t targetPoint(VLocation* out);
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
};
