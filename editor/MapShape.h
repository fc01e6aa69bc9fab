// The abstract base of every shape of a map window: the link to its window and component,
// the cached bounds, the selection flag, the shape's font, the drag protocol with its
// inverted outline, and the two text operations every shape labels itself with.
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"
#include "platform/base/VRectangle.h"

#include <cstdint>
#include <memory>

class MapFont;
class MapPort;
class MapView;
class VFont;
class WfComponent;

// Hit kinds of hitTest.
constexpr int16_t HIT_BOUNDS = 1;
constexpr int16_t HIT_BODY = 3;
constexpr int16_t HIT_LINK = 4;

// Windows text format bits of drawText and drawTextBlock.
constexpr int16_t TEXT_CENTER = 0x0001;
constexpr int16_t TEXT_RIGHT = 0x0002;
constexpr int16_t TEXT_VCENTER = 0x0004;
constexpr int16_t TEXT_WORDBREAK = 0x0010;
constexpr int16_t TEXT_NOPREFIX = 0x0800;

// The raster rules shapes draw with: copy, and not-xor for drag outlines.
constexpr int16_t RULE_COPY = 13;
constexpr int16_t RULE_OUTLINE = 10;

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

    // Keeps a copy of the current font for undoFontChange, takes a copy of font (or keeps it
    // when it is the shape's own), realises it once on the map window and writes it into the
    // component. 0 for a null font.
    int16_t setFont(VFont* font);
    // Back to the font the last setFont replaced; a second call redoes.
    void undoFontChange();
    // One formatted line in the box: clipped to it on a window or printer, laid out by the
    // shape (one line, not clipped) on a metafile port.
    int16_t drawText(MapPort* port, const char* text, VRectangle* box, int16_t flags);
    // Several lines in the box; on a metafile port no line is written below the box.
    int16_t drawTextBlock(MapPort* port, const char* text, VRectangle* box, int16_t flags);

    MapView* mapWindow() const { return view; }
    WfComponent* getComponent() const { return component; }
    MapFont* getFont() const { return font.get(); }
    MapFont* getPreviousFont() const { return previousFont.get(); }
    int16_t linksAttach() const { return acceptsLinks; }
    void invalidateBounds() { boundsValid = 0; }
    int16_t hasValidBounds() const { return boundsValid; }
    int16_t isFirstMove() const { return firstMove; }
    // Where the component was before the last move (what undoMove goes back to).
    const VLocation& positionBeforeMove() const { return savedPosition; }

    // The default font of the map window, else the main window's, else the class library's
    // default: never null. workflow picks the workflow font, else the annotation font.
    MapFont* fallbackFont(bool workflow) const;

protected:
    // The press's state becomes the drag's once the pointer really moves: a click that
    // moves nothing leaves the undo state of the previous drag alone.
    virtual void beginDrag();
    // The component at the press location moved by (point - pressPoint); the cached bounds
    // shift along. A shape that also resizes by drag puts its own step here.
    virtual void dragTo(const VLocation& point);
    // Asks the map window to repaint the present bounds and oldBounds, without erasing.
    void repaintMoved();
    // Draws the outline once in rule 10 (adds or removes it) and goes back to rule 13.
    void invertOutline(MapPort* port);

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
    std::unique_ptr<MapFont> font;
    std::unique_ptr<MapFont> previousFont;
    // Set by shapes whose extent bounds caches (the loop).
    int16_t cachesBounds{0};
    // The location and bounds at the press, taken over by beginDrag.
    VLocation pressPosition;
    VRectangle pressBounds;
};
