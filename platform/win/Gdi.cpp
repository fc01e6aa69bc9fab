// Object tables, device contexts, attributes and the mapping of the GDI.
#include "platform/win/GdiInternal.h"
#include "platform/win/WindowImpl.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace gdi {

// One application object for the whole layer: the window layer's, which also routes events.
void ensureApplication() {
    win::detail::ensureApplication();
}

// ---- Object tables ------------------------------------------------------------------------

namespace {

// A handle holds the kind in its top four bits and the table index in the low twelve: kind 2 at
// index 5 is 0x2005. Index 0 is unused, which leaves 4095 objects for each kind.
constexpr uint16_t kIndexMask = 0x0FFF;

// One struct serves all kinds. Only the member that matches the table's kind is filled in; the
// others keep their defaults.
struct Object {
    PenData pen;
    BrushData brush;
    LOGFONT font{};
    BitmapData bitmap;
    RegionData region;
    bool stock{false};
};

// Indexed by the value of Kind. Entry 0 stays empty because kindOf() accepts only 1 to 5. The
// static is built on first use, so the order in which globals are set up does not matter.
std::array<std::vector<std::unique_ptr<Object>>, 6>& tables() {
    static std::array<std::vector<std::unique_ptr<Object>>, 6> t;
    return t;
}

// The free slots of each table, as a heap with the lowest on top: a new object takes the
// lowest free slot, found at once however many objects (a map's fonts) stay alive while
// pens and brushes come and go with every shape drawn.
std::array<std::vector<size_t>, 6>& freeSlots() {
    static std::array<std::vector<size_t>, 6> f;
    return f;
}

// Takes ownership and returns the new handle, or 0 when the kind's table is full, in which case
// the object is destroyed here.
HGDIOBJ addObject(Kind kind, std::unique_ptr<Object> obj) {
    auto& table = tables()[size_t(kind)];
    auto& free = freeSlots()[size_t(kind)];
    if (table.empty())
        table.emplace_back(); // index 0 is never a handle
    if (!free.empty()) {
        // pop_heap only moves the lowest index to the back; the slot is still in the list until
        // pop_back() removes it.
        std::pop_heap(free.begin(), free.end(), std::greater<>());
        const size_t i = free.back();
        free.pop_back();
        table[i] = std::move(obj);
        return HGDIOBJ((uint16_t(kind) << 12) | i);
    }
    // With slot 0 counted, a full table has 4096 entries and its last index is 0xFFF. One more
    // would spill into the kind bits.
    if (table.size() > kIndexMask)
        return 0;
    table.push_back(std::move(obj));
    return HGDIOBJ((uint16_t(kind) << 12) | (table.size() - 1));
}

// The slot is emptied, not erased, so the other handles keep their indexes. The next object of
// this kind may get the same handle value. The handle must name a live object: nothing is checked
// here.
void removeObject(HGDIOBJ h) {
    const size_t kind = size_t(kindOf(h)), i = h & kIndexMask;
    tables()[kind][i].reset();
    auto& free = freeSlots()[kind];
    free.push_back(i);
    std::push_heap(free.begin(), free.end(), std::greater<>());
}

// Gives null for a handle of another kind, an index past the table or a slot whose object was
// deleted, so callers need only this one test.
Object* object(HGDIOBJ h, Kind kind) {
    if (kindOf(h) != kind)
        return nullptr;
    auto& table = tables()[size_t(kind)];
    size_t i = h & kIndexMask;
    return i < table.size() ? table[i].get() : nullptr;
}

Object* anyObject(HGDIOBJ h) {
    Kind k = kindOf(h);
    return k == Kind::None ? nullptr : object(h, k);
}

// Entries that makeStockObjects() does not fill stay 0, and GetStockObject() passes that 0 on as
// its failure value.
std::array<HGDIOBJ, 20>& stockHandles() {
    static std::array<HGDIOBJ, 20> handles{};
    return handles;
}

LOGFONT makeLogFont(int16_t height, int16_t weight, const char* face, BYTE pitch) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = pitch;
    // The struct was zeroed and the last byte is never written, so a face name that is too long is
    // cut but still ends in a zero.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

void makeStockObjects() {
    auto& h = stockHandles();
    // The black pen's entry doubles as the mark that the set has been made, so later calls return
    // at once and the stock handles never change.
    if (h[BLACK_PEN])
        return;
    auto stockBrush = [](COLORREF c, int16_t style) {
        auto o = std::make_unique<Object>();
        o->brush.style = style;
        o->brush.color = c;
        o->stock = true;
        return addObject(Kind::Brush, std::move(o));
    };
    auto stockPen = [](COLORREF c, int16_t style) {
        auto o = std::make_unique<Object>();
        o->pen.style = style;
        o->pen.color = c;
        o->stock = true;
        return addObject(Kind::Pen, std::move(o));
    };
    auto stockFont = [](LOGFONT lf) {
        auto o = std::make_unique<Object>();
        o->font = lf;
        o->stock = true;
        return addObject(Kind::Font, std::move(o));
    };
    h[WHITE_BRUSH] = stockBrush(RGB(255, 255, 255), BS_SOLID);
    h[LTGRAY_BRUSH] = stockBrush(RGB(192, 192, 192), BS_SOLID);
    h[GRAY_BRUSH] = stockBrush(RGB(128, 128, 128), BS_SOLID);
    h[DKGRAY_BRUSH] = stockBrush(RGB(64, 64, 64), BS_SOLID);
    h[BLACK_BRUSH] = stockBrush(RGB(0, 0, 0), BS_SOLID);
    h[NULL_BRUSH] = stockBrush(0, BS_NULL);
    h[WHITE_PEN] = stockPen(RGB(255, 255, 255), PS_SOLID);
    h[BLACK_PEN] = stockPen(0, PS_SOLID);
    h[NULL_PEN] = stockPen(0, PS_NULL);
    h[10] = stockFont(makeLogFont(12, FW_NORMAL, "Terminal", FIXED_PITCH)); // OEM_FIXED_FONT
    h[11] = stockFont(makeLogFont(12, FW_NORMAL, "Courier", FIXED_PITCH));  // ANSI_FIXED_FONT
    h[12] = stockFont(makeLogFont(12, FW_NORMAL, "Helv", VARIABLE_PITCH));  // ANSI_VAR_FONT
    h[SYSTEM_FONT] = stockFont(makeLogFont(16, FW_BOLD, "System", VARIABLE_PITCH));
    h[14] = stockFont(makeLogFont(16, FW_BOLD, "System", VARIABLE_PITCH));  // DEVICE_DEFAULT
    h[16] = stockFont(makeLogFont(16, FW_NORMAL, "Fixedsys", FIXED_PITCH)); // SYSTEM_FIXED
    // The 1 by 1 monochrome bitmap that a new memory context holds.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(0xFF000000u);
    auto o = std::make_unique<Object>();
    o->bitmap.image = one;
    o->bitmap.mono = true;
    o->stock = true;
    // Held in the table for the layer's own use: GetStockObject() refuses index 19.
    h[19] = addObject(Kind::Bitmap, std::move(o));
}

HBITMAP stockBitmap() {
    makeStockObjects();
    return stockHandles()[19];
}

} // namespace

