/*
 * Checks the recording object behind map export: counted handle pairs, the file it writes, the
 * picture handle it builds and the clipboard copy. Most tests record through a port, or a direct
 * getHndl/ungetHndl pair, and then compare raw bytes or records with what came out. The recording
 * must be finished before any export, because metafile() stays 0 until the outermost handle is
 * released. Files are written to the working directory, while the clipboard and the injected write
 * faults are process-wide state that the fixture resets around each of its tests.
 */
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GdiInternal.h"
#include "tests/platform/gui/MetafileRecords.h"

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Binary mode keeps the bytes exact. A file that can't be opened gives an empty vector, so callers
// check the size before they skip the 22-byte header.
std::vector<uint8_t> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One drawing pass: a port opened on the metafile, a rectangle drawn, the port closed.
void pass(MapMetafile& mf, int16_t size) {
    // Metafile mode is set before open(), and close() finishes the recording: after a pass uses()
    // is 0 and metafile() is nonzero.
    MapPort port(&mf);
    port.setMetafileMode(1);
    port.open();
    HDC h = port.getHndl();
    Rectangle(h, 0, 0, size, size);
    port.close();
}

class Metafile : public ::testing::Test {
protected:
    void SetUp() override {
        gdi::ensureApplication();
        clipboard::resetForTesting();
        dosFile::clearFaults();
    }
    // Runs even when an ASSERT leaves a test early, so an open clipboard or a pending write fault
    // can't reach the next test.
    void TearDown() override {
        clipboard::resetForTesting();
        dosFile::clearFaults();
    }
};

TEST_F(Metafile, PlaceableHeaderBytes) {
    int16_t words[11] = {int16_t(0xCDD7), int16_t(0x9AC6), 0, 0, 0, 100, 50, 96, 0, 0, 0};
    // The checksum is the XOR of the words: 0xCDD7 ^ 0x9AC6 = 0x5711, then ^ 100 = 0x5775, ^ 50 =
    // 0x5747, ^ 96 = 0x5727. The last word is the checksum's own slot and is 0 here, so including
    // it changes nothing.
    EXPECT_EQ(uint16_t(MapMetafile::checksum(words, 11)), 0x5727);
    MapMetafile mf;
    pass(mf, 10);
    VRectangle bounds(Corners, 0, 0, 100, 50);
    ASSERT_EQ(mf.writeFile("header.wmf", &bounds), 1);
    auto file = readAll("header.wmf");
    // Words are stored low byte first: the key, a zero handle, left, top, right and bottom, 96
    // units per inch, two reserved words and the checksum 0x5727 as 27 57.
    const std::vector<uint8_t> expected = {0xd7, 0xcd, 0xc6, 0x9a, 0x00, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x64, 0x00, 0x32, 0x00, 0x60, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x27, 0x57};
    ASSERT_GE(file.size(), 22u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 22), expected);
    auto recording = metafileBytes(mf.metafile());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 22, file.end()), recording);
}

