// The abstract base of every shape of a map window: the link to its window and component,
// the cached bounds, the selection flag, the shape's font, the drag protocol with its
// inverted outline, and the two text operations every shape labels itself with.
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"
#include "platform/base/VRectangle.h"

#include <cstdint>

class MapFont;
class MapPort;
class MapView;
class VFont;
class WfComponent;

class MapShape : public VObject {
    V_DECLARE_CLASS(MapShape)
public:
    MapShape();
    MapShape(MapView* view, WfComponent* component);
    // Takes the shape out of its map window and frees both fonts.
    ~MapShape() override;
    MapShape(const MapShape&) = delete;
    MapShape& operator=(const MapShape&) = delete;

    virtual int16_t drawOutline(MapPort* port);
    virtual int16_t moveTo(int16_t x, int16_t y);
    virtual int16_t isSelected() const { return selected; }
    virtual void select(int16_t on);
    virtual void undoMove();
    virtual void undoResize() {}
    virtual void undoRelink() {}
    virtual void editProperties(int16_t page) = 0;
    virtual void rightClick(VLocation* point);
    virtual int16_t extent(VLocation* min, VLocation* max);
    virtual int16_t bounds(VRectangle* out);
    virtual void bodyRect(VRectangle* out);
    virtual int16_t hitTest(VLocation* point, int16_t kind);
    virtual int16_t inRect(VRectangle* rect);
    virtual int16_t hitPart(VLocation* point);
    virtual int16_t paintIn(MapPort* port, VRectangle* area);
    virtual int16_t draw(MapPort* port);
    virtual int16_t erase(MapPort* port);
    virtual int16_t mouseDn(VLocation* point, MapPort* port, int16_t* handle);
    virtual int16_t mouseMv(VLocation* point, MapPort* port);
    virtual int16_t mouseUp(VLocation* point, MapPort* port);

    int16_t setFont(VFont* font);
    void undoFontChange();
    int16_t drawText(MapPort* port, const char* text, VRectangle* box, int16_t flags);
    int16_t drawTextBlock(MapPort* port, const char* text, VRectangle* box, int16_t flags);

    MapView* mapWindow() const { return view; }
    WfComponent* getComponent() const { return component; }
    MapFont* getFont() const { return font; }
    int16_t linksAttach() const { return acceptsLinks; }
    void invalidateBounds() { boundsValid = 0; }

protected:
    int16_t firstMove{0};
    int16_t acceptsLinks{0};
    int16_t selected{0};
    MapView* view{nullptr};
    WfComponent* component{nullptr};
    VLocation pressPoint;
    VLocation savedPosition;
    VRectangle oldBounds;
    int16_t boundsValid{0};
    VLocation extentMin;
    VLocation extentMax;
    MapFont* font{nullptr};
    MapFont* previousFont{nullptr};
};