// Looks at the bits alone and does not say whether the object still exists: 0x1000 has index 0 and
// gives None, while 0x1005 gives kind 1 even after its deletion.
Kind kindOf(HGDIOBJ h) {
    uint16_t k = uint16_t(h >> 12);
    if (k < 1 || k > 5 || (h & kIndexMask) == 0)
        return Kind::None;
    return Kind(k);
}

bool isStock(HGDIOBJ h) {
    Object* o = anyObject(h);
    return o && o->stock;
}

// The tables hold objects through unique_ptr, so this pointer stays good while a table grows and
// is lost only when the object is deleted. The four functions below work the same way.
const PenData* pen(HGDIOBJ h) {
    Object* o = object(h, Kind::Pen);
    return o ? &o->pen : nullptr;
}
const BrushData* brush(HGDIOBJ h) {
    Object* o = object(h, Kind::Brush);
    return o ? &o->brush : nullptr;
}
const LOGFONT* font(HGDIOBJ h) {
    Object* o = object(h, Kind::Font);
    return o ? &o->font : nullptr;
}
BitmapData* bitmap(HGDIOBJ h) {
    Object* o = object(h, Kind::Bitmap);
    return o ? &o->bitmap : nullptr;
}
RegionData* region(HGDIOBJ h) {
    Object* o = object(h, Kind::Region);
    return o ? &o->region : nullptr;
}

HBITMAP newBitmap(QImage image, bool mono) {
    auto o = std::make_unique<Object>();
    // Pixels are stored in one 32-bit format whatever the source. That the bitmap counts as
    // monochrome is known only from the separate flag.
    o->bitmap.image = image.convertToFormat(QImage::Format_RGB32);
    o->bitmap.mono = mono;
    return addObject(Kind::Bitmap, std::move(o));
}

HRGN newRegion(const QRegion& r) {
    auto o = std::make_unique<Object>();
    o->region.region = r;
    return addObject(Kind::Region, std::move(o));
}

// ---- Device contexts ----------------------------------------------------------------------

namespace {

std::vector<std::unique_ptr<DC>>& dcTable() {
    // The table starts with one empty entry, so handle 0 never names a context.
    static std::vector<std::unique_ptr<DC>> t(1);
    return t;
}

// GetDeviceCaps() falls back on these while no application object exists; setScreenSize() replaces
// them.
int screenWidth = 1024;
int screenHeight = 768;

// Gives a context its default objects and puts it in the lowest free slot. The stock objects must
// exist first, since their handles and data are read here.
HDC addDC(std::unique_ptr<DC> d) {
    makeStockObjects();
    auto& h = stockHandles();
    d->state.penHandle = h[BLACK_PEN];
    d->state.brushHandle = h[WHITE_BRUSH];
    d->state.fontHandle = h[SYSTEM_FONT];
    // The state holds copies of the pen and brush data beside the handles, so drawing does not
    // depend on the objects staying alive.
    d->state.pen = *pen(h[BLACK_PEN]);
    d->state.brush = *brush(h[WHITE_BRUSH]);
    auto& t = dcTable();
    for (size_t i = 1; i < t.size(); ++i) {
        if (!t[i]) {
            t[i] = std::move(d);
            return HDC(i);
        }
    }
    // The highest handle is 0x7FFF. Beyond that the context is dropped and the caller gets 0.
    if (t.size() > 0x7FFF)
        return 0;
    t.push_back(std::move(d));
    return HDC(t.size() - 1);
}

// Also false for null, which lets imageOf() pass on the result of a failed lookup.
bool isRaster(DC* d) {
    return d && d->kind != DcKind::Metafile;
}

} // namespace

