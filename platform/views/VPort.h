// A port draws on a display: it takes the display's device context while open and keeps
// the drawing state (pen, brush, font, raster rule, background, clip and the window and
// viewport transform) across openings. The pen's colour is also the text colour.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VRectangle.h"
#include "platform/win/WinGdi.h"

#include <cstdint>
#include <memory>

class VDisplay;
class VPen;
class VBrush;
class VFont;
class VRegion;
class VPointArray;
class VLocation;

class VPort : public VObject {
    V_DECLARE_CLASS(VPort)
public:
    VPort();
    explicit VPort(VDisplay* display);
    ~VPort() override;
    VPort(const VPort&) = delete;
    VPort& operator=(const VPort&) = delete;

    VDisplay* display() const { return disp; }
    // Takes the display's device context; true when the port is open (also when it was).
    bool open();
    // Gives the device context back; false when the port was not open.
    bool close();
    bool isOpen() const { return hdc != 0; }
    HDC getHndl() const { return hdc; }

    // Sets the raster rule (R2_COPYPEN, R2_NOTXORPEN ...); the previous rule.
    int16_t rule(int16_t r);
    int16_t rule() const { return ruleValue; }

    // Transform: the window and viewport rectangles hold origins in left/top and extents in
    // right/bottom. Switched on, logical units map through them.
    virtual int16_t useXform(int16_t on);
    bool xformOn() const { return transform; }
    VRectangle& windowRect() { return window; }
    VRectangle& viewportRect() { return viewport; }
    // Logical to device units, in place; false while the port is closed.
    bool xForm(VRectangle* r) const;
    bool xForm(VLocation* p) const;
    // Device to logical units, in place.
    virtual int16_t scaleDeviceToLogical(int16_t* x, int16_t* y);

    // Current drawing objects; null selects the port's defaults (black cosmetic solid pen,
    // white brush, no font of the port's own). The previous one is returned.
    VPen* usePen(VPen* pen);
    VBrush* useBrush(VBrush* brush);
    VFont* useFont(VFont* font);
    VPen* pen() const;
    VBrush* brush() const;
    VFont* font() const { return curFont; }
    // Changes of the current pen in place.
    void penWidth(int16_t width);
    void penType(int16_t type);
    void penColor(uint32_t color);
    // Back to the default pen and brush, with their default attributes.
    void resetPen();
    void resetBrush();
    // Selects the current font again (its height depends on the mapping in force).
    void reselectFont();
    // Switches underlining of the current font.
    void fontUnderline(bool on);

    // Text background: on paints text cells in the background colour, off leaves them.
    void enableBkColor(bool on);
    void bkColor(uint32_t color);

    // Clip region in device units; null removes the clip. The previous one is returned.
    VRegion* clipRegion(VRegion* region);
    VRegion* clipRegion() const { return clip; }

    // Drawing; each returns false while the port is closed.
    bool moveTo(int16_t x, int16_t y);
    bool lineTo(int16_t x, int16_t y);
    bool polyline(const VPointArray* points);
    // Outline in the pen, no fill.
    bool frameRect(const VRectangle* r);
    // Filled with the brush, no outline, under the raster rule; exactly the rectangle.
    bool fillRect(const VRectangle* r);
    // Outline and fill.
    bool rectangle(const VRectangle* r);
    bool fillRegion(const VRegion* region);
    // Fills the region with the current brush's background colour.
    bool eraseRegion(const VRegion* region);
    // Formatted text in the box (DrawText format bits); the height of the text.
    int16_t textInRect(const char* text, VRectangle* box, UINT format);
    bool wrtText(const char* text, int16_t x, int16_t y);
    // Width and height of the text in the current font, logical units.
    bool textSize(const char* text, int16_t* width, int16_t* height);
    // Height of a line of text: character cell plus external leading.
    int16_t lineSpacing();

    // Drawing objects are going away: every port drops its reference to them.
    static void forgetEverywhere(const VObject* object);

protected:
    void applyPen();
    void applyBrush();

    VDisplay* disp{nullptr};
    HDC hdc{0};
    bool transform{false};
    VRectangle window{Corners, 0, 0, 1, 1};
    VRectangle viewport{Corners, 0, 0, 1, 1};
    int16_t ruleValue{R2_COPYPEN};
    VPen* curPen{nullptr};
    VBrush* curBrush{nullptr};
    VFont* curFont{nullptr};
    VRegion* clip{nullptr};
    bool bkEnabled{true};
    uint32_t bk{0xFFFFFF};
    std::unique_ptr<VPen> defaultPen;
    std::unique_ptr<VBrush> defaultBrush;
};
