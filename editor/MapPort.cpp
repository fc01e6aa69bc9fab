/*
 * Draws map primitives through a window and viewport transform that the port remembers itself. The
 * setters store their values even without a device context, and useXform later applies the whole
 * set, so the transform can be prepared before the port is opened. In metafile mode the mapping
 * mode and viewport are only remembered, and just the window reaches the recording. Both bitmap
 * calls end in stretch, which turns the port's raster rule into a block-transfer operation. The
 * primitives answer 0 only for a missing context; unusable arguments draw nothing and still give
 * 1.
 */
#include "editor/MapPort.h"

#include "platform/base/Resources.h"
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VDisplay.h"
#include "platform/views/VPen.h"

#include <vector>

V_DEFINE_CLASS(MapPort, VPort)

MapPort::MapPort() : VPort(nullptr) {}

MapPort::MapPort(VDisplay* display) : VPort(display) {}

MapPort::MapPort(VDisplay* display, VDisplay* ref) : VPort(display), reference(ref) {}

MapPort::~MapPort() = default;

int16_t MapPort::useXform(int16_t on) {
    if (!hdc)
        return 0;
    if (on) {
        // The mapping mode comes first because Windows ignores extents set under a fixed mode such
        // as MM_TEXT. The window extent then precedes the viewport extent, the order an isotropic
        // mode needs to adjust the viewport correctly.
        if (!metafileMode)
            SetMapMode(hdc, mapMode);
        // In both rectangles right and bottom hold the extents, not the far corner; left and top
        // hold the origin.
        SetWindowExt(hdc, window.right(), window.bottom());
        SetWindowOrg(hdc, window.left(), window.top());
        if (!metafileMode) {
            SetViewportExt(hdc, viewport.right(), viewport.bottom());
            SetViewportOrg(hdc, viewport.left(), viewport.top());
        }
    } else {
        if (!metafileMode)
            SetMapMode(hdc, MM_TEXT);
        SetWindowExt(hdc, 1, 1);
        SetWindowOrg(hdc, 0, 0);
        if (!metafileMode) {
            SetViewportExt(hdc, 1, 1);
            SetViewportOrg(hdc, 0, 0);
        }
    }
    transform = on != 0;
    // The font is selected again only once the mapping and the transform flag have their new
    // values.
    reselectFont();
    return 1;
}

void MapPort::setWindowOrg(int16_t x, int16_t y) {
    window.setLeft(x);
    window.setTop(y);
    if (hdc)
        SetWindowOrg(hdc, x, y);
}

void MapPort::setWindowExt(int16_t cx, int16_t cy) {
    window.setRight(cx);
    window.setBottom(cy);
    if (hdc)
        SetWindowExt(hdc, cx, cy);
}

void MapPort::setViewportOrg(int16_t x, int16_t y) {
    viewport.setLeft(x);
    viewport.setTop(y);
    // While recording, the new origin is kept in viewport but not sent to the context, so the
    // metafile stays free of device positions.
    if (hdc && !metafileMode)
        SetViewportOrg(hdc, x, y);
}

void MapPort::setViewportExt(int16_t cx, int16_t cy) {
    viewport.setRight(cx);
    viewport.setBottom(cy);
    if (hdc && !metafileMode)
        SetViewportExt(hdc, cx, cy);
}

void MapPort::getWindowOrg(int16_t* x, int16_t* y) const {
    if (x)
        *x = window.left();
    if (y)
        *y = window.top();
}

void MapPort::getWindowExt(int16_t* cx, int16_t* cy) const {
    if (cx)
        *cx = window.right();
    if (cy)
        *cy = window.bottom();
}

void MapPort::getViewportExt(int16_t* cx, int16_t* cy) const {
    if (cx)
        *cx = viewport.right();
    if (cy)
        *cy = viewport.bottom();
}

int16_t MapPort::scaleDeviceToLogical(int16_t* x, int16_t* y) {
    VPort::scaleDeviceToLogical(x, y);
    return 1;
}

int16_t MapPort::drawPolygon(const VPointArray* points) {
    if (!hdc)
        return 0;
    // Too few points is not an error: nothing is drawn and the caller still gets 1.
    if (!points || points->count() < 2)
        return 1;
    std::vector<POINT> pts;
    for (auto& p : *points)
        pts.push_back({p.x, p.y});
    Polygon(hdc, pts.data(), int16_t(pts.size()));
    return 1;
}

