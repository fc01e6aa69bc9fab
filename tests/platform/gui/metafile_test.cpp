/*
 * Draws one scene straight into an image and again through a recorded metafile, and expects the
 * same pixels. Other tests read the recorded bytes: the header, the object table, the text record
 * and the copy on disk. Recording starts with CreateMetaFile and ends with CloseMetaFile, which
 * turns the context into a handle that must be deleted. Damaged copies of a good recording are
 * then played to see which are refused and which lose only one record.
 */
#include "platform/base/Files.h"
#include "platform/win/GdiInternal.h"
#include "tests/platform/gui/MetafileRecords.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A small drawing target. The context draws into the image, so the destructor deletes the context
// while the image member still exists.
struct Surface {
    Surface(int w, int h) : image(w, h, QImage::Format_RGB32) {
        gdi::ensureApplication();
        // Opaque white stands for "not drawn on" in the pixel checks below.
        image.fill(0xFFFFFFFFu);
        hdc = gdi::createImageDC(&image);
    }
    ~Surface() { DeleteDC(hdc); }
    QImage image;
    HDC hdc{0};
};

// A drawing of every primitive the maps use, in logical units of a 200 by 100 map.
void drawScene(HDC h) {
    // The window origin and extent are part of the scene, so a recording carries them too; the
    // viewport is left to the target.
    SetWindowOrg(h, 0, 0);
    SetWindowExt(h, 200, 100);
    // Pens of width 0 stay one pixel wide at any zoom, while the wide pen's 2 units grow with it.
    HPEN blue = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HPEN dashed = CreatePen(PS_DASH, 0, RGB(255, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 128, 0));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldPen = SelectObject(h, blue);
    HGDIOBJ oldBrush = SelectObject(h, yellow);
    Rectangle(h, 5, 5, 60, 40);
    Arc(h, 70, 5, 150, 45, 108, 5, 70, 22);
    SelectObject(h, dashed);
    MoveTo(h, 0, 95);
    LineTo(h, 199, 60);
    POINT tri[] = {{160, 10}, {190, 30}, {160, 40}};
    Polygon(h, tri, 3);
    SelectObject(h, wide);
    POINT zig[] = {{10, 60}, {40, 90}, {70, 60}, {100, 90}};
    Polyline(h, zig, 4);
    Pie(h, 110, 50, 190, 95, 150, 50, 110, 72);
    SetBkMode(h, TRANSPARENT);
    SetTextColor(h, RGB(128, 0, 128));
    HFONT font = CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(h, font);
    TextOut(h, 20, 45, "Tessaly", 7);
    POINT diamond[] = {{120, 60}, {130, 70}, {120, 80}, {110, 70}};
    HRGN region = CreatePolygonRgn(diamond, 4, ALTERNATE);
    FillRgn(h, region, yellow);
    RECT box{80, 80, 95, 95};
    FillRect(h, &box, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // The old objects go back in first, because a pen, brush or font must not be deleted while it
    // is selected.
    SelectObject(h, oldFont);
    SelectObject(h, oldPen);
    SelectObject(h, oldBrush);
    DeleteObject(region);
    DeleteObject(font);
    DeleteObject(blue);
    DeleteObject(dashed);
    DeleteObject(wide);
    DeleteObject(yellow);
}

// Maps the 200 by 100 map onto the target. The mode comes first because extents have no effect in
// the default mode, and the window extent precedes the viewport extent because isotropic mapping
// adjusts the viewport to it.
void prepareTarget(HDC h, int16_t vx, int16_t vy) {
    SetMapMode(h, MM_ISOTROPIC);
    SetWindowExt(h, 200, 100);
    SetViewportExt(h, vx, vy);
}

struct Zoom {
    int16_t vx, vy;
};

class PlaybackEqualsDirect : public ::testing::TestWithParam<Zoom> {};

TEST_P(PlaybackEqualsDirect, SamePixels) {
    Zoom z = GetParam();
    Surface direct(z.vx, z.vy), played(z.vx, z.vy);
    prepareTarget(direct.hdc, z.vx, z.vy);
    drawScene(direct.hdc);

    HDC rec = CreateMetaFile(nullptr);
    ASSERT_NE(rec, 0);
    drawScene(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, 0);
    // The target gets its own zoom before playback, as the recording sets no map mode or viewport.
    prepareTarget(played.hdc, z.vx, z.vy);
    EXPECT_TRUE(PlayMetaFile(played.hdc, mf));
    EXPECT_EQ(direct.image, played.image);
    int drawn = 0;
    for (int y = 0; y < z.vy; ++y)
        for (int x = 0; x < z.vx; ++x)
            drawn += direct.image.pixel(x, y) != 0xFFFFFFFFu;
    // Two blank images would be equal too, so more than a twentieth of the pixels must be drawn:
    // over 1000 of the 20000 at 200 by 100.
    EXPECT_GT(drawn, z.vx * z.vy / 20);
    DeleteMetaFile(mf);
}

// The zooms keep the map's 2 to 1 shape, so isotropic mapping fills the image exactly.
INSTANTIATE_TEST_SUITE_P(Zooms, PlaybackEqualsDirect,
                         ::testing::Values(Zoom{200, 100}, Zoom{400, 200}, Zoom{100, 50}));

TEST(MetafileRecorder, WritesTheStandardHeaderAndObjectTable) {
    HDC rec = CreateMetaFile(nullptr);
    HPEN a = CreatePen(PS_SOLID, 0, 0xFFFF0000u); // a colour with a flag byte on top
    HPEN b = CreatePen(PS_DOT, 0, 0);
    HGDIOBJ old = SelectObject(rec, a);
    SelectObject(rec, b);
    SelectObject(rec, old);
    DeleteObject(a);
    DeleteObject(b);
    HPEN c = CreatePen(PS_SOLID, 0, 0);
    SelectObject(rec, c);
    HMETAFILE mf = CloseMetaFile(rec);
    DeleteObject(c);
    auto bytes = metafileBytes(mf);
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(le::get16(&bytes[0]), 1);      // memory metafile
    EXPECT_EQ(le::get16(&bytes[2]), 9);      // header words
    EXPECT_EQ(le::get16(&bytes[4]), 0x0300); // version
    // The header counts the size in words of two bytes.
    EXPECT_EQ(le::get32(&bytes[6]) * 2, bytes.size());
    // The peak is a, b and the original pen, which is recorded as an object when it is selected
    // again. Both a and b are deleted before c arrives, so c raises nothing.
    EXPECT_EQ(le::get16(&bytes[10]), 3); // three objects at the peak
    auto recs = metafileRecords(bytes);
    auto creates = recordsOf(recs, 0x02FA);
    // One create each for a, b, the original pen and c.
    ASSERT_EQ(creates.size(), 4u);
    EXPECT_EQ(creates[0].words[3], 0x0000); // red 0, green 0: the flag byte is gone
    EXPECT_EQ(creates[0].words[4], 0x00FF);
    auto deletes = recordsOf(recs, 0x01F0);
    ASSERT_EQ(deletes.size(), 2u);
    // The new pen takes the lowest free slot.
    auto selects = recordsOf(recs, 0x012D);
    // The slot of a was freed first and is the lowest, so the last selection, of c, must name it.
    EXPECT_EQ(selects.back().words[0], deletes[0].words[0]);
    // Ends with the end record.
    EXPECT_EQ(le::get32(&bytes[bytes.size() - 6]), 3u);
    EXPECT_EQ(le::get16(&bytes[bytes.size() - 2]), 0);
    DeleteMetaFile(mf);
}

TEST(MetafileRecorder, TextAndMeasuresOnARecording) {
    HDC rec = CreateMetaFile(nullptr);
    // A recording has no device to measure on, so the extent is 0 and the metrics call fails.
    EXPECT_EQ(GetTextExtent(rec, "abc", 3), 0u);
    TEXTMETRIC tm;
    EXPECT_FALSE(GetTextMetrics(rec, &tm));
    EXPECT_EQ(GetDeviceCaps(rec, TECHNOLOGY), DT_METAFILE);
    TextOut(rec, 3, 4, "abc", 3);
    HMETAFILE mf = CloseMetaFile(rec);
    auto text = recordsOf(metafileRecords(mf), 0x0521);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].words[0], 3);
    // The count is followed by the characters, two to a word with the first in the low byte. Three
    // characters fill two words, the last padded with zero, which puts the position at words 3 and
    // 4.
    EXPECT_EQ(text[0].words[1], 'a' | ('b' << 8));
    EXPECT_EQ(text[0].words[2], 'c');
    EXPECT_EQ(text[0].at(3), 4); // y, then x
    EXPECT_EQ(text[0].at(4), 3);
    DeleteMetaFile(mf);
}

