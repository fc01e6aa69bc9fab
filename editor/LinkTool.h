// The tool that draws a normal or exception link from an act position of one anchor to one
// of another, with bend points, and that moves one end of an existing link.
#pragma once

#include "editor/MapTool.h"

class LinkTool : public MapTool {
    V_DECLARE_CLASS(LinkTool)
public:
    LinkTool();
    explicit LinkTool(MapView* view);
    ~LinkTool() override;
};