TEST_F(Metafile, NothingWithoutAFinishedRecording) {
    MapMetafile mf;
    VRectangle bounds(Corners, 0, 0, 10, 10);
    EXPECT_EQ(mf.metafile(), 0);
    EXPECT_EQ(mf.writeFile("never.wmf", &bounds), 0);
    EXPECT_FALSE(dosFile::exists("never.wmf"));
    EXPECT_EQ(mf.pictureHandle(&bounds), 0);
    EXPECT_EQ(mf.copyToClipboard(1, &bounds, 1), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
}

TEST_F(Metafile, OuterPairsRecordNestedOnesDoNot) {
    MapMetafile mf;
    HDC outer = mf.getHndl();
    ASSERT_NE(outer, 0);
    // The use count goes to 2 here, so the first release below only brings it back to 1 and the 6
    // by 6 rectangle still lands in the same recording.
    EXPECT_EQ(mf.getHndl(), outer); // nested: the same recording
    Rectangle(outer, 0, 0, 5, 5);
    mf.ungetHndl();
    EXPECT_EQ(mf.metafile(), 0); // not finished yet
    Rectangle(outer, 0, 0, 6, 6);
    mf.ungetHndl();
    ASSERT_NE(mf.metafile(), 0);
    auto rects = recordsOf(metafileRecords(mf.metafile()), 0x041B);
    EXPECT_EQ(rects.size(), 2u);
    // A second pass replaces the first.
    pass(mf, 33);
    rects = recordsOf(metafileRecords(mf.metafile()), 0x041B);
    ASSERT_EQ(rects.size(), 1u);
    // Rectangle records hold their coordinates in reverse order, bottom first, so index 1 is the
    // right edge.
    EXPECT_EQ(rects[0].at(1), 33);
    // The recording starts by saving the state and ends by restoring it.
    auto recs = metafileRecords(mf.metafile());
    EXPECT_EQ(recs.front().function, 0x001E);
    EXPECT_EQ(recs.back().function, 0x0127);
    EXPECT_EQ(recs.back().at(0), -1);
}

TEST_F(Metafile, UnmatchedReleaseIsRefused) {
    MapMetafile mf;
    EXPECT_FALSE(mf.ungetHndl());
    // The count must not drop below zero, or the next outer getHndl could no longer be told from a
    // nested one.
    EXPECT_EQ(mf.uses(), 0);
    pass(mf, 10);
    EXPECT_FALSE(mf.ungetHndl());
    EXPECT_EQ(mf.uses(), 0);
    EXPECT_NE(mf.metafile(), 0); // the finished recording is untouched
}

struct ExtentCase {
    int16_t width, height;
    int16_t xExt, yExt;
};

// Doesn't share the Metafile fixture, so the test body has to call ensureApplication itself.
class PictureExtents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(PictureExtents, TwentyFiveUnitsAMapUnit) {
    gdi::ensureApplication();
    const ExtentCase& k = GetParam();
    MapMetafile mf;
    pass(mf, 10);
    VRectangle bounds(CornerDim, 5, 5, k.width, k.height);
    HGLOBAL pict = mf.pictureHandle(&bounds);
    ASSERT_NE(pict, 0);
    // Four 16-bit fields: mapping mode, x extent, y extent and metafile handle.
    ASSERT_EQ(GlobalSize(pict), 8u);
    auto p = static_cast<const uint8_t*>(GlobalLock(pict));
    EXPECT_EQ(le::get16(p), MM_ISOTROPIC);
    // Extents are 25 times the size, so 40 by 20 gives 1000 by 500. When the larger passes 32767,
    // both shrink by one ratio and truncate: 2000 by 1000 gives 50000 by 25000, then 32767 by
    // 16383.
    EXPECT_EQ(int16_t(le::get16(p + 2)), k.xExt);
    EXPECT_EQ(int16_t(le::get16(p + 4)), k.yExt);
    HMETAFILE copy = le::get16(p + 6);
    GlobalUnlock(pict);
    EXPECT_NE(copy, mf.metafile());
    EXPECT_EQ(metafileBytes(copy), metafileBytes(mf.metafile()));
    // The picture holds its own copy of the recording, so the copy and the block that names it are
    // freed separately, and mf keeps its original.
    GlobalFree(copy);
    GlobalFree(pict);
}

INSTANTIATE_TEST_SUITE_P(Bounds, PictureExtents,
                         ::testing::Values(ExtentCase{40, 20, 1000, 500},
                                           ExtentCase{1310, 100, 32750, 2500},
                                           // Too wide for 16 bits: both scale down alike.
                                           ExtentCase{2000, 1000, 32767, 16383},
                                           ExtentCase{100, 4000, 819, 32767}));

TEST_F(Metafile, ClipboardPictureBesideOrInsteadOfWhatIsThere) {
    UINT own = RegisterClipboardFormat("ArtFileMemoryBlock");
    MapMetafile mf;
    pass(mf, 10);
    VRectangle bounds(Corners, 0, 0, 40, 20);
    ASSERT_TRUE(OpenClipboard(1));
    EmptyClipboard();
    SetClipboardData(own, GlobalAlloc(GHND, 4));
    CloseClipboard();
    // A last argument of 0 adds the picture beside the formats already there; 1 empties the
    // clipboard first, which is why the private format is gone after the second call.
    EXPECT_EQ(mf.copyToClipboard(1, &bounds, 0), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(own));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_EQ(mf.copyToClipboard(1, &bounds, 1), 1);
    EXPECT_FALSE(IsClipboardFormatAvailable(own));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    // Held by another window: nothing is placed.
    ASSERT_TRUE(OpenClipboard(9));
    EXPECT_EQ(mf.copyToClipboard(1, &bounds, 1), 0);
    CloseClipboard();
    // The picture on the clipboard plays like the recording.
    ASSERT_TRUE(OpenClipboard(1));
    // The handle still belongs to the clipboard, so it is unlocked but not freed.
    auto p = static_cast<const uint8_t*>(GlobalLock(GetClipboardData(CF_METAFILEPICT)));
    ASSERT_NE(p, nullptr);
    HMETAFILE onClipboard = le::get16(p + 6);
    GlobalUnlock(GetClipboardData(CF_METAFILEPICT));
    EXPECT_EQ(metafileBytes(onClipboard), metafileBytes(mf.metafile()));
    CloseClipboard();
}

TEST_F(Metafile, LargeRecordingIsWrittenWhole) {
    MapMetafile mf;
    HDC h = mf.getHndl();
    POINT pts[200];
    for (int i = 0; i < 200; ++i)
        pts[i] = {int16_t(i), int16_t(i % 7)};
    // The points alone take 100 * 200 * 4 = 80000 bytes, more than a 16-bit length can count, so a
    // write limited to one such length would come up short.
    for (int k = 0; k < 100; ++k)
        Polyline(h, pts, 200); // 100 records of 806 bytes
    mf.ungetHndl();
    auto recording = metafileBytes(mf.metafile());
    ASSERT_GT(recording.size(), 64000u);
    VRectangle bounds(Corners, 0, 0, 200, 7);
    ASSERT_EQ(mf.writeFile("large.wmf", &bounds), 1);
    auto file = readAll("large.wmf");
    ASSERT_EQ(file.size(), recording.size() + 22);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 22, file.end()), recording);
}

