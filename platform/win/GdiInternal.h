// What the GDI files share among themselves and with the window layer: the object tables,
// the device context with its Win16 state, and the pixel work on 32-bit images.
#pragma once

#include "platform/win/WinGdi.h"

#include <QFont>
#include <QImage>
#include <QRegion>

#include <memory>
#include <string>
#include <vector>

namespace gdi {

// Makes the Qt application object that fonts and images need, when none exists yet.
void ensureApplication();

// ---- Objects ----------------------------------------------------------------------------

enum class Kind : uint16_t { None = 0, Pen = 1, Brush = 2, Font = 3, Bitmap = 4, Region = 5 };

struct PenData {
    int16_t style{PS_SOLID};
    int16_t width{0};
    COLORREF color{0};
};

struct BrushData {
    int16_t style{BS_SOLID};
    COLORREF color{0};
    int16_t hatch{0};
    // Pattern brushes: a copy of the bitmap taken when the brush was made.
    std::shared_ptr<const QImage> pattern;
    bool monoPattern{false};
};

struct BitmapData {
    QImage image; // Format_RGB32; a monochrome bitmap holds only black and white
    bool mono{false};
    HDC selectedInto{0};
};

struct RegionData {
    QRegion region;
};

Kind kindOf(HGDIOBJ object);
bool isStock(HGDIOBJ object);
const PenData* pen(HGDIOBJ object);
const BrushData* brush(HGDIOBJ object);
const LOGFONT* font(HGDIOBJ object);
BitmapData* bitmap(HGDIOBJ object);
RegionData* region(HGDIOBJ object);
HBITMAP newBitmap(QImage image, bool mono);
HRGN newRegion(const QRegion& region);

// ---- Device contexts ----------------------------------------------------------------------

class MetaRecorder;

// The font as realised for a context: Qt font, pixel metrics and the logical font it came
// from (a font's height depends on the mapping in force when it was selected).
struct RealFont {
    LOGFONT logfont{};
    QFont qfont;
    int ascent{0};
    int descent{0};
    int height{0};
    int internalLeading{0};
    int externalLeading{0};
    int aveCharWidth{0};
    int maxCharWidth{0};
    bool fixedPitch{false};
    // What tells this font's text widths from another's: family, pixel size and style.
    std::string measureKey;
};

struct DcState {
    HPEN penHandle{0};
    HBRUSH brushHandle{0};
    HFONT fontHandle{0};
    PenData pen;
    BrushData brush;
    std::shared_ptr<RealFont> font;
    COLORREF textColor{0};
    COLORREF bkColor{0xFFFFFF};
    int16_t bkMode{OPAQUE};
    int16_t rop2{R2_COPYPEN};
    int16_t polyFillMode{ALTERNATE};
    int16_t stretchMode{BLACKONWHITE};
    UINT textAlign{TA_LEFT | TA_TOP};
    int16_t mapMode{MM_TEXT};
    int32_t windowOrgX{0}, windowOrgY{0}, windowExtX{1}, windowExtY{1};
    int32_t viewportOrgX{0}, viewportOrgY{0}, viewportExtX{1}, viewportExtY{1};
    int32_t curX{0}, curY{0};
    int32_t brushOrgX{0}, brushOrgY{0};
    bool clipped{false};
    QRegion clip; // device units
    // Nonzero on a printer: a positive font height is a point size, made into logical units
    // at this many pixels per inch.
    int16_t fontPointsPerInch{0};
};

// Takes the texts of a printer's page, which reach the printer as text, not as pixels.
class TextSink {
public:
    virtual ~TextSink() = default;
    // The text with its cell's top-left corner at (x, y) in device pixels, within the clip.
    virtual void text(int32_t x, int32_t y, const QString& text, const RealFont& font,
                      COLORREF color, const QRegion& clip) = 0;
};

enum class DcKind { Image, Memory, Metafile, Info };

// The region drawing last reached on a context and what it was made from: most figures
// are drawn under the clips of the one before.
struct DrawableArea {
    bool valid{false};
    const QImage* target{nullptr};
    QSize size;
    bool clipped{false};
    QRegion clip;
    bool systemClipped{false};
    QRegion systemClip;
    QRegion region;
};

struct DC {
    DcKind kind{DcKind::Image};
    QImage* target{nullptr}; // the image drawn on; null for an information context
    HBITMAP bitmap{0};       // a memory context's selected bitmap
    DcState state;
    std::vector<DcState> saved;
    // The window layer's limit, device units (a paint's invalid region); empty: none.
    bool systemClipped{false};
    QRegion systemClip;
    int logPixelsX{96};
    int logPixelsY{96};
    int16_t technology{DT_RASDISPLAY};
    std::unique_ptr<MetaRecorder> recorder;
    // A printer's page size (HORZRES, VERTRES), 0 for every other context; its text sink.
    int32_t deviceWidth{0};
    int32_t deviceHeight{0};
    TextSink* textSink{nullptr};
    DrawableArea drawable;
};

DC* dc(HDC hdc);

// A context that draws into the image, which must outlive it (DeleteDC releases it). The
// window layer uses it for backing images; the printer for its pages.
HDC createImageDC(QImage* image, int logPixelsX = 96, int logPixelsY = 96,
                  int16_t technology = DT_RASDISPLAY);
// Narrows every drawing of the context to the region (device units), on top of the
// context's own clip; an empty region lifts the limit.
void setSystemClip(HDC hdc, const QRegion& region);
// The image a context draws into; null for a metafile or information context.
QImage* imageOf(HDC hdc);
// Fixed screen size answered by HORZRES and VERTRES of screen contexts.
void setScreenSize(int width, int height);
// Printer device and information contexts, made by the printing layer for any driver but
// DISPLAY (0 when no printer has the device name), and released with their job.
HDC createPrinterDC(const char* driver, const char* device, const char* output, const void* devMode,
                    bool informationOnly);
void releasePrinterDC(HDC hdc);

// ---- Coordinates ---------------------------------------------------------------------------

// Rounded like the GDI's own MulDiv: half away from zero.
int32_t mulDiv(int32_t a, int32_t b, int32_t c);
int32_t toDeviceX(const DcState& s, int32_t x);
int32_t toDeviceY(const DcState& s, int32_t y);
int32_t toLogicalX(const DcState& s, int32_t x);
int32_t toLogicalY(const DcState& s, int32_t y);
// A length along an axis, without the origins.
int32_t lengthToDeviceX(const DcState& s, int32_t dx);
int32_t lengthToDeviceY(const DcState& s, int32_t dy);
int32_t lengthToLogicalX(const DcState& s, int32_t dx);
int32_t lengthToLogicalY(const DcState& s, int32_t dy);

// ---- Pixels --------------------------------------------------------------------------------

// Pixels of one figure, row by row, each pixel at most once however often it is added.
// The spans are kept in one array; spans that arrive out of order are sorted and joined
// when the set is next read, so that a set always reads as rows from top to bottom, each
// with its disjoint, non-touching spans from left to right.
class SpanSet {
public:
    struct Span {
        int32_t y, x0, x1; // [x0, x1) on row y
    };