// Damaged recordings never read past their bytes: a recording whose frame is damaged does not
// play, and a record whose own fields do not fit is passed over while the others draw.
TEST(MetafilePlayer, RefusesDamagedRecordings) {
    HDC rec = CreateMetaFile(nullptr);
    Rectangle(rec, 0, 0, 10, 10);
    POINT pts[] = {{0, 0}, {5, 5}, {0, 5}};
    Polygon(rec, pts, 3);
    HMETAFILE mf = CloseMetaFile(rec);
    auto good = metafileBytes(mf);
    DeleteMetaFile(mf);
    // Each damage works on a copy of the good bytes. The header takes 18 bytes, so offset 18 holds
    // the size of the first record. Cutting 9 bytes removes the 6-byte end record and 3 bytes of
    // the polygon.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        BOOL played;
        bool polygon; // the polygon's edge through (3, 3) is drawn
    } cases[] = {
        {"whole", [](auto&) {}, TRUE, true},
        {"header cut short", [](auto& b) { b.resize(10); }, FALSE, false},
        {"last record cut", [](auto& b) { b.resize(b.size() - 9); }, FALSE, false},
        {"record longer than the file", [](auto& b) { le::put32(&b[18], 0x7FFFFFFF); }, FALSE,
         false},
        {"record shorter than its header", [](auto& b) { le::put32(&b[18], 1); }, FALSE, false},
        {"not a header", [](auto& b) { le::put16(&b[2], 7); }, FALSE, false},
        {"polygon claiming many points",
         [](auto& b) {
             // Steps over the rectangle to the polygon: 7 words make 14 bytes, so it starts at 32.
             // Its size and function take 6 bytes and the point count sits at 38.
             size_t at = 18 + le::get32(&b[18]) * 2;
             le::put16(&b[at + 6], 30000);
         },
         TRUE, false},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        Surface s(20, 20);
        EXPECT_EQ(PlayMetaFile(s.hdc, h), c.played) << c.what;
        // The pixel lies on the polygon's edge from (0, 0) to (5, 5) and inside the rectangle,
        // whose fill is white, so only the polygon can colour it.
        EXPECT_EQ(s.image.pixel(3, 3) != 0xFFFFFFFFu, c.polygon) << c.what;
        GlobalFree(h);
    }
}

TEST(MetafileRecorder, DiskMetafileGoesToItsFile) {
    HDC rec = CreateMetaFile("disk.wmf");
    Rectangle(rec, 0, 0, 10, 10);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, 0);
    auto bytes = metafileBytes(mf);
    EXPECT_EQ(le::get16(&bytes[0]), 2);
    HFILE f = _lopen("disk.wmf", 0);
    ASSERT_NE(f, HFILE_ERROR);
    // Ten bytes larger than expected, so a file that is too long shows up in the count read.
    std::vector<uint8_t> file(bytes.size() + 10);
    EXPECT_EQ(_lread(f, file.data(), uint32_t(file.size())), int32_t(bytes.size()));
    _lclose(f);
    file.resize(bytes.size());
    EXPECT_EQ(file, bytes);
    DeleteMetaFile(mf);
}

} // namespace
