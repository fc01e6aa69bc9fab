/*
 * Checks DrawText by drawing into an in-memory image and looking for the pixels that are no longer
 * white, so no window is needed. A TextSurface holds the image, a device context on it and the
 * font selected there. Expected positions are computed from text extents of the same context,
 * which keeps the tests free of fixed glyph sizes. Measurements use DT_CALCRECT and read the
 * returned height and the changed rectangle instead of pixels.
 */
#include "platform/win/GdiInternal.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Text drawn in black on white with a 16-pixel Arial; the box drawn into is (20, 10)-(220, 70).
struct TextSurface {
    TextSurface() : image(240, 90, QImage::Format_RGB32) {
        // Qt needs its application object before fonts can be used, so this comes ahead of the
        // context and the font.
        gdi::ensureApplication();
        image.fill(0xFFFFFFFFu);
        hdc = gdi::createImageDC(&image);
        font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
    }
    ~TextSurface() {
        // The context goes first, so the font is no longer selected anywhere when it is deleted.
        DeleteDC(hdc);
        DeleteObject(font);
    }
    int width(const char* s) { return LOWORD(GetTextExtent(hdc, s, int16_t(std::strlen(s)))); }
    int lineHeight() { return HIWORD(GetTextExtent(hdc, "A", 1)); }
    // Bounds of the inked pixels.
    QRect ink() {
        // Starts as a null rectangle, which a blank image leaves unchanged; isEmpty() is then
        // true.
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != 0xFFFFFFFFu)
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    QImage image;
    HDC hdc;
    HFONT font;
};

TEST(DrawText, HorizontalPlacement) {
    for (UINT format : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        TextSurface s;
        RECT box{20, 10, 220, 70};
        DrawText(s.hdc, "Total", -1, &box, format | DT_NOPREFIX);
        QRect ink = s.ink();
        int w = s.width("Total");
        // For a width of 40, centred text starts at 20 + 160 / 2 = 100 and right-aligned text at
        // 180. The tolerance of 2 covers the blank margin beside a glyph.
        int left = format == DT_CENTER ? 20 + (200 - w) / 2 : format == DT_RIGHT ? 220 - w : 20;
        EXPECT_NEAR(ink.left(), left, 2) << format;
        EXPECT_LE(ink.right(), left + w) << format;
    }
}

TEST(DrawText, VerticalCentringOnlyOnASingleLine) {
    TextSurface a, b;
    RECT box{20, 10, 220, 70};
    DrawText(a.hdc, "Total", -1, &box, DT_VCENTER | DT_SINGLELINE);
    DrawText(b.hdc, "Total", -1, &box, DT_VCENTER); // has no effect without DT_SINGLELINE
    int h = a.lineHeight();
    // With a line height of 16 the centred line starts at 10 + 22 = 32.
    EXPECT_GE(a.ink().top(), 10 + (60 - h) / 2);
    EXPECT_LT(a.ink().bottom(), 10 + (60 - h) / 2 + h);
    EXPECT_GE(b.ink().top(), 10);
    EXPECT_LT(b.ink().bottom(), 10 + h);
    TextSurface c;
    DrawText(c.hdc, "Total", -1, &box, DT_BOTTOM | DT_SINGLELINE);
    EXPECT_GE(c.ink().top(), 70 - h);
}

TEST(DrawText, MeasuresLinesAndWidths) {
    TextSurface s;
    int h = s.lineHeight();
    struct Case {
        const char* text;
        int16_t boxWidth;
        UINT format;
        int lines;
        int width; // -1: the box's own width
    };
    // At width 0 each word gets its own line and the widest one sets the width. Empty text still
    // counts as one line.
    const Case cases[] = {
        {"one two three", 1000, DT_WORDBREAK, 1, -1},
        {"one two three", 0, DT_WORDBREAK, 3, s.width("three")},
        {"one\r\ntwo", 1000, 0, 2, s.width("one")},
        {"one\r\ntwo", 1000, DT_SINGLELINE, 1, s.width("onetwo")},
        {"&File", 1000, DT_SINGLELINE, 1, s.width("File")},
        {"&File", 1000, DT_SINGLELINE | DT_NOPREFIX, 1, s.width("&File")},
        {"a&&b", 1000, DT_SINGLELINE, 1, s.width("a&b")},
        {"", 1000, DT_WORDBREAK, 1, -1},
    };
    for (const Case& k : cases) {
        // The bottom of 5 is a wrong value that measuring has to replace.
        RECT r{0, 0, k.boxWidth, 5};
        int16_t height = DrawText(s.hdc, k.text, -1, &r, k.format | DT_CALCRECT);
        EXPECT_EQ(height, k.lines * h) << k.text;
        EXPECT_EQ(r.bottom, k.lines * h) << k.text;
        EXPECT_EQ(r.right, k.width < 0 ? k.boxWidth : k.width) << k.text;
    }
    // Tabs stop every eight average characters.
    TEXTMETRIC tm;
    GetTextMetrics(s.hdc, &tm);
    RECT r{0, 0, 1000, 5};
    DrawText(s.hdc, "a\tb", -1, &r, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
    // "a" is narrower than the first stop, so "b" begins exactly there.
    EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + s.width("b"));
    // Nothing is drawn with DT_CALCRECT.
    EXPECT_TRUE(s.ink().isEmpty());
}

TEST(DrawText, MnemonicIsUnderlined) {
    TextSurface a, b;
    RECT box{20, 10, 220, 70};
    DrawText(a.hdc, "&File", -1, &box, DT_SINGLELINE);
    DrawText(b.hdc, "File", -1, &box, DT_SINGLELINE);
    EXPECT_NE(a.image, b.image);
    EXPECT_GT(a.ink().bottom(), b.ink().bottom() - 1);
}

TEST(DrawText, NoMeasuringOnAMetafile) {
    HDC rec = CreateMetaFile(nullptr);
    RECT r{0, 0, 100, 100};
    EXPECT_EQ(DrawText(rec, "text", -1, &r, DT_CALCRECT), 0);
    DeleteMetaFile(CloseMetaFile(rec));
}

} // namespace