DC* dc(HDC hdc) {
    auto& t = dcTable();
    return hdc < t.size() ? t[hdc].get() : nullptr;
}

HDC createImageDC(QImage* image, int dpiX, int dpiY, int16_t technology) {
    if (!image)
        return 0;
    auto d = std::make_unique<DC>();
    d->kind = DcKind::Image;
    // The context keeps a bare pointer and does not own the image, so the image must outlive the
    // context.
    d->target = image;
    d->logPixelsX = dpiX;
    d->logPixelsY = dpiY;
    d->technology = technology;
    return addDC(std::move(d));
}

void setSystemClip(HDC hdc, const QRegion& r) {
    DC* d = dc(hdc);
    if (!d)
        return;
    // An empty region lifts the system clip; it does not mean that everything is clipped away.
    d->systemClipped = !r.isEmpty();
    d->systemClip = r;
}

QImage* imageOf(HDC hdc) {
    DC* d = dc(hdc);
    return isRaster(d) ? d->target : nullptr;
}

void setScreenSize(int w, int h) {
    screenWidth = w;
    screenHeight = h;
}

// Bare pointers to recorders that their contexts own. DeleteDC() takes a recorder off the list
// before it destroys the context.
std::vector<MetaRecorder*>& openRecorders() {
    static std::vector<MetaRecorder*> list;
    return list;
}

// Must run before a handle's slot is freed: the same value may soon name a new object, which a
// recorder would otherwise take for the old one.
void forgetInRecorders(HGDIOBJ object) {
    for (MetaRecorder* r : openRecorders())
        r->forget(object);
}

// ---- Coordinates ---------------------------------------------------------------------------

int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    int64_t p = int64_t(a) * b;
    // Adding half the divisor to the absolute values rounds halves away from zero: 7 * 1 / 2 gives
    // (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4. The product is 64 bits wide, so it cannot
    // overflow.
    int64_t half = std::abs(int64_t(c)) / 2;
    bool negative = (p < 0) != (c < 0);
    int64_t q = (std::abs(p) + half) / std::abs(int64_t(c));
    return int32_t(negative ? -q : q);
}

namespace {
// MM_TEXT maps one unit to one pixel, so the length functions skip the division and ignore the
// extents.
bool scaled(const DcState& s) {
    return s.mapMode != MM_TEXT;
}
} // namespace

// Lengths are scaled without the origins; only the point functions below add those. A negative
// extent flips the sign of the result.
int32_t lengthToDeviceX(const DcState& s, int32_t dx) {
    return scaled(s) ? mulDiv(dx, s.viewportExtX, s.windowExtX) : dx;
}
int32_t lengthToDeviceY(const DcState& s, int32_t dy) {
    return scaled(s) ? mulDiv(dy, s.viewportExtY, s.windowExtY) : dy;
}
int32_t lengthToLogicalX(const DcState& s, int32_t dx) {
    return scaled(s) ? mulDiv(dx, s.windowExtX, s.viewportExtX) : dx;
}
int32_t lengthToLogicalY(const DcState& s, int32_t dy) {
    return scaled(s) ? mulDiv(dy, s.windowExtY, s.viewportExtY) : dy;
}
// The window origin is taken off before scaling and the viewport origin added after it, since the
// first is in logical units and the second in pixels. In MM_LOENGLISH at 96 dpi with both origins
// 0, x = 50 becomes 50 * 96 / 100 = 48.
int32_t toDeviceX(const DcState& s, int32_t x) {
    return lengthToDeviceX(s, x - s.windowOrgX) + s.viewportOrgX;
}
int32_t toDeviceY(const DcState& s, int32_t y) {
    return lengthToDeviceY(s, y - s.windowOrgY) + s.viewportOrgY;
}
// Undoes toDeviceX() except for rounding: in MM_TWIPS at 96 dpi, 7 units round to pixel 0, which
// comes back as 0.
int32_t toLogicalX(const DcState& s, int32_t x) {
    return lengthToLogicalX(s, x - s.viewportOrgX) + s.windowOrgX;
}
int32_t toLogicalY(const DcState& s, int32_t y) {
    return lengthToLogicalY(s, y - s.viewportOrgY) + s.windowOrgY;
}

} // namespace gdi

using namespace gdi;

