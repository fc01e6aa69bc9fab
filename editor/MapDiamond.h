// The shape of a conditional link: a diamond with the condition inside, to whose four
// corners links attach.
#pragma once

#include "editor/MapAnchor.h"

class VPointArray;
class WfConditional;

class MapDiamond : public MapAnchor {
    V_DECLARE_CLASS(MapDiamond)
public:
    MapDiamond();
    MapDiamond(MapView* view, WfConditional* conditional);
    ~MapDiamond() override;

    void editProperties(int16_t page) override;
    WfPosition* positionAt(int16_t x, int16_t y, int16_t originEnd) override;
    int16_t endPoints(WfPosition* position, VLocation* incoming, VLocation* outgoing) override;
    int16_t positionTypeAt(VLocation* point, VLocation* incoming, VLocation* outgoing,
                           int16_t* type) override;
};
