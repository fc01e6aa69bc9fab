// The base of the shapes links attach to (workflow loops, conditional diamonds): the link
// shapes leaving and entering the anchor's component, which follow it while it is dragged,
// and the act positions through which links find their attachment points.
#pragma once

#include "editor/MapShape.h"
#include "platform/base/VOrdCollect.h"

class VMouseCursor;
class WfPosition;

class MapAnchor : public MapShape {
    V_DECLARE_CLASS(MapAnchor)
public:
    MapAnchor();
    MapAnchor(MapView* view, WfComponent* component);
    ~MapAnchor() override;

    void select(int16_t on) override;
    int16_t mouseDn(VLocation* point, MapPort* port, int16_t* handle) override;
    int16_t mouseMv(VLocation* point, MapPort* port) override;
    int16_t mouseUp(VLocation* point, MapPort* port) override;

    // A new position (owned by the caller) for the act position under the point; null
    // when the point is at none. originEnd: 1 origin, 0 target.
    virtual WfPosition* positionAt(int16_t x, int16_t y, int16_t originEnd) = 0;
    virtual int16_t endPoints(WfPosition* position, VLocation* incoming, VLocation* outgoing) = 0;
    virtual int16_t positionTypeAt(VLocation* point, VLocation* incoming, VLocation* outgoing,
                                   int16_t* type) = 0;
    virtual VMouseCursor* cursorFor(int16_t type);

    void selectLinks(int16_t on);
    void beginLinkDrag(VLocation* point);
    void dragLinks(MapPort* port);
    void dropLinks(VLocation* point);
    void eraseWithLinks(MapPort* port);

    int16_t isResizing() const { return resizing; }
    const VOrdCollect& outgoingLinks() const { return outgoing; }
    const VOrdCollect& incomingLinks() const { return incoming; }

protected:
    void beginDrag() override;
    void refillLinks();

    int16_t savedWidth{0};
    int16_t savedHeight{0};
    int16_t lastWidth{0};
    int16_t yDirection{0};
    int16_t xDirection{0};
    int16_t resizing{0};
    VOrdCollect outgoing;
    VOrdCollect incoming;
    // The size at the press, taken over by beginDrag.
    int16_t pressWidth{0};
    int16_t pressHeight{0};
};