namespace {

// Puts x in the low word and y in the high word, each cut to 16 bits: (-1, 2) becomes 0x0002FFFF.
DWORD pack(int32_t x, int32_t y) {
    return MAKELONG(WORD(int16_t(x)), WORD(int16_t(y)));
}

MetaRecorder* recorderOf(DC* d) {
    return d && d->kind == DcKind::Metafile ? d->recorder.get() : nullptr;
}

// The words are gathered only for a metafile: every other context sets its state alone.
void rec(DC* d, uint16_t function, std::initializer_list<uint16_t> params) {
    if (MetaRecorder* r = recorderOf(d))
        r->record(function, std::vector<uint16_t>(params));
}

// Windows shrinks one viewport extent so that a logical unit covers the same distance on
// both axes.
void fixIsotropic(DC* d) {
    DcState& s = d->state;
    // A metafile keeps its extents as they were given.
    if (s.mapMode != MM_ISOTROPIC || d->kind == DcKind::Metafile)
        return;
    int64_t wx = std::abs(int64_t(s.windowExtX)), wy = std::abs(int64_t(s.windowExtY));
    int64_t vx = std::abs(int64_t(s.viewportExtX)), vy = std::abs(int64_t(s.viewportExtY));
    // A zero extent has no ratio to keep, and a zero window extent would be a divisor below.
    if (!wx || !wy || !vx || !vy)
        return;
    // Distance of a unit on x compared with y: vx / (wx * dpiX) against vy / (wy * dpiY).
    int64_t sx = vx * wy * d->logPixelsY;
    // Both ratios are multiplied by wx * dpiX * wy * dpiY, so they compare exactly as integers.
    int64_t sy = vy * wx * d->logPixelsX;
    if (sx > sy) {
        // The larger axis is cut to match the smaller one, rounded to the nearest pixel, and keeps
        // its sign. With a window of 100 by 100, a viewport of 200 by 100 and equal dpi, nx is
        // 100.
        int64_t nx = (vy * wx * d->logPixelsX + (wy * d->logPixelsY) / 2) / (wy * d->logPixelsY);
        s.viewportExtX = int32_t(s.viewportExtX < 0 ? -nx : nx);
    } else if (sy > sx) {
        int64_t ny = (vx * wy * d->logPixelsY + (wx * d->logPixelsX) / 2) / (wx * d->logPixelsX);
        s.viewportExtY = int32_t(s.viewportExtY < 0 ? -ny : ny);
    }
}

// The handle must already be known to name a pen, because the lookup is dereferenced unchecked.
// The same holds for brushes below.
void selectPenState(DcState& s, HPEN h) {
    s.penHandle = h;
    s.pen = *gdi::pen(h);
}

void selectBrushState(DcState& s, HBRUSH h) {
    s.brushHandle = h;
    s.brush = *gdi::brush(h);
}

} // namespace

HDC CreateCompatibleDC(HDC hdc) {
    ensureApplication();
    auto d = std::make_unique<DC>();
    d->kind = DcKind::Memory;
    d->bitmap = stockBitmap();
    // Points into the stock bitmap until SelectObject() puts another one in its place.
    d->target = &bitmap(d->bitmap)->image;
    // The new context takes over the resolution and technology of the source, not its bitmap or
    // state. A handle of 0, an unknown one or a metafile leaves the defaults.
    if (DC* src = dc(hdc); src && src->kind != DcKind::Metafile) {
        d->logPixelsX = src->logPixelsX;
        d->logPixelsY = src->logPixelsY;
        d->technology = src->technology;
    }
    return addDC(std::move(d));
}

HDC CreateDC(const char* driver, const char* device, const char* output, const void* init) {
    ensureApplication();
    // A null name, or one other than DISPLAY in any letter case, goes to the printer code.
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return createPrinterDC(driver, device, output, init, false);
    auto d = std::make_unique<DC>();
    d->kind = DcKind::Info;
    return addDC(std::move(d));
}

HDC CreateIC(const char* driver, const char* device, const char* output, const void* init) {
    ensureApplication();
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return createPrinterDC(driver, device, output, init, true);
    // For the display, an information context and a device context are the same thing here.
    return CreateDC(driver, device, output, init);
}

BOOL DeleteDC(HDC hdc) {
    DC* d = dc(hdc);
    if (!d)
        return FALSE;
    // Without this the bitmap would still count as held, and DeleteObject() would go on refusing
    // it.
    if (d->kind == DcKind::Memory) {
        if (BitmapData* b = bitmap(d->bitmap))
            b->selectedInto = 0;
    }
    // The recorder dies with its context, so its pointer has to leave the list first or
    // forgetInRecorders() would follow it later.
    if (d->recorder) {
        auto& list = openRecorders();
        list.erase(std::remove(list.begin(), list.end(), d->recorder.get()), list.end());
    }
    // A memory context made from a printer context inherits its technology but is no print job,
    // hence the test of the kind.
    if (d->technology == DT_RASPRINTER && d->kind != DcKind::Memory)
        releasePrinterDC(hdc);
    dcTable()[hdc].reset();
    return TRUE;
}