TEST_F(Metafile, FailedExportLeavesNoFile) {
    MapMetafile mf;
    pass(mf, 10);
    VRectangle bounds(Corners, 0, 0, 10, 10);
    // The 22 header bytes and 8 bytes of the recording get through before the failure, so a
    // partial file has to be removed.
    dosFile::failWritesAfter(30); // past the header, within the recording
    EXPECT_EQ(mf.writeFile("broken.wmf", &bounds), 0);
    EXPECT_FALSE(dosFile::exists("broken.wmf"));
    // Cleared so that the next export can fail only because of the missing folder.
    dosFile::clearFaults();
    EXPECT_EQ(mf.writeFile("no-such-folder/x.wmf", &bounds), 0);
}

// The exported file opens in a standard metafile reader: libwmf's converter draws it.
TEST_F(Metafile, StandardReaderDrawsTheExport) {
    MapMetafile mf;
    VBitMap reference(1, 1);
    {
        // The inner scope ends the port, which finishes the recording; writeFile would return 0
        // otherwise.
        MapPort port(&mf, &reference);
        port.setMetafileMode(1);
        port.open();
        port.setMapMode(MM_ISOTROPIC);
        port.setWindowOrg(0, 0);
        port.setWindowExt(200, 100);
        port.useXform(1);
        VPen blue(0xFFFF0000u, 2);
        VBrush blueBrush(0xFFFF0000u);
        port.usePen(&blue);
        port.useBrush(&blueBrush);
        VRectangle loop(CenterDim, 100, 50, 160, 80);
        for (int16_t q = 0; q < 4; ++q)
            port.drawLoopArc(&loop, q);
        VPointArray tri;
        tri.add(90, 5);
        // The tip touches the top of the loop: centre 50 less half the height of 80 is 10.
        tri.add(100, 10);
        tri.add(90, 15);
        port.drawPolygon(&tri);
        VFont font("Arial", 12);
        port.useFont(&font);
        port.enableBkColor(false);
        port.wrtText("Order", 80, 44);
        // The font, brush and pen are declared after the port and so destroyed before it;
        // deselecting them keeps the port from holding dead objects.
        port.useFont(nullptr);
        port.usePen(nullptr);
        port.useBrush(nullptr);
    }
    VRectangle bounds(Corners, 0, 0, 200, 100);
    ASSERT_EQ(mf.writeFile("map.wmf", &bounds), 1);
    int rc = std::system("wmf2gd -t png -o map.png map.wmf > reader.log 2>&1");
    ASSERT_EQ(rc, 0) << "wmf2gd (Debian package libwmf-bin) could not convert the export";
    QImage png("map.png");
    ASSERT_FALSE(png.isNull());
    EXPECT_GT(png.width(), 50);
    int bluish = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            QRgb p = png.pixel(x, y);
            // Loose thresholds accept blended edge pixels but not black text, white ground or
            // swapped red and blue.
            bluish += qBlue(p) > 160 && qRed(p) < 100 && qGreen(p) < 100;
        }
    EXPECT_GT(bluish, 100);
}

} // namespace
