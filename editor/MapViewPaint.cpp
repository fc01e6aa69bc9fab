// The map window's drawing area: page size and map area, zoom, scrolling, painting, the
// metafile of the whole map and the bounds of its content.
#include "editor/MapFont.h"
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "editor/ToolBox.h"
#include "frame/KelvoView.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/VLocation.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBrush.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VPen.h"
#include "platform/views/VRegion.h"
#include "platform/win/Message.h"
#include "reports/MapPrinter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Scroll steps, and the grey strip beside the map area, in map units at 100 %.
constexpr int16_t LineStep = 32;
constexpr int32_t Margin = 50;
// A page side stays small enough that four of them fit 16 bits.
constexpr int32_t MaxPageSide = 8191;

constexpr uint32_t SurroundGrey = RGB(192, 192, 192);
constexpr uint32_t PageLineGrey = RGB(110, 110, 110);

// Saturates where a plain cast would wrap: 40000 becomes 32767, not -25536. Scroll ranges and page
// steps computed in 32 bits pass through here before they reach the 16-bit calls.
int16_t to16(int32_t v) {
    return int16_t(std::clamp<int32_t>(v, -32768, 32767));
}

// Inches of a margin as read from a map file, kept to what a page can have.
double saneMargin(float inches) {
    // This test has to come first, because std::clamp hands a NaN back unchanged and pageSide
    // would then convert it to an integer.
    if (!std::isfinite(inches))
        return 0.0;
    return std::clamp<double>(inches, 0.0, 100.0);
}

// One side of the printable page in screen units.
int32_t pageSide(int32_t printerPixels, int32_t printerPerInch, int32_t screenPerInch,
                 double marginA, double marginB, int32_t fallbackPixels, int32_t fallbackPerInch) {
    // Pixel count and resolution are only meaningful as a pair, so one bad value replaces both.
    // The fallback of 110 pixels at 10 per inch stands for a side of 11 inches.
    if (printerPixels <= 0 || printerPerInch <= 0) {
        printerPixels = fallbackPixels;
        printerPerInch = fallbackPerInch;
    }
    // Multiplied in 64 bits before dividing, so neither overflow nor early rounding spoils the
    // result. With 110 pixels at 10 per inch on a 96 per inch screen the side is 1056, and two
    // half-inch margins of 48 each leave 960.
    int32_t side = int32_t(int64_t(printerPixels) * screenPerInch / printerPerInch);
    side -= int32_t(marginA * screenPerInch);
    side -= int32_t(marginB * screenPerInch);
    // Margins wider than the paper would make the side zero or negative. The lower bound of 1
    // keeps the map area from collapsing.
    return std::clamp<int32_t>(side, 1, MaxPageSide);
}

// Keeps the port open for one scope and closes it at the end only if this object opened it. That
// makes nesting work: paint holds the port open while mapArea calls pageSize, whose own guard
// finds it open and leaves it so. A null port is accepted and ignored.
class PortOpening {
public:
    explicit PortOpening(MapPort* p) : port(p), wasOpen(p && p->isOpen()) {
        if (port && !wasOpen)
            port->open();
    }
    ~PortOpening() {
        if (port && !wasOpen)
            port->close();
    }
    // A copy would close the port a second time when it is destroyed.
    PortOpening(const PortOpening&) = delete;
    PortOpening& operator=(const PortOpening&) = delete;

private:
    MapPort* port;
    bool wasOpen;
};

} // namespace

// ---- geometry

void MapView::pageSize(int16_t* width, int16_t* height) {
    // These values stand when the window has no printer: 11 by 8.5 inches at 10 pixels per inch,
    // matching the fallbacks passed to pageSide below.
    int16_t horz = 110, vert = 85, ppiX = 10, ppiY = 10;
    if (MapPrinter* printer = appView ? appView->printer : nullptr)
        printer->getPageMetrics(&horz, &vert, &ppiX, &ppiY);
    // The resolution stored by initScrolling serves when there is no port or it yields no device
    // context.
    int32_t screenX = pixelsPerInchX, screenY = pixelsPerInchY;
    if (port) {
        PortOpening opened(port);
        if (HDC dc = port->getHndl()) {
            screenX = GetDeviceCaps(dc, LOGPIXELSX);
            screenY = GetDeviceCaps(dc, LOGPIXELSY);
        }
    }
    screenX = std::max<int32_t>(screenX, 1);
    screenY = std::max<int32_t>(screenY, 1);
    double top = 0.5, left = 0.5, bottom = 0.5, right = 0.5;
    // The margins are indexed top, left, bottom, right. Left and right reduce the width, top and
    // bottom the height.
    if (process) {
        top = saneMargin(process->margin(0));
        left = saneMargin(process->margin(1));
        bottom = saneMargin(process->margin(2));
        right = saneMargin(process->margin(3));
    }
    if (width)
        *width = int16_t(pageSide(horz, ppiX, screenX, left, right, 110, 10));
    if (height)
        *height = int16_t(pageSide(vert, ppiY, screenY, top, bottom, 85, 10));
}