// Quadrants run clockwise from the upper left: 0 upper left, 1 upper right, 2 lower right, 3 lower
// left, with y growing downward. Arc runs counterclockwise from start to end by default, so each
// case starts at the clockwise end of its quadrant. With centre (50, 30) and half sizes 50 and 30,
// quadrant 0 goes from (48, 0) to (0, 27).
int16_t MapPort::drawLoopArc(const VRectangle* e, int16_t quadrant) {
    if (!hdc)
        return 0;
    if (!e || quadrant < 0 || quadrant > 3)
        return 1;
    int32_t l = e->left(), t = e->top(), r = e->right(), b = e->bottom();
    int32_t cx = e->centerX(), cy = e->centerY();
    int32_t w2 = e->width() / 2, h2 = e->height() / 2;
    // Each arc starts 2 units and ends 3 units short of the axes.
    int32_t xs, ys, xe, ye;
    switch (quadrant) {
    case 0:
        xs = cx - 2, ys = cy - h2, xe = cx - w2, ye = cy - 3;
        break;
    case 1:
        xs = cx + w2, ys = cy - 2, xe = cx + 3, ye = cy - h2;
        break;
    case 2:
        xs = cx + 2, ys = cy + h2, xe = cx + w2, ye = cy + 3;
        break;
    default:
        xs = cx - w2, ys = cy + 2, xe = cx - 3, ye = cy + h2;
        break;
    }
    Arc(hdc, int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(xs), int16_t(ys), int16_t(xe),
        int16_t(ye));
    return 1;
}

int16_t MapPort::drawQuadrant(VRectangle* e, int16_t quadrant, int16_t withArrow, int16_t hatched) {
    if (!hdc)
        return 0;
    if (!e || quadrant < 0 || quadrant > 3)
        return 1;
    // The inset changes the caller's rectangle, so the hatched branch must undo it before
    // returning. The argument checks above come first and leave the rectangle untouched.
    if (hatched)
        e->inset(5, 5);
    int32_t l = e->left(), t = e->top(), r = e->right(), b = e->bottom();
    int32_t cx = e->centerX(), cy = e->centerY();
    // From axis to axis; the arrow sits at the start point.
    const int32_t starts[4][2] = {{cx, t}, {r, cy}, {cx, b}, {l, cy}};
    // Each quadrant ends where the one before it starts, so the four together close the ellipse.
    const int32_t ends[4][2] = {{l, cy}, {cx, t}, {r, cy}, {cx, b}};
    int32_t xs = starts[quadrant][0], ys = starts[quadrant][1];
    int32_t xe = ends[quadrant][0], ye = ends[quadrant][1];
    if (hatched) {
        HBITMAP pattern = LoadBitmap(PROGRAM_INSTANCE, "HATCH");
        if (!pattern) {
            // The same checkerboard when the resource cannot be had.
            static const BYTE kRows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0,
                                           0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
            // CreateBitmap expects rows padded to 16 bits, so each 8-pixel row takes two bytes.
            pattern = CreateBitmap(8, 8, 1, 1, kRows);
        }
        HBRUSH hatch = CreatePatternBrush(pattern);
        // Without a pen the wedge gets no outline; the stock pen is shared and is not deleted
        // afterwards.
        HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(hdc, hatch);
        // A monochrome pattern brush has no colours of its own: it takes the text colour for 0
        // bits and the background colour for 1 bits.
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkColor(hdc, 0xFFFFFF);
        if (quadrant == 0)
            xs -= 1;
        Pie(hdc, int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(xs), int16_t(ys),
            int16_t(xe), int16_t(ye));
        // The old pen and brush go back first, because a GDI object must not be deleted while it
        // is selected into a context.
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        DeleteObject(hatch);
        DeleteObject(pattern);
        e->inset(-5, -5);
        return 1;
    }
    Arc(hdc, int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(xs), int16_t(ys), int16_t(xe),
        int16_t(ye));
    VPen* current = pen();
    // With an invisible pen the arc shows nothing, so a filled arrowhead would be left standing
    // alone.
    if (!withArrow || current->type() == PS_NULL)
        return 1;
    static const int kTableA[3][2] = {{6, -3}, {0, 0}, {6, 4}};
    // Both tables hold offsets from the tip, which is the (0, 0) entry. Table A serves the top and
    // bottom start points, table B the right and left ones. Quadrant 0 uses A with dx negated,
    // giving (-6, -3), (0, 0) and (-6, 4): the barbs lie to the left and the head points right,
    // clockwise like the other three.
    static const int kTableB[3][2] = {{0, 0}, {-2, 7}, {5, 5}};
    // Per quadrant: the table and the signs of dx and dy.
    static const struct {
        const int (*table)[2];
        int sx, sy;
    } kArrows[4] = {{kTableA, -1, 1}, {kTableB, -1, -1}, {kTableA, 1, -1}, {kTableB, 1, 1}};
    VPointArray tri;
    for (int i = 0; i < 3; ++i)
        tri.add(int(xs + kArrows[quadrant].sx * kArrows[quadrant].table[i][0]),
                int(ys + kArrows[quadrant].sy * kArrows[quadrant].table[i][1]));
    uint32_t color = current->color() & 0xFFFFFF;
    HPEN arrowPen = CreatePen(PS_SOLID, 1, color);
    HBRUSH arrowBrush = CreateSolidBrush(color);
    HGDIOBJ oldPen = SelectObject(hdc, arrowPen);
    HGDIOBJ oldBrush = SelectObject(hdc, arrowBrush);
    drawPolygon(&tri);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(arrowPen);
    DeleteObject(arrowBrush);
    return 1;
}

