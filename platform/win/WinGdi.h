// The Windows 3.1 drawing interface (GDI) with its Win16 handles, records and constants.
// Device contexts draw into 32-bit images; metafile device contexts record standard
// Windows metafile records instead. No Qt type appears here, so every layer may include it.
#pragma once

#include "platform/base/Win16.h"

#include <cstdint>

// Handles are small integers from per-kind tables; the kind sits in the top four bits of a
// GDI object handle so that SelectObject and DeleteObject can tell pens from brushes.
using HWND = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HPEN = uint16_t;
using HBRUSH = uint16_t;
using HFONT = uint16_t;
using HBITMAP = uint16_t;
using HRGN = uint16_t;
// A memory metafile is a global memory block holding the metafile's bytes, as on Win16.
using HMETAFILE = uint16_t;
using COLORREF = uint32_t;

// Zeroed when declared without values, as the window layer relies on.
struct POINT {
    int16_t x{0};
    int16_t y{0};
};
struct SIZE {
    int16_t cx{0};
    int16_t cy{0};
};
struct RECT {
    int16_t left{0};
    int16_t top{0};
    int16_t right{0};
    int16_t bottom{0};
};

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) {
    return uint8_t(c);
}
constexpr uint8_t GetGValue(COLORREF c) {
    return uint8_t(c >> 8);
}
constexpr uint8_t GetBValue(COLORREF c) {
    return uint8_t(c >> 16);
}

// Pen styles.
constexpr int16_t PS_SOLID = 0;
constexpr int16_t PS_DASH = 1;
constexpr int16_t PS_DOT = 2;
constexpr int16_t PS_DASHDOT = 3;
constexpr int16_t PS_DASHDOTDOT = 4;
constexpr int16_t PS_NULL = 5;
constexpr int16_t PS_INSIDEFRAME = 6;

// Brush styles.
constexpr int16_t BS_SOLID = 0;
constexpr int16_t BS_NULL = 1;
constexpr int16_t BS_HOLLOW = 1;
constexpr int16_t BS_HATCHED = 2;
constexpr int16_t BS_PATTERN = 3;
constexpr int16_t BS_DIBPATTERN = 5;

constexpr int16_t HS_HORIZONTAL = 0;
constexpr int16_t HS_VERTICAL = 1;
constexpr int16_t HS_FDIAGONAL = 2;
constexpr int16_t HS_BDIAGONAL = 3;
constexpr int16_t HS_CROSS = 4;
constexpr int16_t HS_DIAGCROSS = 5;

// Stock objects.
constexpr int16_t WHITE_BRUSH = 0;
constexpr int16_t LTGRAY_BRUSH = 1;
constexpr int16_t GRAY_BRUSH = 2;
constexpr int16_t DKGRAY_BRUSH = 3;
constexpr int16_t BLACK_BRUSH = 4;
constexpr int16_t NULL_BRUSH = 5;
constexpr int16_t HOLLOW_BRUSH = NULL_BRUSH;
constexpr int16_t WHITE_PEN = 6;
constexpr int16_t BLACK_PEN = 7;
constexpr int16_t NULL_PEN = 8;
constexpr int16_t SYSTEM_FONT = 13;
constexpr int16_t DEFAULT_PALETTE = 15;

// Drawing raster rules (SetROP2).
constexpr int16_t R2_BLACK = 1;
constexpr int16_t R2_NOTMERGEPEN = 2;
constexpr int16_t R2_MASKNOTPEN = 3;
constexpr int16_t R2_NOTCOPYPEN = 4;
constexpr int16_t R2_MASKPENNOT = 5;
constexpr int16_t R2_NOT = 6;
constexpr int16_t R2_XORPEN = 7;
constexpr int16_t R2_NOTMASKPEN = 8;
constexpr int16_t R2_MASKPEN = 9;
constexpr int16_t R2_NOTXORPEN = 10;
constexpr int16_t R2_NOP = 11;
constexpr int16_t R2_MERGENOTPEN = 12;
constexpr int16_t R2_COPYPEN = 13;
constexpr int16_t R2_MERGEPENNOT = 14;
constexpr int16_t R2_MERGEPEN = 15;
constexpr int16_t R2_WHITE = 16;

// Ternary raster operations (BitBlt, StretchBlt, PatBlt).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Mapping modes.
constexpr int16_t MM_TEXT = 1;
constexpr int16_t MM_LOMETRIC = 2;
constexpr int16_t MM_HIMETRIC = 3;
constexpr int16_t MM_LOENGLISH = 4;
constexpr int16_t MM_HIENGLISH = 5;
constexpr int16_t MM_TWIPS = 6;
constexpr int16_t MM_ISOTROPIC = 7;
constexpr int16_t MM_ANISOTROPIC = 8;