    void add(int32_t y, int32_t x0, int32_t x1); // [x0, x1)
    void addPixel(int32_t x, int32_t y) { add(y, x, x + 1); }
    void addSet(const SpanSet& other);
    void subtract(const SpanSet& other);
    bool contains(int32_t x, int32_t y) const;
    bool empty() const { return spans.empty(); }
    // The same pixels moved by (dx, dy).
    SpanSet translated(int32_t dx, int32_t dy) const;
    // Visits every span in rows from top to bottom.
    template <class F> void forEach(F&& f) const {
        normalize();
        for (const Span& s : spans)
            f(s.y, s.x0, s.x1);
    }
    QRegion toRegion() const;

private:
    void normalize() const;
    mutable std::vector<Span> spans;
    mutable bool ordered{true};
};

// COLORREF (0x00BBGGRR) to and from an RGB32 pixel (0xFFRRGGBB).
inline uint32_t toPixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF fromPixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// Sets n pixels from p on to v.
inline void fillPixels(uint32_t* p, int32_t n, uint32_t v) {
    // In blocks of a fixed length, which the compiler turns into wide stores.
    constexpr int32_t Block = 16;
    for (; n >= Block; n -= Block, p += Block)
        for (int32_t i = 0; i < Block; ++i)
            p[i] = v;
    for (int32_t i = 0; i < n; ++i)
        p[i] = v;
}
uint32_t applyRop2(int16_t rule, uint32_t pen, uint32_t dest);
uint32_t applyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
// The pixel a brush paints at device position (x, y).
uint32_t brushPixel(const DcState& s, const BrushData& b, int32_t x, int32_t y);
// The nearest of black and white, as a monochrome surface stores a colour.
uint32_t monoPixel(uint32_t pixel);

// Writes the spans into the context's surface under its raster rule, within its clips.
void paintSpans(DC* d, const SpanSet& spans, uint32_t color);
void paintSpansWithBrush(DC* d, const SpanSet& spans, const BrushData& brush, bool useRop2);
// The device region drawing may reach: surface ∩ clip ∩ system clip.
QRegion drawableRegion(DC* d);
// Figures drawn again in the same shape, somewhere else, reuse the pixels worked out the
// first time (on by default). Off, every figure is worked out afresh: the tests compare.
void setFigureReuse(bool on);
bool figureReuse();
// Sets the pixels of the spans, moved by (dx, dy), within the area (device units, within the
// surface) to the value, whatever the raster rule.
void copySpans(DC* d, const SpanSet& spans, const QRegion& area, uint32_t value, int32_t dx = 0,
               int32_t dy = 0);

// ---- Text ----------------------------------------------------------------------------------

std::shared_ptr<RealFont> realizeFont(const DcState& s, const LOGFONT& lf);
std::shared_ptr<RealFont> defaultFont();
// The family used for a Windows face name.
QString familyForFace(const char* face);
// Windows-1252 bytes to Qt text.
QString fromWindows1252(const char* text, int count);
int textWidthPixels(const RealFont& f, const char* text, int count);

// ---- Metafile recording --------------------------------------------------------------------

// Collects the records of one metafile device context.
class MetaRecorder {
public:
    explicit MetaRecorder(std::string fileName) : fileName(std::move(fileName)) {}