void MapView::mapArea(VRectangle* out) {
    if (!out)
        return;
    int16_t w = 0, h = 0;
    pageSize(&w, &h);
    // The map is a sheet of four by four pages with its origin at 0, 0. Pages of 960 by 720 give
    // an area of 3840 by 2880, and the limit on a page side keeps these products within 16 bits.
    out->set(Corners, 0, 0, 4 * w, 4 * h);
}

int16_t MapView::contentBounds(VRectangle* out) {
    // The box starts inverted, with the minimum far above the maximum, so a map without shapes is
    // recognised below and yields an empty rectangle and 0.
    VLocation min(32000, 32000), max(0, 0);
    for (VObject* o : shapes)
        static_cast<MapShape*>(o)->extent(&min, &max);
    if (max.x() < min.x() || max.y() < min.y()) {
        if (out)
            out->set(Corners, 0, 0, 0, 0);
        return 0;
    }
    if (out)
        out->set(Corners, min.x(), min.y(), max.x(), max.y());
    return 1;
}

// ---- zoom and scrolling

void MapView::zoomExtents(int16_t level, int16_t* windowExtent, int16_t* viewportExtent) {
    // Each pair is map units to pixels. Level 1 puts 4 units on 1 pixel and draws at a quarter
    // size, level 4 is 100 %, and level 7 spreads 1 unit over 4 pixels.
    static const int16_t table[7][2] = {{4, 1}, {2, 1}, {4, 3}, {1, 1}, {2, 3}, {1, 2}, {1, 4}};
    if (level < 1 || level > 7)
        level = 4;
    if (windowExtent)
        *windowExtent = table[level - 1][0];
    if (viewportExtent)
        *viewportExtent = table[level - 1][1];
}

void MapView::applyZoom() {
    if (zoomLevel < 1 || zoomLevel > 7)
        zoomLevel = 4;
    // The extents must be current before resizeScrollBars runs, since it derives the visible part
    // of the map from them.
    zoomExtents(zoomLevel, &zoomWindowExtent, &zoomViewportExtent);
    if (port) {
        PortOpening opened(port);
        port->setViewportExt(zoomViewportExtent, zoomViewportExtent);
        port->setWindowExt(zoomWindowExtent, zoomWindowExtent);
    }
    int16_t w = 0, h = 0;
    sizeOfImage(&w, &h);
    resizeScrollBars(w, h);
    // The whole window is repainted here because resizeScrollBars asks for a repaint only when the
    // scroll position changes, while a new zoom alters every pixel of the map.
    update();
}

// Prepares the port's mapping, gives both scroll bars their first range and position, and connects
// their handlers. The view starts with the grey strip showing at the left and the map's top edge
// at the top of the window.
void MapView::initScrolling() {
    if (port) {
        PortOpening opened(port);
        if (HDC dc = port->getHndl()) {
            pixelsPerInchX = GetDeviceCaps(dc, LOGPIXELSX);
            pixelsPerInchY = GetDeviceCaps(dc, LOGPIXELSY);
        }
        port->setViewportOrg(0, 0);
        port->setViewportExt(zoomViewportExtent, zoomViewportExtent);
        port->setWindowOrg(0, 0);
        port->setWindowExt(zoomWindowExtent, zoomWindowExtent);
        port->setMapMode(MM_ISOTROPIC);
        port->useXform(1);
    }
    VRectangle area;
    mapArea(&area);
    int16_t cw = 0, ch = 0;
    sizeOfImage(&cw, &ch);
    VScrollBar* v = vertical();
    VScrollBar* h = horizontal();
    // The end of the range is the last position that still shows the strip past the map: a bottom
    // of 2880 and a client height of 600 give 2880 + 50 - 600 = 2330.
    v->setRange(-int16_t(Margin), to16(std::max<int32_t>(-Margin, area.bottom() + Margin - ch)));
    v->setLineStep(LineStep);
    v->setPageStep(ch);
    v->setPos(0);
    h->setRange(-int16_t(Margin), to16(std::max<int32_t>(-Margin, area.right() + Margin - cw)));
    h->setLineStep(LineStep);
    h->setPageStep(cw);
    h->setPos(-int16_t(Margin));
    scrollX = -int16_t(Margin);
    scrollY = 0;
    if (port)
        port->setWindowOrg(scrollX, scrollY);
    h->uponChange(this, &MapView::scrollHorizontal);
    v->uponChange(this, &MapView::scrollVertical);
    v->show();
    h->show();
    // Set last, because resizeScrollBars and both scroll handlers do nothing until the ranges, the
    // position and the window origin agree.
    scrollReady = 1;
}

