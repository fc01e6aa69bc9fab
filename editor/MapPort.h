// The drawing surface of every map drawing: a port with a mapping mode of its own, an
// explicit window and viewport transform, a metafile mode that records no device-bound
// mapping, a reference display for measuring text while recording, and the loop, arrow,
// bitmap and selection-frame primitives the maps need.
#pragma once

#include "platform/views/VPort.h"

#include <cstdint>

class VBitMap;
class VDisplay;
class VPointArray;
class VRectangle;

class MapPort : public VPort {
    V_DECLARE_CLASS(MapPort)
public:
    MapPort();
    explicit MapPort(VDisplay* display);
    MapPort(VDisplay* display, VDisplay* reference);
    ~MapPort() override;

    VDisplay* referenceDisplay() const { return reference; }
    int16_t getMapMode() const { return mapMode; }
    void setMapMode(int16_t mode) { mapMode = mode; }
    int16_t getMetafileMode() const { return metafileMode; }
    void setMetafileMode(int16_t on) { metafileMode = on ? 1 : 0; }

    // On: the port's mapping mode (unless recording a metafile), window extent and origin,
    // then viewport extent and origin (unless recording). Off: 1:1 at origin 0. The current
    // font is selected again either way. 0 without a device context, else 1.
    int16_t useXform(int16_t on) override;
    void setWindowOrg(int16_t x, int16_t y);
    void setWindowExt(int16_t cx, int16_t cy);
    void setViewportOrg(int16_t x, int16_t y);
    void setViewportExt(int16_t cx, int16_t cy);
    void getWindowOrg(int16_t* x, int16_t* y) const;
    void getWindowExt(int16_t* cx, int16_t* cy) const;
    void getViewportExt(int16_t* cx, int16_t* cy) const;
    int16_t scaleDeviceToLogical(int16_t* x, int16_t* y) override;

    // Primitives: 0 without a device context, else 1.
    int16_t drawPolygon(const VPointArray* points);
    // One quadrant arc of the ellipse in the rectangle, leaving gaps at the axes.
    int16_t drawLoopArc(const VRectangle* ellipse, int16_t quadrant);
    // One quadrant from axis to axis: an arc with an optional arrowhead, or a hatched pie.
    int16_t drawQuadrant(VRectangle* ellipse, int16_t quadrant, int16_t withArrow, int16_t hatched);
    // The whole bitmap, or the source part of it (corner and size), stretched into dest
    // (corner and size; a negative width mirrors) under the port's raster rule.
    virtual int16_t stretchBitMap(VBitMap* bitmap, const VRectangle* dest);
    virtual int16_t stretchBitMapPart(VBitMap* bitmap, const VRectangle* source,
                                      const VRectangle* dest);
    // The block-transfer operation for a drawing raster rule.
    static DWORD rasterOp(int16_t rule);
    // The inverting dotted frame just inside the rectangle, one device pixel wide.
    int16_t drawFocusRect(const VRectangle* rect);

private:
    int16_t stretch(VBitMap* bitmap, int16_t sx, int16_t sy, int16_t sw, int16_t sh,
                    const VRectangle* dest);
    bool onPrinter() const;

    int16_t mapMode{MM_TEXT};
    int16_t metafileMode{0};
    VDisplay* reference{nullptr};
};
