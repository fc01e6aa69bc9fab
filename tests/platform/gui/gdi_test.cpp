/*
 * Draws through the GDI calls onto small white in-memory images and checks the resulting pixels,
 * along with the choice of fonts, the mapping of coordinates and the saving of context state. A
 * Surface pairs an image with a context that paints into it, so a test draws through the handle
 * and then reads colours straight from the image. The figure and mapping checks are parameterised:
 * one test body runs over a table of cases listed after it. Tests that create pens, brushes or
 * fonts take them out of the context before deleting them.
 */
#include "platform/win/GdiInternal.h"

#include <QFontInfo>
#include <cstring>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A white image with a device context on it.
struct Surface {
    // The context is given the address of the image member, so the image has to stay where it is
    // for as long as the context is in use. The white fill makes anything drawn in another colour
    // countable.
    explicit Surface(int w = 120, int h = 80) : image(w, h, QImage::Format_RGB32) {
        gdi::ensureApplication();
        image.fill(0xFFFFFFFFu);
        hdc = gdi::createImageDC(&image);
    }
    // The body runs before the members are destroyed, so the context is deleted while its image
    // still exists.
    ~Surface() { DeleteDC(hdc); }
    // A QImage pixel has red above blue, while a COLORREF has red in its lowest byte. Without the
    // conversion, comparisons with RGB() values would mix up red and blue.
    COLORREF at(int x, int y) const { return gdi::fromPixel(image.pixel(x, y)); }
    // Only exact matches count; a blended shade of the colour adds nothing.
    int count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += at(x, y) == c;
        return n;
    }
    QImage image;
    HDC hdc{0};
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(GdiContext, LineLeavesOutItsLastPixel) {
    Surface s;
    MoveTo(s.hdc, 10, 10);
    LineTo(s.hdc, 20, 10);
    EXPECT_EQ(s.at(10, 10), kBlack);
    EXPECT_EQ(s.at(19, 10), kBlack);
    EXPECT_EQ(s.at(20, 10), kWhite);
    // From x = 10 up to but not including 20 is ten pixels. The line uses the pen a new context
    // starts with.
    EXPECT_EQ(s.count(kBlack), 10);
}

TEST(GdiContext, RectangleFillsInsideItsOutline) {
    Surface s;
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(s.hdc, red);
    Rectangle(s.hdc, 10, 10, 20, 16);
    EXPECT_EQ(s.at(10, 10), kBlack);
    EXPECT_EQ(s.at(19, 15), kBlack);
    EXPECT_EQ(s.at(20, 15), kWhite); // right and bottom edges stay outside
    EXPECT_EQ(s.at(15, 13), kRed);
    // The figure covers x 10 to 19 and y 10 to 15. Its one-pixel outline leaves x 11 to 18 and y
    // 11 to 14 for the brush, 8 * 4 pixels. The count has to come before the next rectangle adds
    // more red.
    EXPECT_EQ(s.count(kRed), 8 * 4);
    // Without an outline the figure is one pixel smaller each way.
    SelectObject(s.hdc, GetStockObject(NULL_PEN));
    Rectangle(s.hdc, 40, 10, 50, 16);
    EXPECT_EQ(s.at(40, 10), kRed);
    EXPECT_EQ(s.at(48, 14), kRed);
    EXPECT_EQ(s.at(49, 14), kWhite);
    SelectObject(s.hdc, old);
    DeleteObject(red);
}