// Background modes, polygon fill modes, stretch modes.
constexpr int16_t TRANSPARENT = 1;
constexpr int16_t OPAQUE = 2;
constexpr int16_t ALTERNATE = 1;
constexpr int16_t WINDING = 2;
constexpr int16_t BLACKONWHITE = 1;
constexpr int16_t WHITEONBLACK = 2;
constexpr int16_t COLORONCOLOR = 3;

// Text alignment.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// DrawText format bits.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// GetDeviceCaps indexes.
constexpr int16_t DRIVERVERSION = 0;
constexpr int16_t TECHNOLOGY = 2;
constexpr int16_t HORZSIZE = 4;
constexpr int16_t VERTSIZE = 6;
constexpr int16_t HORZRES = 8;
constexpr int16_t VERTRES = 10;
constexpr int16_t BITSPIXEL = 12;
constexpr int16_t PLANES = 14;
constexpr int16_t NUMBRUSHES = 16;
constexpr int16_t NUMPENS = 18;
constexpr int16_t NUMFONTS = 22;
constexpr int16_t NUMCOLORS = 24;
constexpr int16_t ASPECTX = 40;
constexpr int16_t ASPECTY = 42;
constexpr int16_t ASPECTXY = 44;
constexpr int16_t LOGPIXELSX = 88;
constexpr int16_t LOGPIXELSY = 90;
constexpr int16_t RASTERCAPS = 38;
constexpr int16_t DT_RASDISPLAY = 1;
constexpr int16_t DT_RASPRINTER = 2;
constexpr int16_t DT_METAFILE = 5;
constexpr int16_t RC_BITBLT = 0x0001;
constexpr int16_t RC_STRETCHBLT = 0x0800;

// Object types of GetObject's callers.
constexpr int16_t OBJ_PEN = 1;
constexpr int16_t OBJ_BRUSH = 2;
constexpr int16_t OBJ_DC = 3;
constexpr int16_t OBJ_METADC = 4;
constexpr int16_t OBJ_FONT = 6;
constexpr int16_t OBJ_BITMAP = 7;
constexpr int16_t OBJ_REGION = 8;
constexpr int16_t OBJ_MEMDC = 10;

// Region results and combine modes.
constexpr int16_t ERROR = 0;
constexpr int16_t NULLREGION = 1;
constexpr int16_t SIMPLEREGION = 2;
constexpr int16_t COMPLEXREGION = 3;
constexpr int16_t RGN_AND = 1;
constexpr int16_t RGN_OR = 2;
constexpr int16_t RGN_XOR = 3;
constexpr int16_t RGN_DIFF = 4;
constexpr int16_t RGN_COPY = 5;

// Font weights, character sets, pitch.
constexpr int16_t FW_DONTCARE = 0;
constexpr int16_t FW_NORMAL = 400;
constexpr int16_t FW_BOLD = 700;
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t OEM_CHARSET = 255;
constexpr uint8_t DEFAULT_PITCH = 0;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t VARIABLE_PITCH = 2;
constexpr uint8_t FF_DONTCARE = 0x00;
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;
constexpr int LF_FACESIZE = 32;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int16_t lbHatch;
};

struct LOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
};

struct BITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

// The clipboard's picture record, kept in a global memory block as its 8 bytes:
// mapping mode, x extent, y extent, metafile handle.
struct METAFILEPICT {
    int16_t mm;
    int16_t xExt;
    int16_t yExt;
    HMETAFILE hMF;
};
constexpr DWORD METAFILEPICT_SIZE = 8;

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
// "DISPLAY" gives a context of the screen (drawing goes nowhere); other drivers fail.
HDC CreateDC(const char* driver, const char* device, const char* output, const void* init);
HDC CreateIC(const char* driver, const char* device, const char* output, const void* init);
BOOL DeleteDC(HDC hdc);
int16_t SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int16_t saved);
int16_t GetDeviceCaps(HDC hdc, int16_t index);

// Objects.
HPEN CreatePen(int16_t style, int16_t width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int16_t hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation,
                 int16_t weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                 BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 const char* face);
HGDIOBJ GetStockObject(int16_t index);
// The previous object of that kind; for a region, the region kind (SIMPLEREGION ...).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Stock objects are never deleted. Deleting an object still selected into a device context
// is allowed: the context keeps drawing with a copy of it.
BOOL DeleteObject(HGDIOBJ object);
// Copies at most size bytes of the object's LOGPEN, LOGBRUSH, LOGFONT or BITMAP.
int16_t GetObject(HGDIOBJ object, int16_t size, void* out);
BOOL UnrealizeObject(HGDIOBJ object);

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int16_t SetBkMode(HDC hdc, int16_t mode);
int16_t GetBkMode(HDC hdc);
int16_t SetROP2(HDC hdc, int16_t rule);
int16_t GetROP2(HDC hdc);
int16_t SetPolyFillMode(HDC hdc, int16_t mode);
int16_t SetStretchBltMode(HDC hdc, int16_t mode);
UINT SetTextAlign(HDC hdc, UINT align);
DWORD SetBrushOrg(HDC hdc, int16_t x, int16_t y);