int16_t SaveDC(HDC hdc) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    rec(d, meta::SAVEDC, {});
    d->saved.push_back(d->state);
    // The new depth is also the level that RestoreDC() takes to come back to this state.
    return int16_t(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int16_t level) {
    DC* d = dc(hdc);
    if (!d)
        return FALSE;
    int32_t depth = int32_t(d->saved.size());
    // A positive level is absolute, a negative one counts back from the latest save. With three
    // saved states, -1 means level 3 and -2 means level 2; 0 is refused.
    int32_t target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return FALSE;
    // The level is recorded as the caller gave it, so a relative one stays relative in the
    // metafile.
    rec(d, meta::RESTOREDC, {uint16_t(level)});
    d->state = d->saved[size_t(target - 1)];
    // The restored level and those above it are dropped: going back to level 2 of 3 leaves one.
    // The selected bitmap and the system clip are not part of the state and stay as they are.
    d->saved.resize(size_t(target - 1));
    // Objects deleted while the state was saved fall back to stock ones.
    return TRUE;
}

int16_t GetDeviceCaps(HDC hdc, int16_t index) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    int w = screenWidth, h = screenHeight;
    // The screen is the one the windows are on, as GetSystemMetrics reports it.
    if (QCoreApplication::instance()) {
        w = GetSystemMetrics(SM_CXSCREEN);
        h = GetSystemMetrics(SM_CYSCREEN);
    }
    // A size set on the context itself wins, then the image of a raster printer context, and the
    // screen size is used for the rest.
    if (d->deviceWidth > 0) {
        w = d->deviceWidth;
        h = d->deviceHeight;
    } else if (d->kind != DcKind::Metafile && d->kind != DcKind::Info && d->target &&
               d->technology == DT_RASPRINTER) {
        w = d->target->width();
        h = d->target->height();
    }
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return d->kind == DcKind::Metafile ? DT_METAFILE : d->technology;
    case HORZRES:
        return int16_t(w);
    case VERTRES:
        return int16_t(h);
    case HORZSIZE:
        // Pixels / dpi * 25.4 is the size in millimetres, scaled by ten to stay in integers: 1024
        // pixels at 96 dpi give 1024 * 254 / 960, rounded to 271.
        return int16_t(mulDiv(w, 254, d->logPixelsX * 10));
    case VERTSIZE:
        return int16_t(mulDiv(h, 254, d->logPixelsY * 10));
    case LOGPIXELSX:
        return int16_t(d->logPixelsX);
    case LOGPIXELSY:
        return int16_t(d->logPixelsY);
    case BITSPIXEL:
        // Only a memory context with a monochrome bitmap reports one bit; the pixels are held in
        // 32 bits in either case.
        return d->kind == DcKind::Memory && bitmap(d->bitmap) && bitmap(d->bitmap)->mono ? 1 : 24;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case ASPECTX:
    case ASPECTY:
        return 10;
    case ASPECTXY:
        // The diagonal of the 10 by 10 aspect, about 14.1, cut to an integer.
        return 14;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
    default:
        return 0;
    }
}

HPEN CreatePen(int16_t style, int16_t width, COLORREF color) {
    // An unknown style falls back to a solid pen and a negative width loses its sign, so these
    // arguments do not make the call fail.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    auto o = std::make_unique<Object>();
    o->pen.style = style;
    o->pen.width = width < 0 ? int16_t(-width) : width;
    // Only the low 24 bits hold red, green and blue; the top byte is dropped so that it never
    // reaches the drawing code.
    o->pen.color = color & 0xFFFFFF;
    return addObject(Kind::Pen, std::move(o));
}

HPEN CreatePenIndirect(const LOGPEN* p) {
    // LOGPEN gives the width as a point, of which only x counts.
    return p ? CreatePen(int16_t(p->lopnStyle), p->lopnWidth.x, p->lopnColor) : 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto o = std::make_unique<Object>();
    o->brush.style = BS_SOLID;
    o->brush.color = color & 0xFFFFFF;
    return addObject(Kind::Brush, std::move(o));
}

HBRUSH CreateHatchBrush(int16_t hatch, COLORREF color) {
    auto o = std::make_unique<Object>();
    o->brush.style = BS_HATCHED;
    o->brush.color = color & 0xFFFFFF;
    // A hatch outside the range becomes the nearest valid one.
    o->brush.hatch = std::clamp<int16_t>(hatch, HS_HORIZONTAL, HS_DIAGCROSS);
    return addObject(Kind::Brush, std::move(o));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
    BitmapData* b = bitmap(hbm);
    if (!b)
        return 0;
    auto o = std::make_unique<Object>();
    o->brush.style = BS_PATTERN;
    // The pixels are copied, so the bitmap may be drawn on or deleted afterwards without changing
    // the brush. Contexts that copy the brush data share this one image, which lives until the
    // last of them lets go.
    o->brush.pattern = std::make_shared<const QImage>(b->image.copy());
    o->brush.monoPattern = b->mono;
    return addObject(Kind::Brush, std::move(o));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb)
        return 0;
    switch (lb->lbStyle) {
    case BS_NULL: {
        auto o = std::make_unique<Object>();
        o->brush.style = BS_NULL;
        return addObject(Kind::Brush, std::move(o));
    }
    case BS_HATCHED:
        return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    // Any style other than null and hatched gives a solid brush of the colour.
    default:
        return CreateSolidBrush(lb->lbColor);
    }
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf)
        return 0;
    auto o = std::make_unique<Object>();
    o->font = *lf;
    // The caller's array may be filled to the last byte, so the end of the name is forced.
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return addObject(Kind::Font, std::move(o));
}

HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation,
                 int16_t weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                 BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 const char* face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HGDIOBJ GetStockObject(int16_t index) {
    makeStockObjects();
    // The size check keeps the index inside the array. An index in range with no stock object
    // behind it also gives 0.
    if (index < 0 || size_t(index) >= stockHandles().size() || index == 19)
        return 0;
    return stockHandles()[size_t(index)];
}

// The handle's kind decides what is replaced, and the previous handle of that kind is returned so
// that the caller can put it back. On failure the result is 0 and the selection is unchanged.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    DcState& s = d->state;
    switch (kindOf(h)) {
    case Kind::Pen: {
        if (!pen(h))
            return 0;
        HPEN old = s.penHandle;
        if (MetaRecorder* r = recorderOf(d))
            r->select(h);
        selectPenState(s, h);
        return old;
    }
    case Kind::Brush: {
        if (!brush(h))
            return 0;
        HBRUSH old = s.brushHandle;
        if (MetaRecorder* r = recorderOf(d))
            r->select(h);
        selectBrushState(s, h);
        return old;
    }
    case Kind::Font: {
        const LOGFONT* lf = font(h);
        if (!lf)
            return 0;
        HFONT old = s.fontHandle;
        s.fontHandle = h;
        // A metafile just notes the choice; other contexts realize the font at once from their
        // present state.
        if (MetaRecorder* r = recorderOf(d))
            r->select(h);
        else
            s.font = realizeFont(s, *lf);
        return old;
    }
    case Kind::Bitmap: {
        BitmapData* b = bitmap(h);
        // Bitmaps go into memory contexts alone, because the bitmap becomes the very surface that
        // is drawn on.
        if (!b || d->kind != DcKind::Memory)
            return 0;
        if (b->selectedInto && b->selectedInto != hdc && !isStock(h))
            return 0; // a bitmap lives in one memory context at a time
        HBITMAP old = d->bitmap;
        // The old bitmap is released before the new one is claimed. If both are the same, it must
        // end up marked as held, which the reverse order would undo.
        if (BitmapData* ob = bitmap(old))
            ob->selectedInto = 0;
        d->bitmap = h;
        // The stock bitmap is never marked as held, since many memory contexts share it at once.
        b->selectedInto = isStock(h) ? 0 : hdc;
        d->target = &b->image;
        return old;
    }
    case Kind::Region:
        // For a region the caller gets the result of SelectClipRgn(), not an earlier handle.
        return SelectClipRgn(hdc, h);
    default:
        return 0;
    }
}

BOOL DeleteObject(HGDIOBJ h) {
    Object* o = anyObject(h);
    if (!o)
        return FALSE;
    // Deleting a stock object counts as a success but leaves it alone, so callers need not tell
    // stock handles from their own.
    if (o->stock)
        return TRUE;
    if (kindOf(h) == Kind::Bitmap && o->bitmap.selectedInto)
        return FALSE; // Windows refuses to delete a bitmap that a memory context holds
    // Comes before the removal, while the handle value still belongs to this object alone.
    forgetInRecorders(h);
    removeObject(h);
    return TRUE;
}

int16_t GetObject(HGDIOBJ h, int16_t size, void* out) {
    Object* o = anyObject(h);
    if (!o || size <= 0 || !out)
        return 0;
    auto copy = [&](const void* src, size_t n) {
        // Copies no more than the caller's buffer holds and returns the number of bytes written,
        // so a short buffer gets the first part of the structure.
        size_t m = std::min(size_t(size), n);
        std::memcpy(out, src, m);
        return int16_t(m);
    };
    switch (kindOf(h)) {
    case Kind::Pen: {
        LOGPEN lp{UINT(o->pen.style), {o->pen.width, 0}, o->pen.color};
        return copy(&lp, sizeof lp);
    }
    case Kind::Brush: {
        LOGBRUSH lb{UINT(o->brush.style), o->brush.color, o->brush.hatch};
        return copy(&lb, sizeof lb);
    }
    case Kind::Font:
        return copy(&o->font, sizeof o->font);
    case Kind::Bitmap: {
        BITMAP bm{};
        bm.bmWidth = int16_t(o->bitmap.image.width());
        bm.bmHeight = int16_t(o->bitmap.image.height());
        bm.bmPlanes = 1;
        bm.bmBitsPixel = o->bitmap.mono ? 1 : 24;
        int bits = bm.bmBitsPixel * bm.bmWidth;
        // Rows are reported as padded to 16-bit words: 17 monochrome pixels take (17 + 15) / 16 =
        // 2 words, or 4 bytes, and 3 pixels at 24 bits take 5 words, or 10 bytes.
        bm.bmWidthBytes = int16_t(((bits + 15) / 16) * 2);
        return copy(&bm, sizeof bm);
    }
    default:
        return 0;
    }
}