int16_t MapView::resizeScrollBars(int16_t width, int16_t height) {
    if (!scrollReady || !hwnd())
        return 0;
    VScrollBar* h = horizontal();
    VScrollBar* v = vertical();
    // Both extents are divisors or factors below, so they are kept at 1 or more.
    const int32_t we = std::max<int16_t>(zoomWindowExtent, 1);
    const int32_t ve = std::max<int16_t>(zoomViewportExtent, 1);
    // Turns the client size from pixels into map units. A client 800 pixels wide shows 3200 units
    // at level 1 and 200 units at level 7.
    const int32_t cw = we * width / ve, ch = we * height / ve;
    VRectangle area;
    mapArea(&area);
    // The strip at the left and right is scaled against the zoom, so it stays about 50 pixels wide
    // on the screen: 200 units at level 1, 12 at level 7.
    const int32_t m = we * Margin / ve;
    // A client area larger than the map leaves an empty range at its minimum.
    const int16_t vMin = -int16_t(Margin);
    const int16_t vMax = to16(std::max<int32_t>(vMin, area.bottom() - ch + Margin));
    const int16_t hMin = to16(-m);
    const int16_t hMax = to16(std::max<int32_t>(hMin, area.right() + m - cw));
    // The old minimum has to be read before setRange replaces it, as it tells whether the view was
    // at the left edge. Going from level 4 to level 1, a view at -50 moves to -200 and still shows
    // the full strip.
    int16_t oldHMin = 0;
    h->getRange(&oldHMin, nullptr);
    // Redrawing is off while ranges and positions change one after another, so no half-changed
    // state shows. It must be on again before update() below, or the repaint would be lost.
    SendMessage(hwnd(), WM_SETREDRAW, FALSE, 0);
    v->setRange(vMin, vMax);
    h->setRange(hMin, hMax);
    v->setLineStep(LineStep);
    h->setLineStep(LineStep);
    h->setPageStep(to16(cw));
    v->setPageStep(to16(ch));
    // A view at the left edge keeps its grey strip at every zoom; any other position stays
    // where it was as far as the new range lets it.
    const int16_t x = scrollX <= oldHMin ? hMin : std::clamp(scrollX, hMin, hMax);
    const int16_t y = std::clamp(scrollY, vMin, vMax);
    h->setPos(x);
    v->setPos(y);
    SendMessage(hwnd(), WM_SETREDRAW, TRUE, 0);
    // A plain size change that leaves the position alone needs no full repaint from here.
    if (x != scrollX || y != scrollY) {
        scrollX = x;
        scrollY = y;
        if (port)
            port->setWindowOrg(scrollX, scrollY);
        update();
    }
    return 1;
}

namespace {

// Scrolls the client image by the move in map units, or repaints it all when the move is
// not a whole number of pixels at this zoom.
void scrollContents(HWND hwnd, int32_t mapUnits, int16_t we, int16_t ve, bool horizontal) {
    if (!hwnd)
        return;
    const int32_t scaled = int32_t(ve) * mapUnits;
    // The image can move only by whole pixels. At level 3, which is 4 units to 3 pixels, a move of
    // 32 gives 96 / 4 = 24 pixels, while 33 gives 99 / 4 and repaints instead. A line step of 32
    // comes out whole at every zoom level.
    if (we <= 0 || scaled % we != 0) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    const int16_t d = to16(scaled / we);
    RECT client;
    // Given a rectangle instead of null, ScrollWindow moves only the pixels and not the child
    // windows. It also invalidates the strip it uncovers, which paint then fills.
    GetClientRect(hwnd, &client);
    // The palette stays where it is.
    ScrollWindow(hwnd, horizontal ? d : int16_t(0), horizontal ? int16_t(0) : d, &client, &client);
}

} // namespace