TEST(GdiContext, FillRectIgnoresTheRasterRule) {
    Surface s;
    SetROP2(s.hdc, R2_NOTXORPEN);
    RECT r{5, 5, 15, 10};
    FillRect(s.hdc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // The right and bottom edges are left out, so x runs from 5 to 14 and y from 5 to 9: 10 * 5
    // pixels.
    EXPECT_EQ(s.count(kBlack), 50);
}

TEST(GdiContext, TextOutDrawsInTheTextColourWithinItsExtent) {
    Surface s(200, 60);
    HFONT f = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(s.hdc, f);
    SetTextColor(s.hdc, kRed);
    SetBkMode(s.hdc, TRANSPARENT);
    TextOut(s.hdc, 10, 10, "Hello", 5);
    // The extent comes packed in one value, the width in the low word and the height in the high
    // word.
    DWORD ext = GetTextExtent(s.hdc, "Hello", 5);
    int w = LOWORD(ext), h = HIWORD(ext);
    EXPECT_GT(w, 20);
    EXPECT_LE(h, 16);
    EXPECT_GE(h, 14);
    EXPECT_GT(s.count(kRed), 20);
    // No antialiasing: only the text colour and white.
    EXPECT_EQ(s.count(kRed) + s.count(kWhite), 200 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (s.at(x, y) == kRed) {
                EXPECT_GE(x, 10);
                // One pixel of slack is allowed past the measured width; the other three sides
                // allow none.
                EXPECT_LT(x, 10 + w + 1);
                EXPECT_GE(y, 10);
                EXPECT_LT(y, 10 + h);
            }
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(s.hdc, &tm));
    EXPECT_EQ(tm.tmHeight, h);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    SelectObject(s.hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(GdiFonts, FacesComeFromLiberation) {
    EXPECT_EQ(gdi::familyForFace("Arial"), "Liberation Sans");
    EXPECT_EQ(gdi::familyForFace("Helv"), "Liberation Sans");
    EXPECT_EQ(gdi::familyForFace("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(gdi::familyForFace("courier"), "Liberation Mono");
    // Clearing the structure first leaves every field but the height and the face at zero. A
    // positive height asks for a cell of that size, and the result may fall one pixel short of it.
    LOGFONT lf{};
    lf.lfHeight = 12;
    std::strcpy(lf.lfFaceName, "Arial");
    auto rf = gdi::realizeFont(gdi::DcState(), lf);
    EXPECT_EQ(QFontInfo(rf->qfont).family(), "Liberation Sans");
    EXPECT_LE(rf->height, 12);
    EXPECT_GE(rf->height, 11);
}

// The old raster faces have no size smaller than a 13-pixel cell on the screen, so a smaller
// cell asked of them (a "Helv" of size 8) comes out in that size; other faces, larger
// sizes and printers keep the height asked for.
TEST(GdiFonts, SmallRasterFacesTakeTheirSmallestSize) {
    struct Case {
        const char* face;
        int16_t height;
        int32_t pointsPerInch;
        int low, high;
    };
    // A negative height asks for the size of the characters rather than of the cell, so "Helv" at
    // -8 may give a cell of 8 to 10 and is not raised. At 300 points per inch the same face at 8
    // is scaled to between 30 and 40 instead of stopping at the 13-pixel cell.
    const Case cases[] = {
        {"Helv", 8, 0, 12, 13},    {"ms sans serif", 10, 0, 12, 13},
        {"Tms Rmn", 8, 0, 12, 13}, {"Helv", 20, 0, 19, 20},
        {"Arial", 8, 0, 7, 8},     {"Small Fonts", 6, 0, 5, 6},
        {"Helv", -8, 0, 8, 10},    {"Helv", 8, 300, 30, 40},
    };
    for (const Case& c : cases) {
        LOGFONT lf{};
        lf.lfHeight = c.height;
        std::strcpy(lf.lfFaceName, c.face);
        gdi::DcState state;
        state.fontPointsPerInch = c.pointsPerInch;
        auto rf = gdi::realizeFont(state, lf);
        EXPECT_GE(rf->height, c.low) << c.face << " " << c.height;
        EXPECT_LE(rf->height, c.high) << c.face << " " << c.height;
    }
}

// A face the system has is drawn in that face; an unknown one falls back to the sans face.
TEST(GdiFonts, InstalledFacesAreDrawnInThemselves) {
    gdi::ensureApplication();
    EXPECT_EQ(gdi::familyForFace("Liberation Serif"), "Liberation Serif");
    EXPECT_EQ(gdi::familyForFace("liberation mono"), "Liberation Mono");
    EXPECT_EQ(gdi::familyForFace("No Such Face At All"), "Liberation Sans");
    EXPECT_EQ(gdi::familyForFace(""), "Liberation Sans");
    LOGFONT lf{};
    lf.lfHeight = 20;
    std::strcpy(lf.lfFaceName, "Liberation Serif");
    auto serif = gdi::realizeFont(gdi::DcState(), lf);
    EXPECT_EQ(QFontInfo(serif->qfont).family(), "Liberation Serif");
    // Drawn, it is the serif face and not the sans one.
    auto draw = [](const char* face) {
        Surface s(80, 30);
        LOGFONT f{};
        f.lfHeight = 24;
        std::strcpy(f.lfFaceName, face);
        HFONT font = CreateFontIndirect(&f);
        HGDIOBJ old = SelectObject(s.hdc, font);
        TextOut(s.hdc, 2, 2, "HgWa", 4);
        SelectObject(s.hdc, old);
        DeleteObject(font);
        // The returned image is copied out before the surface is destroyed, so the pixels outlive
        // the context that drew them.
        return s.image;
    };
    EXPECT_EQ(draw("Liberation Serif"), draw("Times New Roman"));
    // The equality above would also hold if both serif names fell back to the sans face; this
    // difference rules that out.
    EXPECT_NE(draw("Liberation Serif"), draw("Arial"));
}

// A styled pen runs its pattern along an arc as along a line; the gaps take the background
// colour while the background mode is opaque.
TEST(GdiContext, AStyledArcHasItsGaps) {
    // Each call draws on a fresh surface, so the counts for different styles and modes can be
    // compared directly.
    auto arcPixels = [](int16_t style, int16_t bkMode, COLORREF c) {
        Surface s(120, 80);
        HPEN pen = CreatePen(style, 0, kRed);
        HGDIOBJ old = SelectObject(s.hdc, pen);
        SetBkMode(s.hdc, bkMode);
        SetBkColor(s.hdc, RGB(0, 0, 255));
        Arc(s.hdc, 10, 10, 110, 70, 110, 40, 10, 40); // the upper half
        SelectObject(s.hdc, old);
        DeleteObject(pen);
        return s.count(c);
    };
    int solid = arcPixels(PS_SOLID, OPAQUE, kRed);
    int dashed = arcPixels(PS_DASH, TRANSPARENT, kRed);
    int dotted = arcPixels(PS_DOT, TRANSPARENT, kRed);
    // The arc crosses about 100 columns, and its steep ends add further pixels in the same
    // columns.
    EXPECT_GT(solid, 100);
    EXPECT_LT(dashed, solid);
    EXPECT_GT(dashed, solid / 2);
    EXPECT_LT(dotted, dashed);
    EXPECT_EQ(arcPixels(PS_DASH, TRANSPARENT, RGB(0, 0, 255)), 0);
    // The style only decides which colour a pixel of the path gets. Dashes and filled gaps
    // together must therefore make up the solid arc, and the blue count is what the dashes leave
    // over.
    EXPECT_EQ(arcPixels(PS_DASH, OPAQUE, RGB(0, 0, 255)), solid - dashed);
}

// Every figure drawn twice under rule 10 puts every pixel back.
struct Figure {
    // The name appears in failure messages and, with its spaces replaced, in the test's own name.
    const char* name;
    std::function<void(HDC)> draw;
};

class NotXorTwice : public ::testing::TestWithParam<Figure> {};

TEST_P(NotXorTwice, RestoresEveryPixel) {
    Surface s(160, 100);
    // A busy background so that a wrong pixel shows.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            s.image.setPixel(x, y, 0xFF000000u | uint32_t((x * 7 + y * 13) * 0x010203));
    QImage before = s.image.copy();
    HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 255));
    HBRUSH br = CreateSolidBrush(RGB(0, 128, 0));
    SelectObject(s.hdc, pen);
    SelectObject(s.hdc, br);
    // The rule stores NOT (pen XOR pixel), which undoes itself. For one byte with pen 0x0F and
    // pixel 0x3C, the first pass gives 0xCC and the second 0x3C again. This works only if both
    // passes reach the same pixels with the same colours, so the dotted pattern has to start at
    // the same point each time.
    SetROP2(s.hdc, R2_NOTXORPEN);
    GetParam().draw(s.hdc);
    // A figure that painted nothing would pass the comparison after the second pass, so the first
    // pass must change something.
    EXPECT_NE(s.image, before) << GetParam().name << " drew nothing";
    GetParam().draw(s.hdc);
    EXPECT_EQ(s.image, before) << GetParam().name;
    SelectObject(s.hdc, GetStockObject(BLACK_PEN));
    SelectObject(s.hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(br);
}

// The first and third segments cross at (35, 25), so the figures made from these points cross
// themselves.
const POINT kZigzag[] = {{10, 10}, {60, 40}, {10, 40}, {60, 10}, {30, 90}};

INSTANTIATE_TEST_SUITE_P(
    Figures, NotXorTwice,
    ::testing::Values(Figure{"polyline", [](HDC h) { Polyline(h, kZigzag, 5); }},
                      Figure{"polygon", [](HDC h) { Polygon(h, kZigzag, 5); }},
                      Figure{"rectangle", [](HDC h) { Rectangle(h, 20, 20, 100, 70); }},
                      Figure{"ellipse", [](HDC h) { Ellipse(h, 20, 20, 140, 80); }},
                      Figure{"arc", [](HDC h) { Arc(h, 20, 20, 140, 80, 78, 20, 20, 47); }},
                      Figure{"pie", [](HDC h) { Pie(h, 20, 20, 140, 80, 78, 20, 20, 47); }},
                      Figure{"wide lines",
                             [](HDC h) {
                                 // This figure swaps in its own pen and puts the dotted one back
                                 // before deleting it, so the second pass starts from the same
                                 // state as the first.
                                 HPEN wide = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
                                 HGDIOBJ old = SelectObject(h, wide);
                                 Polyline(h, kZigzag, 5);
                                 SelectObject(h, old);
                                 DeleteObject(wide);
                             }},
                      Figure{"focus rectangle",
                             [](HDC h) {
                                 // With plain copying selected, the pixels can come back only
                                 // because the focus rectangle is itself drawn by XOR.
                                 SetROP2(h, R2_COPYPEN);
                                 RECT r{15, 15, 90, 60};
                                 DrawFocusRect(h, &r);
                             }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "wide lines"
        // becomes "wide_lines".
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

// The fields are the mode, the window extents, the viewport extents, the logical point and the
// device point expected for it.
struct MappingCase {
    int16_t mode;
    int16_t wx, wy, vx, vy;
    int16_t lx, ly;
    int16_t dx, dy;
};

class Mapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(Mapping, LogicalToDevice) {
    const MappingCase& k = GetParam();
    Surface s;
    // The mode comes first because MM_TEXT ignores changes to the extents. The window extent
    // precedes the viewport extent because isotropic mode fits the viewport to the window's
    // proportions.
    SetMapMode(s.hdc, k.mode);
    SetWindowExt(s.hdc, k.wx, k.wy);
    SetViewportExt(s.hdc, k.vx, k.vy);
    POINT p{k.lx, k.ly};
    LPtoDP(s.hdc, &p, 1);
    EXPECT_EQ(p.x, k.dx);
    EXPECT_EQ(p.y, k.dy);
}

// A coordinate is multiplied by viewport over window extent. For 100 by 50 onto 300 by 100 the
// factors are 3 and 2: anisotropic mode takes (10, 10) to (30, 20), while isotropic mode uses the
// smaller factor for both and gives (20, 20). In the halving case 3 becomes 1.5 and then 2, and -3
// becomes -2.
INSTANTIATE_TEST_SUITE_P(
    Modes, Mapping,
    ::testing::Values(MappingCase{MM_TEXT, 3, 3, 7, 7, 10, 20, 10, 20},
                      // Zoom 2:1 on both axes.
                      MappingCase{MM_ISOTROPIC, 1, 1, 2, 2, 10, 21, 20, 42},
                      // Isotropic: the larger viewport extent shrinks to keep units square.
                      MappingCase{MM_ISOTROPIC, 100, 50, 300, 100, 10, 10, 20, 20},
                      // Rounding half away from zero, as MulDiv does.
                      MappingCase{MM_ISOTROPIC, 2, 2, 1, 1, 3, -3, 2, -2},
                      MappingCase{MM_ANISOTROPIC, 100, 50, 300, 100, 10, 10, 30, 20}));

TEST(GdiContext, SaveAndRestoreBringBackTheState) {
    Surface s;
    SetTextColor(s.hdc, kRed);
    EXPECT_EQ(SaveDC(s.hdc), 1);
    SetTextColor(s.hdc, kBlack);
    SetMapMode(s.hdc, MM_ISOTROPIC);
    // An argument of -1 means the most recently saved state. Restoring it also removes it, so the
    // second attempt at the end finds nothing saved and fails.
    EXPECT_TRUE(RestoreDC(s.hdc, -1));
    EXPECT_EQ(GetTextColor(s.hdc), kRed);
    EXPECT_EQ(GetMapMode(s.hdc), MM_TEXT);
    EXPECT_FALSE(RestoreDC(s.hdc, -1));
}

TEST(GdiContext, ScreenCapsAreFixed) {
    Surface s;
    // An image context reports itself as a raster display at 96 pixels per inch on both axes.
    EXPECT_EQ(GetDeviceCaps(s.hdc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(s.hdc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(s.hdc, TECHNOLOGY), DT_RASDISPLAY);
}

} // namespace