// Mapping. The DWORD results pack x in the low and y in the high word.
int16_t SetMapMode(HDC hdc, int16_t mode);
int16_t GetMapMode(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int16_t x, int16_t y);
DWORD SetWindowExt(HDC hdc, int16_t x, int16_t y);
DWORD SetViewportOrg(HDC hdc, int16_t x, int16_t y);
DWORD SetViewportExt(HDC hdc, int16_t x, int16_t y);
DWORD GetWindowOrg(HDC hdc);
DWORD GetWindowExt(HDC hdc);
DWORD GetViewportOrg(HDC hdc);
DWORD GetViewportExt(HDC hdc);
BOOL LPtoDP(HDC hdc, POINT* points, int16_t count);
BOOL DPtoLP(HDC hdc, POINT* points, int16_t count);

// Lines and figures.
DWORD MoveTo(HDC hdc, int16_t x, int16_t y);
BOOL LineTo(HDC hdc, int16_t x, int16_t y);
BOOL Polyline(HDC hdc, const POINT* points, int16_t count);
BOOL Polygon(HDC hdc, const POINT* points, int16_t count);
BOOL Rectangle(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom);
BOOL Ellipse(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom);
// Counter-clockwise from the radial through (xStart, yStart) to the one through (xEnd, yEnd).
BOOL Arc(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t xStart,
         int16_t yStart, int16_t xEnd, int16_t yEnd);
BOOL Pie(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t xStart,
         int16_t yStart, int16_t xEnd, int16_t yEnd);
int16_t FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int16_t FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
void DrawFocusRect(HDC hdc, const RECT* rect);

// Regions. Their coordinates are logical units where a drawing call uses them and device
// units where they clip.
HRGN CreateRectRgn(int16_t left, int16_t top, int16_t right, int16_t bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int16_t count, int16_t fillMode);
int16_t CombineRgn(HRGN dest, HRGN a, HRGN b, int16_t mode);
BOOL PtInRegion(HRGN region, int16_t x, int16_t y);
int16_t GetRgnBox(HRGN region, RECT* out);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN region);
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int16_t width, int16_t height);
BOOL InvertRgn(HDC hdc, HRGN region);
// A copy of the region becomes the clip; null removes it.
int16_t SelectClipRgn(HDC hdc, HRGN region);
int16_t IntersectClipRect(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t GetClipBox(HDC hdc, RECT* out);
// 1 when the device context clips, the clip copied into region; 0 without a clip.
int16_t GetClipRgn(HDC hdc, HRGN region);

// Bitmaps.
HBITMAP CreateBitmap(int16_t width, int16_t height, BYTE planes, BYTE bitsPerPixel,
                     const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int16_t width, int16_t height);
// A bitmap of a packed device-independent bitmap (BITMAPINFOHEADER, colour table, bits);
// 0 when the bytes are not a bitmap of a kind read here.
HBITMAP CreateBitmapFromDib(const BYTE* packedDib, DWORD size);
// Loads a BITMAP resource of the program by name.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
BOOL PatBlt(HDC hdc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop);
BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC source, int16_t xSrc,
            int16_t ySrc, DWORD rop);
// A negative width or height on either side mirrors the picture.
BOOL StretchBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC source,
                int16_t xSrc, int16_t ySrc, int16_t srcWidth, int16_t srcHeight, DWORD rop);
COLORREF GetPixel(HDC hdc, int16_t x, int16_t y);
COLORREF SetPixel(HDC hdc, int16_t x, int16_t y, COLORREF color);

// Text.
BOOL TextOut(HDC hdc, int16_t x, int16_t y, const char* text, int16_t count);
// Width in the low and height in the high word, logical units; 0 on a metafile.
DWORD GetTextExtent(HDC hdc, const char* text, int16_t count);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out);
int16_t GetTextFace(HDC hdc, int16_t size, char* out);
// Formatted text in a rectangle; the height of the text drawn (or measured with DT_CALCRECT,
// which also widens or narrows the rectangle).
int16_t DrawText(HDC hdc, const char* text, int16_t count, RECT* rect, UINT format);

// Metafiles.
HDC CreateMetaFile(const char* fileName);
HMETAFILE CloseMetaFile(HDC hdc);
BOOL DeleteMetaFile(HMETAFILE metafile);
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);
// A memory metafile holding a copy of the bytes, which are checked first; 0 when they are
// not a metafile.
HMETAFILE SetMetaFileBits(HGLOBAL bits);
