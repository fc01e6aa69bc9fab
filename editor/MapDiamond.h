// The shape of a conditional link: a diamond on the map, to whose four corners links attach
// (top, left, bottom, right). It cannot be resized.
#pragma once

#include "editor/MapAnchor.h"

class VPointArray;
class WfConditional;

// Attachment types of the diamond's corners, the loop positions its links store.
constexpr int16_t DIAMOND_TOP = 5;
constexpr int16_t DIAMOND_LEFT = 6;
constexpr int16_t DIAMOND_BOTTOM = 7;
constexpr int16_t DIAMOND_RIGHT = 8;

class MapDiamond : public MapAnchor {
    V_DECLARE_CLASS(MapDiamond)
public:
    // How far the body diamond lies inside the outline, and the link ring outside it.
    static constexpr int16_t BodyInset = 10;
    static constexpr int16_t RingOutset = 10;

    MapDiamond();
    MapDiamond(MapView* view, WfConditional* conditional);
    ~MapDiamond() override;

    // The four corners left, bottom, right, top of the outline (kind 1), the body (3) or the
    // link ring (4).
    void vertices(VPointArray* out, int16_t kind);
    void drawDiamond(MapPort* port, VPointArray* corners);

    int16_t drawOutline(MapPort* port) override;
    int16_t draw(MapPort* port) override;
    int16_t paintIn(MapPort* port, VRectangle* area) override;
    int16_t extent(VLocation* min, VLocation* max) override;
    int16_t bounds(VRectangle* out) override;
    int16_t hitTest(VLocation* point, int16_t kind) override;
    int16_t hitPart(VLocation* point) override;
    void editProperties(int16_t page) override;

    WfPosition* positionAt(int16_t x, int16_t y, int16_t originEnd) override;
    int16_t endPoints(WfPosition* position, VLocation* incoming, VLocation* outgoing) override;
    // Always 1: the nearest corner by Manhattan distance; of equally near corners the bottom
    // one wins, else the first of left, top and right.
    int16_t positionTypeAt(VLocation* point, VLocation* incoming, VLocation* outgoing,
                           int16_t* type) override;

private:
    WfConditional* conditional() const;
    // The corner of an attachment type; false for another type.
    bool corner(int16_t type, VLocation* out) const;
};