void MapView::scrollHorizontal() {
    if (!scrollReady)
        return;
    const int16_t p = horizontal()->getPos();
    horizontal()->setPos(p);
    if (p == scrollX)
        return;
    // Old position minus new, because the image moves against the scroll direction: going right
    // from 0 to 32 gives -32 and shifts the picture left.
    const int32_t moved = int32_t(scrollX) - p;
    // The new position is stored before the image moves, since paint takes its origin from scrollX
    // when it fills the uncovered strip.
    scrollX = p;
    if (port)
        port->setWindowOrg(scrollX, scrollY);
    scrollContents(hwnd(), moved, zoomWindowExtent, zoomViewportExtent, true);
}

// Works as scrollHorizontal does, on the other axis: a downward scroll gives a negative move and
// shifts the image up.
void MapView::scrollVertical() {
    if (!scrollReady)
        return;
    const int16_t p = vertical()->getPos();
    vertical()->setPos(p);
    if (p == scrollY)
        return;
    const int32_t moved = int32_t(scrollY) - p;
    scrollY = p;
    if (port)
        port->setWindowOrg(scrollX, scrollY);
    scrollContents(hwnd(), moved, zoomWindowExtent, zoomViewportExtent, false);
}

// ---- window events

int16_t MapView::resized(int16_t width, int16_t height) {
    // Puts the palette back at the top left corner of the client area on every size change.
    if (toolBox)
        toolBox->moveTo(-1, -1);
    resizeScrollBars(width, height);
    return 1;
}

// Painting fills every exposed pixel with the surround or the map's white, so the
// background is not filled a first time here.
int16_t MapView::erased() {
    return 1;
}

// Needs a port, which it does not check, with its window origin and extents already set, because
// the result depends on the scroll position and the zoom.
void MapView::convertToMap(VRectangle* r) {
    int16_t l = r->left(), t = r->top(), rr = r->right(), b = r->bottom();
    port->scaleDeviceToLogical(&l, &t);
    port->scaleDeviceToLogical(&rr, &b);
    r->set(Corners, l, t, rr, b);
    r->normalize();
}

// Takes a rectangle in map units and invalidates the matching pixels. Without a rectangle or a
// port the whole window is invalidated, and an empty rectangle does nothing.
void MapView::update(VRectangle* rect, bool erase) {
    if (!hwnd())
        return;
    if (!rect || !port) {
        VMdiView::update(nullptr, erase);
        return;
    }
    if (rect->isEmpty())
        return;
    // The transform works on a copy, so the caller's rectangle stays in map units.
    VRectangle device = *rect;
    {
        // The guard ends with this inner block, so a port opened here is closed again before the
        // base class is called.
        PortOpening opened(port);
        port->setWindowOrg(scrollX, scrollY);
        port->useXform(1);
        if (!port->xForm(&device))
            return;
    }
    device.normalize();
    // A pixel more on every side covers the rounding of the transform.
    device.inset(-1, -1);
    VMdiView::update(&device, erase);
}

