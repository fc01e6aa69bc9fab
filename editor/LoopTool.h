// The workflow tool: a press on an empty spot of the map creates a workflow there, with its
// loop, and then acts as the pointer does (the new loop can be dragged at once).
#pragma once

#include "editor/MapTool.h"

class LoopTool : public MapTool {
    V_DECLARE_CLASS(LoopTool)
public:
    LoopTool();
    explicit LoopTool(MapView* view);
    ~LoopTool() override;

    // The shape under the point, else a new one made there; null when none could be made.
    MapShape* pickShape(VLocation* point) override;
};
