// The conditional link tool: a press on an empty spot of the map creates a conditional
// link there, with its diamond, and then acts as the pointer does.
#pragma once

#include "editor/MapTool.h"

class DiamondTool : public MapTool {
    V_DECLARE_CLASS(DiamondTool)
public:
    DiamondTool();
    explicit DiamondTool(MapView* view);
    ~DiamondTool() override;

    // The shape under the point, else a new one made there; null when none could be made.
    MapShape* pickShape(VLocation* point) override;
};
