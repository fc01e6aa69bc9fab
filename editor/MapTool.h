// The pointer tool of a map window, and the base of the other tools: it interprets the
// mouse and the keys the window hands on (selection, dragging, rubber band).
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>

class MapPort;
class MapShape;
class MapView;
class VMouseCursor;

class MapTool : public VObject {
    V_DECLARE_CLASS(MapTool)
public:
    MapTool();
    explicit MapTool(MapView* view);
    ~MapTool() override;

    virtual MapShape* pickShape(VLocation* point);
    virtual int16_t mouseDbl(int16_t x, int16_t y);
    virtual int16_t mouseDn(int16_t x, int16_t y, int16_t keys);
    virtual int16_t mouseMv(int16_t x, int16_t y, int16_t keys);
    virtual int16_t mouseUp(int16_t x, int16_t y, int16_t keys, int16_t finish);
    virtual int16_t rmouseDn(int16_t x, int16_t y, int16_t keys);
    virtual int16_t rmouseUp(int16_t x, int16_t y, int16_t keys);
    virtual int16_t enterKey();
    virtual int16_t insertKey();
    virtual int16_t deleteSelection();
    virtual int16_t escapeKey();
    virtual int16_t key(int16_t code, char ch);

    void useCursor();
    void useMoveCursor();
    VMouseCursor* getCursor() const { return cursor; }

protected:
    MapPort* port{nullptr};
    MapView* view{nullptr};
    VMouseCursor* cursor{nullptr};
    VMouseCursor* moveCursor{nullptr};
};