// The bitmap takes the place of the pen in the drawing rule. Rules not listed, plain copying among
// them, fall back to SRCCOPY.
DWORD MapPort::rasterOp(int16_t rule) {
    switch (rule) {
    case R2_MASKNOTPEN:
        return 0x00220326; // destination and not source, as the pen rule reads
    case R2_NOTCOPYPEN:
        return NOTSRCCOPY;
    case R2_XORPEN:
        return SRCINVERT;
    case R2_MASKPEN:
        return SRCAND;
    case R2_NOTXORPEN:
        // This is the inverted exclusive-or of source and destination, for which Windows defines
        // no named constant.
        return 0x00990066;
    case R2_MERGENOTPEN:
        return MERGEPAINT;
    case R2_MERGEPEN:
        return SRCPAINT;
    default:
        return SRCCOPY;
    }
}

bool MapPort::onPrinter() const {
    // The class is looked up by name at run time; if it is not registered, or the port has no
    // display, the answer is false.
    VClass* printer = VClass::find("VPrinter");
    return printer && disp && disp->iam()->isA(printer);
}

int16_t MapPort::stretch(VBitMap* bitmap, int16_t sx, int16_t sy, int16_t sw, int16_t sh,
                         const VRectangle* dest) {
    HDC source = bitmap->getHndl();
    if (!source)
        return 1;
    DWORD rop = rasterOp(ruleValue);
    if (onPrinter()) {
        // Through a memory copy compatible with the printer.
        HDC mem = CreateCompatibleDC(hdc);
        HBITMAP copy = CreateCompatibleBitmap(hdc, sw, sh);
        HGDIOBJ old = SelectObject(mem, copy);
        // The part is copied unscaled to the corner of the memory bitmap, hence the source origin
        // 0, 0 in the stretch that follows. The raster rule is applied only in that second step,
        // so it acts once.
        BitBlt(mem, 0, 0, sw, sh, source, sx, sy, SRCCOPY);
        StretchBlt(hdc, dest->left(), dest->top(), int16_t(dest->width()), int16_t(dest->height()),
                   mem, 0, 0, sw, sh, rop);
        SelectObject(mem, old);
        DeleteObject(copy);
        DeleteDC(mem);
    } else {
        StretchBlt(hdc, dest->left(), dest->top(), int16_t(dest->width()), int16_t(dest->height()),
                   source, sx, sy, sw, sh, rop);
    }
    bitmap->ungetHndl();
    return 1;
}

int16_t MapPort::stretchBitMap(VBitMap* bitmap, const VRectangle* dest) {
    if (!hdc)
        return 0;
    if (!bitmap || !dest)
        return 1;
    int16_t w = 0, h = 0;
    bitmap->sizeOfImage(&w, &h);
    return stretch(bitmap, 0, 0, w, h, dest);
}

int16_t MapPort::stretchBitMapPart(VBitMap* bitmap, const VRectangle* source,
                                   const VRectangle* dest) {
    if (!hdc)
        return 0;
    if (!bitmap || !source || !dest)
        return 1;
    return stretch(bitmap, source->left(), source->top(), int16_t(source->width()),
                   int16_t(source->height()), dest);
}

int16_t MapPort::drawFocusRect(const VRectangle* rect) {
    if (!hdc)
        return 0;
    if (!rect)
        return 1;
    VRectangle device = *rect;
    // The corners must be converted while the transform is still on; after useXform(0) the
    // rectangle is in pixels, and the inset is exactly one device pixel.
    xForm(&device);
    useXform(0);
    device.inset(1, 1);
    COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
    COLORREF back = SetBkColor(hdc, 0xFFFFFF);
    RECT r{device.left(), device.top(), device.right(), device.bottom()};
    // DrawFocusRect works by exclusive-or, so a second call with the same rectangle removes the
    // frame.
    DrawFocusRect(hdc, &r);
    SetTextColor(hdc, text);
    SetBkColor(hdc, back);
    // The transform is on after this call, whatever its state was before.
    useXform(1);
    return 1;
}
