/*
 * Checks loading bitmaps, creating them from raw bits and DIBs, and copying them between device
 * contexts. Surface ties a context to a 32-bit image, so a test draws through hdc and reads the
 * resulting colours with at(). The copying tests select a source bitmap into a memory context,
 * then put the old object back before deleting the context and the bitmap, because GDI does not
 * delete a bitmap that is still selected.
 */
#include "platform/base/ByteOrder.h"
#include "platform/base/Resources.h"
#include "platform/win/GdiInternal.h"

#include <gtest/gtest.h>

namespace {

// The context is given the address of image, so the image must outlive it. The destructor body
// deletes the context before the members are destroyed. The white fill gives untouched pixels a
// known colour.
struct Surface {
    Surface(int w, int h) : image(w, h, QImage::Format_RGB32) {
        gdi::ensureApplication();
        image.fill(0xFFFFFFFFu);
        hdc = gdi::createImageDC(&image);
    }
    ~Surface() { DeleteDC(hdc); }
    COLORREF at(int x, int y) const { return gdi::fromPixel(image.pixel(x, y)); }
    QImage image;
    HDC hdc{0};
};

TEST(Bitmaps, HatchIsAnEightByEightCheckerboard) {
    HBITMAP h = LoadBitmap(PROGRAM_INSTANCE, "HATCH");
    ASSERT_NE(h, 0);
    BITMAP bm{};
    GetObject(h, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 8);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // As a pattern brush: 0 bits in the text colour, 1 bits in the background colour.
    HBRUSH brush = CreatePatternBrush(h);
    Surface s(16, 16);
    SetTextColor(s.hdc, RGB(255, 0, 0));
    SetBkColor(s.hdc, RGB(0, 0, 255));
    RECT r{0, 0, 16, 16};
    FillRect(s.hdc, &r, brush);
    for (int y = 0; y < 16; ++y) {
        // Even rows are 10101010 and odd rows 01010101. The leftmost pixel is the highest bit, so
        // (0, 0) reads a 1 and is blue, while (0, 1) reads a 0 and is red. Sixteen pixels each way
        // also check that the 8 by 8 pattern repeats.
        uint8_t row = y % 2 == 0 ? 0xAA : 0x55;
        for (int x = 0; x < 16; ++x) {
            bool one = (row >> (7 - x % 8)) & 1;
            EXPECT_EQ(s.at(x, y), one ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x << "," << y;
        }
    }
    DeleteObject(brush);
    DeleteObject(h);
}

TEST(Bitmaps, MissingMarkLoads) {
    HBITMAP h = LoadBitmap(0, "missing"); // names ignore case
    ASSERT_NE(h, 0);
    BITMAP bm{};
    GetObject(h, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    DeleteObject(h);
    EXPECT_EQ(LoadBitmap(PROGRAM_INSTANCE, "NO SUCH BITMAP"), 0);
}

// A 2 by 1 source: red then green.
HBITMAP twoPixels() {
    const BYTE bits[] = {0, 0, 255, 0, 255, 0, 0, 0}; // BGR BGR, padded to a word
    return CreateBitmap(2, 1, 1, 24, bits);
}

struct RopCase {
    DWORD rop;
    COLORREF dest;
    COLORREF expected; // over the red source pixel
};

class StretchRops : public ::testing::TestWithParam<RopCase> {};

TEST_P(StretchRops, CombineSourceAndDestination) {
    const RopCase& k = GetParam();
    Surface s(4, 4);
    HBRUSH fill = CreateSolidBrush(k.dest);
    RECT all{0, 0, 4, 4};
    FillRect(s.hdc, &all, fill);
    DeleteObject(fill);
    HDC mem = CreateCompatibleDC(s.hdc);
    HBITMAP bm = twoPixels();
    HGDIOBJ old = SelectObject(mem, bm);
    // One source pixel is copied to one destination pixel, so only the red half of the source
    // takes part.
    StretchBlt(s.hdc, 0, 0, 1, 1, mem, 0, 0, 1, 1, k.rop);
    EXPECT_EQ(s.at(0, 0), k.expected);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(0x40, 0x80, 0xC0);

// Channels combine separately, with source FF,00,00 over 40,80,C0. For 0x00990066 the expected
// colour is the inverted XOR: 40^FF is BF, which inverts to 40, 80 gives 7F and C0 gives 3F.
// MERGEPAINT ORs the inverted source 00,FF,FF with the destination, giving 40,FF,FF.
INSTANTIATE_TEST_SUITE_P(
    Rops, StretchRops,
    ::testing::Values(RopCase{SRCCOPY, kGrey, kRed}, RopCase{NOTSRCCOPY, kGrey, RGB(0, 255, 255)},
                      RopCase{SRCINVERT, kGrey, RGB(0x40 ^ 0xFF, 0x80, 0xC0)},
                      RopCase{SRCAND, kGrey, RGB(0x40, 0, 0)},
                      RopCase{0x00990066, kGrey, RGB(0xFF ^ 0x40 ^ 0xFF, 0x7F, 0x3F)},
                      RopCase{MERGEPAINT, kGrey, RGB(0x40, 0xFF, 0xFF)},
                      RopCase{SRCPAINT, kGrey, RGB(0xFF, 0x80, 0xC0)}));

TEST(Bitmaps, NegativeWidthMirrors) {
    Surface s(4, 2);
    HDC mem = CreateCompatibleDC(s.hdc);
    HBITMAP bm = twoPixels();
    HGDIOBJ old = SelectObject(mem, bm);
    StretchBlt(s.hdc, 0, 0, 4, 1, mem, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(s.at(0, 0), kRed);
    EXPECT_EQ(s.at(3, 0), RGB(0, 255, 0));
    // Starting at x = 4 with width -4 covers columns 3 down to 0, so the red source pixel lands on
    // the right and the green one on the left.
    StretchBlt(s.hdc, 4, 1, -4, 1, mem, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(s.at(0, 1), RGB(0, 255, 0));
    EXPECT_EQ(s.at(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(s.at(3, 1), kRed);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

TEST(Bitmaps, MonochromeSourceTakesTheTextAndBackgroundColours) {
    const BYTE bits[] = {0x40, 0}; // black, white
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    Surface s(2, 1);
    // The colours are set on the destination context, which is the one that decides how 0 and 1
    // bits are painted.
    SetTextColor(s.hdc, RGB(1, 2, 3));
    SetBkColor(s.hdc, RGB(9, 8, 7));
    HDC mem = CreateCompatibleDC(s.hdc);
    HGDIOBJ old = SelectObject(mem, mono);
    BitBlt(s.hdc, 0, 0, 2, 1, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(s.at(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(s.at(1, 0), RGB(9, 8, 7));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mono);
}

TEST(Bitmaps, DamagedDibsAreRefused) {
    // A 40-byte header and the pixels: a row of 2 pixels takes 6 bytes, padded to 8, and two rows
    // take 16.
    std::vector<uint8_t> dib(40 + 16, 0);
    le::put32(&dib[0], 40);
    le::put32(&dib[4], 2);
    le::put32(&dib[8], 2);
    le::put16(&dib[12], 1);
    le::put16(&dib[14], 24);
    EXPECT_NE(CreateBitmapFromDib(dib.data(), DWORD(dib.size())), 0); // two rows of 8 bytes
    EXPECT_EQ(CreateBitmapFromDib(dib.data(), 55), 0);                // bits cut short
    le::put32(&dib[4], 100000);
    EXPECT_EQ(CreateBitmapFromDib(dib.data(), DWORD(dib.size())), 0); // absurd width
    // The good width is restored so that only the compression field can cause the next refusal.
    le::put32(&dib[4], 2);
    le::put32(&dib[16], 1); // compressed
    EXPECT_EQ(CreateBitmapFromDib(dib.data(), DWORD(dib.size())), 0);
    EXPECT_EQ(CreateBitmapFromDib(dib.data(), 10), 0);
}

} // namespace
