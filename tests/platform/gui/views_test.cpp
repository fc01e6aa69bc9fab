/*
 * Draws with pens, brushes, fonts, regions and clipping through a port onto an in-memory bitmap,
 * then reads single pixels back to check the result, so no window is needed. Canvas ties the two
 * together: its port draws into its bitmap, and at reads the same image as a COLORREF. Tools are
 * lent to the port by pointer, so most tests select a local tool, draw, and set it back to null
 * before the tool goes. Colours are COLORREF values with red in the lowest byte, which makes 0xFF
 * red.
 */
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/views/VPort.h"
#include "platform/views/VRegion.h"
#include "platform/win/GdiInternal.h"

#include <gtest/gtest.h>

namespace {

// A port on a white bitmap, with access to the bitmap's pixels.
struct Canvas {
    // The bitmap is declared before the port, so it is constructed first and destroyed last; the
    // port keeps pointing at a live bitmap. The white fill gives every test a known background.
    Canvas(int16_t w = 100, int16_t h = 60) : bitmap(w, h), port(&bitmap) {
        gdi::ensureApplication();
        port.open();
        VBrush white(0xFFFFFF);
        port.useBrush(&white);
        VRectangle all(Corners, 0, 0, w, h);
        port.fillRect(&all);
        port.useBrush(nullptr);
    }
    // This is the live image and not a copy, so later drawing shows through it; a test that wants
    // an earlier state has to call copy.
    QImage& image() { return gdi::bitmap(bitmap.bitmapHandle())->image; }
    COLORREF at(int x, int y) { return gdi::fromPixel(image().pixel(x, y)); }
    VBitMap bitmap;
    VPort port;
};

// Each getHndl adds a use, including the one inside the first EXPECT_NE, so two calls make 2.
// ungetHndl succeeds twice and then returns false, as no use is left to give back.
TEST(Views, DisplayCountsItsUses) {
    VBitMap bm(4, 4);
    EXPECT_NE(bm.getHndl(), 0);
    HDC first = bm.getHndl();
    EXPECT_EQ(bm.uses(), 2);
    EXPECT_TRUE(bm.ungetHndl());
    EXPECT_TRUE(bm.ungetHndl());
    EXPECT_FALSE(bm.ungetHndl());
    EXPECT_NE(first, 0);
    int16_t w, h;
    bm.sizeOfImage(&w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
}

// Dropping the top byte of 0xFFFF0000 leaves 0xFF0000, whose set byte is the blue one in a
// COLORREF, hence RGB(0, 0, 255).
TEST(Views, PenColourIsTheTextColourWithoutItsFlagByte) {
    Canvas c;
    VPen blue(0xFFFF0000u); // the library's Blue, flag byte on top
    c.port.usePen(&blue);
    EXPECT_EQ(GetTextColor(c.port.getHndl()), RGB(0, 0, 255));
    c.port.moveTo(0, 5);
    c.port.lineTo(10, 5);
    EXPECT_EQ(c.at(3, 5), RGB(0, 0, 255));
    c.port.penColor(0x7F);
    EXPECT_EQ(GetTextColor(c.port.getHndl()), RGB(0x7F, 0, 0));
    c.port.resetPen();
    EXPECT_EQ(c.port.pen()->color(), 0u);
}

// R2_NOTXORPEN stores the inverse of pen xor destination. Black on white gives black, and black on
// that black gives white again, so the second identical fill restores the image. The 7 by 7 square
// at 10 covers pixels 10 to 16, which leaves 17 untouched.
TEST(Views, FilledRectanglesFollowTheRule) {
    Canvas c;
    QImage before = c.image().copy();
    VBrush black(0);
    c.port.useBrush(&black);
    c.port.rule(R2_NOTXORPEN);
    VRectangle handle(CornerDim, 10, 10, 7, 7);
    c.port.fillRect(&handle);
    EXPECT_EQ(c.at(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(c.at(16, 16), RGB(0, 0, 0));
    EXPECT_EQ(c.at(17, 16), RGB(255, 255, 255));
    c.port.fillRect(&handle);
    EXPECT_EQ(c.image(), before);
    c.port.useBrush(nullptr);
}

// The brush carries two colours, red to fill with and green as its background; erasing uses the
// second. The triangle's slanted side is the line x + y = 40, so (12, 12) is inside and (29, 29)
// is outside although within the bounding box.
TEST(Views, EraseFillsWithTheBrushBackground) {
    Canvas c;
    VBrush brush(0xFF, RGB(0, 255, 0));
    c.port.useBrush(&brush);
    VPointArray tri;
    tri.add(10, 10);
    tri.add(30, 10);
    tri.add(10, 30);
    VRegion region(&tri);
    EXPECT_TRUE(region.contains(12, 12));
    EXPECT_FALSE(region.contains(29, 29));
    c.port.eraseRegion(&region);
    EXPECT_EQ(c.at(12, 12), RGB(0, 255, 0));
    c.port.fillRegion(&region);
    EXPECT_EQ(c.at(12, 12), RGB(255, 0, 0));
    c.port.useBrush(nullptr);
}

// The right edge is exclusive: column 49 is drawn and column 50 stays white. Passing null lifts
// the clip and returns the region that was set, which also takes it off the port before it is
// destroyed.
TEST(Views, ClipRegionLimitsDrawing) {
    Canvas c;
    VRectangle left(Corners, 0, 0, 50, 60);
    VRegion clip(&left);
    c.port.clipRegion(&clip);
    VBrush black(0);
    c.port.useBrush(&black);
    VRectangle all(Corners, 0, 0, 100, 60);
    c.port.fillRect(&all);
    EXPECT_EQ(c.at(49, 10), RGB(0, 0, 0));
    EXPECT_EQ(c.at(50, 10), RGB(255, 255, 255));
    EXPECT_EQ(c.port.clipRegion(nullptr), &clip);
    c.port.useBrush(nullptr);
}

TEST(Views, FontAttributesMakeTheLogicalFont) {
    VFont f("Helv", 8, true, false, true, false);
    LOGFONT lf;
    f.logfont(&lf);
    EXPECT_EQ(lf.lfHeight, 8);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_STREQ(lf.lfFaceName, "Helv");
    // A LOGFONT face name holds 32 characters with its terminator, so a longer one is cut to 31.
    VFont longFace("A face name that is much longer than thirty-one characters", 8);
    EXPECT_EQ(std::strlen(longFace.face()), 31u);
    VFont none(nullptr, 8);
    EXPECT_STREQ(none.face(), "Arial");
}

// DT_CALCRECT measures and adjusts the rectangle without drawing, so the canvas is still white
// when the clipping check begins.
TEST(Views, TextSizeAndTextInRect) {
    Canvas c(200, 80);
    VFont f("Arial", 16);
    c.port.useFont(&f);
    int16_t w = 0, h = 0;
    EXPECT_TRUE(c.port.textSize("Hello world", &w, &h));
    EXPECT_GT(w, 40);
    EXPECT_LE(h, 16);
    // Word breaking keeps the width unless a word is wider.
    VRectangle box(Corners, 0, 0, w / 2 + 10, 10);
    int16_t height = c.port.textInRect("Hello world", &box, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 2 * h);
    EXPECT_EQ(box.right(), w / 2 + 10);
    VRectangle narrow(Corners, 0, 0, 0, 10);
    c.port.textInRect("Hello world", &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(narrow.right(), 0);
    EXPECT_EQ(narrow.bottom(), 2 * h);
    // A single line gives its own width.
    VRectangle single(Corners, 0, 0, 500, 10);
    c.port.textInRect("Hello world", &single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.right(), w);
    // CR LF breaks the line.
    VRectangle two(Corners, 0, 0, 500, 10);
    EXPECT_EQ(c.port.textInRect("Hello\r\nworld", &two, DT_CALCRECT), 2 * h);
    // Drawn text is clipped to its box.
    VRectangle clipBox(Corners, 10, 10, 30, 30);
    c.port.textInRect("Hello world, and more", &clipBox, DT_NOPREFIX);
    // Every pixel that is not white must lie in the box from 10 up to but not including 30, which
    // also catches faint edge pixels of the letters.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x)
            if (c.at(x, y) != RGB(255, 255, 255)) {
                EXPECT_TRUE(x >= 10 && x < 30 && y >= 10 && y < 30) << x << "," << y;
            }
    c.port.useFont(nullptr);
}

// The pen dies while it is still selected. The port must let go of it, or the lineTo afterwards
// would draw with a dangling pointer.
TEST(Views, DeletedObjectsLeaveThePort) {
    Canvas c;
    {
        VPen pen(0xFF);
        c.port.usePen(&pen);
        EXPECT_EQ(c.port.pen(), &pen);
    }
    EXPECT_NE(c.port.pen(), nullptr); // back to the default pen
    c.port.lineTo(5, 5);
}

} // namespace