int16_t MapView::paint() {
    if (!port)
        return 1;
    VRectangle exposed;
    notifier().exposedRect(&exposed);
    PortOpening opened(port);
    port->setWindowOrg(scrollX, scrollY);
    port->useXform(1);
    // Converted only after the window origin is set, since the exposed rectangle arrives in pixels
    // and everything below compares it with map units.
    convertToMap(&exposed);
    // One map unit more on every side covers the rounding of the transform.
    exposed.inset(-1, -1);
    port->rule(R2_COPYPEN);

    VRectangle area;
    mapArea(&area);
    VBrush grey(SurroundGrey, SurroundGrey);
    VBrush white(RGB(255, 255, 255), RGB(255, 255, 255));
    VBrush* oldBrush = port->useBrush(&grey);
    // Grey goes only on the strips around the visible part of the map, so no pixel is filled twice
    // and nothing flickers. For an exposed area from -50, 0 to 750, 600 the inside starts at 0, 0,
    // and of the four strips only the left one, 50 wide, is not empty.
    if (exposed.meets(area)) {
        const VRectangle inside = exposed.intersect(area);
        const VRectangle parts[4] = {
            VRectangle(Corners, exposed.left(), exposed.top(), exposed.right(), inside.top()),
            VRectangle(Corners, exposed.left(), inside.bottom(), exposed.right(), exposed.bottom()),
            VRectangle(Corners, exposed.left(), inside.top(), inside.left(), inside.bottom()),
            VRectangle(Corners, inside.right(), inside.top(), exposed.right(), inside.bottom()),
        };
        for (const VRectangle& part : parts)
            if (!part.isEmpty())
                port->fillRect(&part);
        port->useBrush(&white);
        port->fillRect(&inside);
    } else {
        port->fillRect(&exposed);
    }
    // The previous brush goes back in before the two local brushes are destroyed at the end of the
    // method.
    port->useBrush(oldBrush);

    if (AppSettings.PageBreaks) {
        int16_t pw = 0, ph = 0;
        pageSize(&pw, &ph);
        VPen dotted(PageLineGrey, 0, PS_DOT);
        VPen* oldPen = port->usePen(&dotted);
        // Caps a coordinate at the largest 16-bit value, so a line far to the right or bottom
        // cannot wrap to a negative position.
        auto at = [](int32_t v) { return int16_t(std::min<int32_t>(v, 32767)); };
        for (int32_t i = 1; i <= 3; ++i) {
            port->moveTo(at(i * pw), 0);
            port->lineTo(at(i * pw), at(4 * int32_t(ph)));
        }
        for (int32_t i = 1; i <= 3; ++i) {
            port->moveTo(0, at(i * ph));
            port->lineTo(at(4 * int32_t(pw)), at(i * ph));
        }
        // The outline is solid and lies one unit outside the map area, while the dotted lines mark
        // the page borders within it.
        port->penType(PS_SOLID);
        const int16_t r = at(4 * int32_t(pw) + 1), b = at(4 * int32_t(ph) + 1);
        port->moveTo(-1, -1);
        port->lineTo(r, -1);
        port->lineTo(r, b);
        port->lineTo(-1, b);
        port->lineTo(-1, -1);
        port->usePen(oldPen);
    }

    // A clip region is measured in device pixels, so a transformed copy of the area is used. It
    // keeps shapes that reach past the map's edge from drawing over the grey surround.
    VRectangle deviceArea = area;
    port->xForm(&deviceArea);
    deviceArea.normalize();
    VRegion clip(&deviceArea);
    VRegion* oldClip = port->clipRegion(&clip);
    // The links over the other shapes, in their order.
    std::vector<MapShape*> links;
    for (VObject* o : shapes) {
        auto* s = static_cast<MapShape*>(o);
        if (isLink(s))
            links.push_back(s);
        else
            s->paintIn(port, &exposed);
    }
    for (MapShape* s : links)
        s->paintIn(port, &exposed);
    // The earlier clip must be back before the local region is destroyed.
    port->clipRegion(oldClip);
    return 1;
}

// ---- the whole map as a metafile

MapMetafile* MapView::makeMetafile(VDisplay* reference, VRectangle* bounds) {
    auto* metafile = new MapMetafile;
    // The picture is the same whatever is selected: the shapes are measured and drawn
    // unselected, and selected again afterwards.
    VOrdCollect selected;
    selectedShapes(&selected);
    for (VObject* o : selected)
        static_cast<MapShape*>(o)->select(0);
    VRectangle all;
    for (VObject* o : shapes) {
        VRectangle b;
        static_cast<MapShape*>(o)->bounds(&b);
        all = all.unite(b);
    }
    if (bounds)
        *bounds = all;
    // Has to run before the selection is restored, or selected shapes would not be drawn as they
    // were measured.
    drawMetafile(metafile, reference, all);
    for (VObject* o : selected)
        static_cast<MapShape*>(o)->select(1);
    return metafile;
}

void MapView::drawMetafile(MapMetafile* metafile, VDisplay* reference, VRectangle& all) {
    MapPort mp(metafile, reference);
    mp.setMetafileMode(1);
    if (!mp.open())
        return;
    mp.setMapMode(MM_ISOTROPIC);
    // The origin is the corner of the shapes' common bounds, so the picture begins at its content
    // and not at the map's 0, 0.
    mp.setWindowOrg(all.left(), all.top());
    // An extent of zero is not valid for the mapping, so an empty map still gets 1 by 1.
    mp.setWindowExt(to16(std::max<int32_t>(all.width(), 1)),
                    to16(std::max<int32_t>(all.height(), 1)));
    mp.useXform(1);
    mp.useFont(fallbackWorkflowFont());
    // As the window shows them: links over the other shapes.
    for (int pass = 0; pass < 2; ++pass)
        for (VObject* o : shapes) {
            auto* s = static_cast<MapShape*>(o);
            // The first pass draws the shapes that are not links, the second the links.
            if (isLink(s) == (pass == 1))
                s->paintIn(&mp, &all);
        }
    mp.useFont(nullptr);
    mp.close();
}