// Only tells whether the handle names a live object; nothing is reset.
BOOL UnrealizeObject(HGDIOBJ h) {
    return anyObject(h) ? TRUE : FALSE;
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    DC* d = dc(hdc);
    // The failure value has its top bit set, so it cannot be mistaken for an earlier colour, which
    // is always within 24 bits.
    if (!d)
        return 0x80000000u;
    c &= 0xFFFFFF;
    // A colour takes two words in the record, the low one first: 0xFF8040 becomes 0x8040 and
    // 0x00FF.
    rec(d, meta::SETTEXTCOLOR, {uint16_t(c & 0xFFFF), uint16_t(c >> 16)});
    return std::exchange(d->state.textColor, c);
}

COLORREF GetTextColor(HDC hdc) {
    DC* d = dc(hdc);
    return d ? d->state.textColor : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF c) {
    DC* d = dc(hdc);
    if (!d)
        return 0x80000000u;
    c &= 0xFFFFFF;
    rec(d, meta::SETBKCOLOR, {uint16_t(c & 0xFFFF), uint16_t(c >> 16)});
    return std::exchange(d->state.bkColor, c);
}

COLORREF GetBkColor(HDC hdc) {
    DC* d = dc(hdc);
    return d ? d->state.bkColor : 0;
}

int16_t SetBkMode(HDC hdc, int16_t mode) {
    DC* d = dc(hdc);
    // A bad mode is refused before anything is recorded, so neither the metafile nor the state
    // sees it. The setters for the raster operation, fill and stretch modes do the same.
    if (!d || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    rec(d, meta::SETBKMODE, {uint16_t(mode)});
    return std::exchange(d->state.bkMode, mode);
}

int16_t GetBkMode(HDC hdc) {
    DC* d = dc(hdc);
    return d ? d->state.bkMode : 0;
}

int16_t SetROP2(HDC hdc, int16_t rule) {
    DC* d = dc(hdc);
    if (!d || rule < R2_BLACK || rule > R2_WHITE)
        return 0;
    rec(d, meta::SETROP2, {uint16_t(rule)});
    return std::exchange(d->state.rop2, rule);
}

int16_t GetROP2(HDC hdc) {
    DC* d = dc(hdc);
    return d ? d->state.rop2 : 0;
}

int16_t SetPolyFillMode(HDC hdc, int16_t mode) {
    DC* d = dc(hdc);
    if (!d || (mode != ALTERNATE && mode != WINDING))
        return 0;
    rec(d, meta::SETPOLYFILLMODE, {uint16_t(mode)});
    return std::exchange(d->state.polyFillMode, mode);
}

int16_t SetStretchBltMode(HDC hdc, int16_t mode) {
    DC* d = dc(hdc);
    if (!d || mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    rec(d, meta::SETSTRETCHBLTMODE, {uint16_t(mode)});
    return std::exchange(d->state.stretchMode, mode);
}

UINT SetTextAlign(HDC hdc, UINT align) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    // The flags are stored and recorded without a check.
    rec(d, meta::SETTEXTALIGN, {align});
    return std::exchange(d->state.textAlign, align);
}

DWORD SetBrushOrg(HDC hdc, int16_t x, int16_t y) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    DWORD old = pack(d->state.brushOrgX, d->state.brushOrgY);
    // The origin is kept modulo 8, and the mask also brings negative values into 0 to 7: -3
    // becomes 5. Unlike its neighbours, this setter writes no metafile record.
    d->state.brushOrgX = x & 7;
    d->state.brushOrgY = y & 7;
    return old;
}

int16_t SetMapMode(HDC hdc, int16_t mode) {
    DC* d = dc(hdc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    rec(d, meta::SETMAPMODE, {uint16_t(mode)});
    DcState& s = d->state;
    int16_t old = s.mapMode;
    s.mapMode = mode;
    // In the fixed modes one inch is unitsPerInch logical units and logPixels pixels. The
    // viewport's y extent is negative because y grows upwards in these modes and downwards on the
    // device.
    auto fixed = [&](int32_t unitsPerInch) {
        s.windowExtX = unitsPerInch;
        s.windowExtY = unitsPerInch;
        s.viewportExtX = d->logPixelsX;
        s.viewportExtY = -d->logPixelsY;
    };
    switch (mode) {
    case MM_TEXT:
        s.windowExtX = s.windowExtY = s.viewportExtX = s.viewportExtY = 1;
        break;
    case MM_LOMETRIC:
        fixed(254);
        break;
    case MM_HIMETRIC:
        fixed(2540);
        break;
    case MM_LOENGLISH:
        fixed(100);
        break;
    case MM_HIENGLISH:
        fixed(1000);
        break;
    case MM_TWIPS:
        fixed(1440);
        break;
    case MM_ISOTROPIC:
        // Starts from the extents that the previous mode left; MM_ANISOTROPIC keeps them
        // unchanged. The origins survive every change of mode.
        fixIsotropic(d);
        break;
    default:
        break;
    }
    return old;
}

int16_t GetMapMode(HDC hdc) {
    DC* d = dc(hdc);
    return d ? d->state.mapMode : 0;
}

DWORD SetWindowOrg(HDC hdc, int16_t x, int16_t y) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    // The words go y first, the order of parameters in a metafile record.
    rec(d, meta::SETWINDOWORG, {uint16_t(y), uint16_t(x)});
    DWORD old = pack(d->state.windowOrgX, d->state.windowOrgY);
    d->state.windowOrgX = x;
    d->state.windowOrgY = y;
    return old;
}

