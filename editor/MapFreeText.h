// The shape of an annotated free text: a box of text centred on its component's location,
// optionally bordered, aligned and word-wrapped, moved and resized by its corners.
#pragma once

#include "editor/MapShape.h"

class WfFreeText;

class MapFreeText : public MapShape {
    V_DECLARE_CLASS(MapFreeText)
public:
    static constexpr int16_t DefaultWidth = 120;
    static constexpr int16_t DefaultHeight = 80;
    static constexpr int16_t MinimumSize = 10;
    static constexpr int16_t HandleSize = 5;

    MapFreeText();
    MapFreeText(MapView* view, WfFreeText* text);
    ~MapFreeText() override;

    int16_t extent(VLocation* min, VLocation* max) override;
    int16_t bounds(VRectangle* out) override;
    int16_t hitTest(VLocation* point, int16_t kind) override;
    int16_t hitPart(VLocation* point) override;
    int16_t draw(MapPort* port) override;
    int16_t paintIn(MapPort* port, VRectangle* area) override;
    int16_t drawOutline(MapPort* port) override;
    void editProperties(int16_t page) override;
    void undoResize() override;
    int16_t mouseDn(VLocation* point, MapPort* port, int16_t* handle) override;
    int16_t mouseUp(VLocation* point, MapPort* port) override;

    // The three layers of the drawing.
    void drawFrame(MapPort* port, VRectangle* box);
    using MapShape::drawText;
    void drawText(MapPort* port, VRectangle* box);
    void drawHandles(MapPort* port);

    // The annotation dialog; 1 when it ended with OK, or was cancelled with keepUndo 0.
    int16_t runTextDialog(int16_t keepUndo);
    // Holds a resize step to the minimum size and to the map area.
    void resizeLimits(int32_t* dx, int32_t* dy);

    // The text format bits of the text's alignment and word wrap.
    static int16_t formatBits(int16_t alignment, int16_t wordWrap);

    int16_t boxWidth() const { return width; }
    int16_t boxHeight() const { return height; }
    int16_t isResizing() const { return resizing; }
    // The box of width by height centred on the location.
    void box(VRectangle* out) const;

protected:
    void beginDrag() override;
    // The size and location for the pointer at point, as the drag leaves them.
    void dragTo(const VLocation& point) override;

private:
    WfFreeText* text() const;
    // The dialog's status.
    int16_t runDialog(int16_t page);
    void setSize(int32_t w, int32_t h);

    int16_t height{DefaultHeight};
    int16_t width{DefaultWidth};
    int16_t savedWidth{0};
    int16_t savedHeight{0};
    int16_t yDirection{0};
    int16_t xDirection{0};
    int16_t resizing{0};
    // The size at the press, taken over by beginDrag when the pointer first moves.
    int16_t pressWidth{0};
    int16_t pressHeight{0};
};