    void record(uint16_t function, const std::vector<uint16_t>& params);
    void recordBytes(uint16_t function, const std::vector<uint16_t>& params,
                     const std::vector<uint8_t>& tail);
    // The slot of the object in this metafile, creating it there first when needed.
    int16_t slotFor(HGDIOBJ object);
    // Selection of an object into the metafile context.
    void select(HGDIOBJ object);
    // The object is going away: its slot is freed with a delete record.
    void forget(HGDIOBJ object);
    // The finished metafile's bytes: header, records, end record.
    std::vector<uint8_t> finish();

    std::string fileName;

private:
    void writeCreate(HGDIOBJ object);
    std::vector<uint8_t> body;
    std::vector<HGDIOBJ> table; // 0: free
    size_t peakObjects{0};
    uint32_t largestRecord{3};
};

// Every open metafile recorder sees each deleted object.
void forgetInRecorders(HGDIOBJ object);
std::vector<MetaRecorder*>& openRecorders();

// Stretches part of a source image (its pixels) onto the destination rectangle (logical
// units) under a ternary raster operation, mirrored where the extents disagree in sign. A
// monochrome source paints its black pixels in monoZero and its white ones in monoOne.
void stretchImage(DC* d, int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src,
                  bool srcMono, COLORREF monoZero, COLORREF monoOne, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh, DWORD rop);

// Words of a COLORREF with the flag byte cleared.
inline void pushColor(std::vector<uint16_t>& w, COLORREF c) {
    c &= 0xFFFFFF;
    w.push_back(uint16_t(c & 0xFFFF));
    w.push_back(uint16_t(c >> 16));
}

// A packed DIB (BITMAPINFOHEADER, colours, bits) of a bitmap image; mono bitmaps become
// 1 bit per pixel with the two given colours, others 24 bits per pixel.
std::vector<uint8_t> packDib(const QImage& image, bool mono, COLORREF zeroColor, COLORREF oneColor);
// The image of a packed DIB, or a null image when the bytes are not one read here.
QImage unpackDib(const uint8_t* data, size_t size, bool* mono = nullptr);

// Record numbers of the standard metafile records.
namespace meta {
constexpr uint16_t EOF_ = 0x0000;
constexpr uint16_t SAVEDC = 0x001E;
constexpr uint16_t REALIZEPALETTE = 0x0035;
constexpr uint16_t SETBKCOLOR = 0x0201;
constexpr uint16_t SETBKMODE = 0x0102;
constexpr uint16_t SETMAPMODE = 0x0103;
constexpr uint16_t SETROP2 = 0x0104;
constexpr uint16_t SETPOLYFILLMODE = 0x0106;
constexpr uint16_t SETSTRETCHBLTMODE = 0x0107;
constexpr uint16_t SETTEXTCOLOR = 0x0209;
constexpr uint16_t SETWINDOWORG = 0x020B;
constexpr uint16_t SETWINDOWEXT = 0x020C;
constexpr uint16_t SETVIEWPORTORG = 0x020D;
constexpr uint16_t SETVIEWPORTEXT = 0x020E;
constexpr uint16_t LINETO = 0x0213;
constexpr uint16_t MOVETO = 0x0214;
constexpr uint16_t EXCLUDECLIPRECT = 0x0415;
constexpr uint16_t INTERSECTCLIPRECT = 0x0416;
constexpr uint16_t ARC = 0x0817;
constexpr uint16_t ELLIPSE = 0x0418;
constexpr uint16_t PIE = 0x081A;
constexpr uint16_t RECTANGLE = 0x041B;
constexpr uint16_t SETPIXEL = 0x041F;
constexpr uint16_t TEXTOUT = 0x0521;
constexpr uint16_t POLYGON = 0x0324;
constexpr uint16_t POLYLINE = 0x0325;
constexpr uint16_t RESTOREDC = 0x0127;
constexpr uint16_t FILLREGION = 0x0228;
constexpr uint16_t FRAMEREGION = 0x0429;
constexpr uint16_t INVERTREGION = 0x012A;
constexpr uint16_t PAINTREGION = 0x012B;
constexpr uint16_t SELECTCLIPREGION = 0x012C;
constexpr uint16_t SELECTOBJECT = 0x012D;
constexpr uint16_t SETTEXTALIGN = 0x012E;
constexpr uint16_t PATBLT = 0x061D;
constexpr uint16_t DIBBITBLT = 0x0940;
constexpr uint16_t DIBSTRETCHBLT = 0x0B41;
constexpr uint16_t DIBCREATEPATTERNBRUSH = 0x0142;
constexpr uint16_t DELETEOBJECT = 0x01F0;
constexpr uint16_t CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t CREATEREGION = 0x06FF;
} // namespace meta

} // namespace gdi