namespace {
// The window and viewport extents change alike: a metafile records any, a fixed mapping mode
// keeps its own, a zero extent is refused.
DWORD setExtent(HDC hdc, uint16_t record, int32_t DcState::*extX, int32_t DcState::*extY, int16_t x,
                int16_t y) {
    // The two member pointers choose the window or the viewport pair, so both setters share the
    // same checks.
    DC* d = dc(hdc);
    if (!d)
        return 0;
    // Recorded before the checks below: whether the extents apply depends on the mapping mode in
    // force when the metafile is played.
    rec(d, record, {uint16_t(y), uint16_t(x)});
    DcState& s = d->state;
    DWORD old = pack(s.*extX, s.*extY);
    if (d->kind == DcKind::Metafile) {
        s.*extX = x;
        s.*extY = y;
        return old;
    }
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC)
        return old; // the extents of the fixed modes cannot be changed
    if (x == 0 || y == 0)
        return 0;
    s.*extX = x;
    s.*extY = y;
    // Setting either pair can shrink the viewport. With equal dpi, a window of 100 by 50 and a
    // requested viewport of 300 by 300, the viewport becomes 300 by 150, and GetViewportExt()
    // reports that.
    fixIsotropic(d);
    return old;
}
} // namespace

DWORD SetWindowExt(HDC hdc, int16_t x, int16_t y) {
    return setExtent(hdc, meta::SETWINDOWEXT, &DcState::windowExtX, &DcState::windowExtY, x, y);
}

DWORD SetViewportOrg(HDC hdc, int16_t x, int16_t y) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    rec(d, meta::SETVIEWPORTORG, {uint16_t(y), uint16_t(x)});
    DWORD old = pack(d->state.viewportOrgX, d->state.viewportOrgY);
    d->state.viewportOrgX = x;
    d->state.viewportOrgY = y;
    return old;
}

DWORD SetViewportExt(HDC hdc, int16_t x, int16_t y) {
    return setExtent(hdc, meta::SETVIEWPORTEXT, &DcState::viewportExtX, &DcState::viewportExtY, x,
                     y);
}

DWORD GetWindowOrg(HDC hdc) {
    DC* d = dc(hdc);
    return d ? pack(d->state.windowOrgX, d->state.windowOrgY) : 0;
}
DWORD GetWindowExt(HDC hdc) {
    DC* d = dc(hdc);
    return d ? pack(d->state.windowExtX, d->state.windowExtY) : 0;
}
DWORD GetViewportOrg(HDC hdc) {
    DC* d = dc(hdc);
    return d ? pack(d->state.viewportOrgX, d->state.viewportOrgY) : 0;
}
DWORD GetViewportExt(HDC hdc) {
    DC* d = dc(hdc);
    return d ? pack(d->state.viewportExtX, d->state.viewportExtY) : 0;
}

BOOL LPtoDP(HDC hdc, POINT* pts, int16_t count) {
    DC* d = dc(hdc);
    if (!d || !pts)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        // POINT holds 16-bit values, so a result outside them is clamped and does not wrap to the
        // other side: 40000 becomes 32767. The points are converted in place.
        pts[i].x = int16_t(std::clamp(toDeviceX(d->state, pts[i].x), -32768, 32767));
        pts[i].y = int16_t(std::clamp(toDeviceY(d->state, pts[i].y), -32768, 32767));
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* pts, int16_t count) {
    DC* d = dc(hdc);
    if (!d || !pts)
        return FALSE;
    // A count of zero or less converts nothing and still succeeds.
    for (int i = 0; i < count; ++i) {
        pts[i].x = int16_t(std::clamp(toLogicalX(d->state, pts[i].x), -32768, 32767));
        pts[i].y = int16_t(std::clamp(toLogicalY(d->state, pts[i].y), -32768, 32767));
    }
    return TRUE;
}

DWORD MoveTo(HDC hdc, int16_t x, int16_t y) {
    DC* d = dc(hdc);
    if (!d)
        return 0;
    rec(d, meta::MOVETO, {uint16_t(y), uint16_t(x)});
    DWORD old = pack(d->state.curX, d->state.curY);
    // The position is kept in logical units as given, so a later change of mapping moves the
    // device point it stands for.
    d->state.curX = x;
    d->state.curY = y;
    return old;
}
