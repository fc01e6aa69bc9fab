// The tool that draws a normal or exception link from an act position of one anchor to one
// of another, with bend points, and that moves one end of an existing link.
#pragma once

#include "editor/MapTool.h"

class MapAnchor;

class LinkTool : public MapTool {
    V_DECLARE_CLASS(LinkTool)
public:
    LinkTool();
    // oneShot: the tool is dropped by its window once its one gesture ends.
    LinkTool(MapView* view, int16_t oneShot);
    // Frees its own cursor.
    ~LinkTool() override;

    int16_t mouseDbl(int16_t x, int16_t y) override;
    int16_t mouseDn(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseMv(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseUp(int16_t x, int16_t y, int16_t keys, int16_t finish) override;
    int16_t rmouseDn(int16_t x, int16_t y, int16_t keys) override;
    int16_t rmouseUp(int16_t x, int16_t y, int16_t keys) override;
    int16_t deleteSelection() override;
    int16_t escapeKey() override;
    virtual int16_t createLink(MapAnchor* target, VLocation* point);
    virtual int16_t relink(MapAnchor* target, VLocation* point);

    // Starts a new link from the anchor's act position under the point, or a relink of a
    // link shape; 1 when the gesture began.
    int16_t beginLink(MapShape* shape, VLocation* point);
    // A press while a link is in progress: 1 while it goes on.
    int16_t pointClicked(MapShape* anchor, VLocation* point);
    int16_t isOneShot() const { return oneShot; }

private:
    int16_t oneShot{0};
};
