/*
 * Checks a map-drawing port in two ways: by the records its calls leave in a metafile, and by the
 * pixels they leave in a bitmap. Record tests go through recorded(), which runs a lambda on a port
 * over a fresh metafile and returns what was written, and recordsOf then picks out one kind of
 * record. Pixel tests open a port on a VBitMap and read the image behind it through pixels().
 * mapTransform and drawMap give the pixel tests a common zoomed scene, drawn directly, played back
 * from a metafile, or used as the background for an outline. A port is opened before its transform
 * is applied, and pens, brushes and fonts are taken off it before they go out of scope.
 */
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/win/GdiInternal.h"
#include "tests/platform/gui/MetafileRecords.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Function numbers that recordsOf matches to pick arcs, pies and polygons out of a recording.
constexpr uint16_t kArc = 0x0817, kPie = 0x081A, kPolygon = 0x0324;

// Returns the live image by reference, so a reference taken once shows later drawing as well. A
// test that needs a snapshot must call copy().
QImage& pixels(VBitMap& bm) {
    return gdi::bitmap(bm.bitmapHandle())->image;
}

// Fills with opaque white, the value the pixel checks read as "nothing drawn here".
void clear(VBitMap& bm) {
    pixels(bm).fill(0xFFFFFFFFu);
}

// The records a drawing on a metafile port leaves.
std::vector<MetaRecord> recorded(const std::function<void(MapPort&)>& draw) {
    // Tests that draw without this helper make the same call themselves, before creating a bitmap.
    gdi::ensureApplication();
    // Declared before the port so that it outlives it. The records are returned by value and stay
    // usable after both are gone.
    MapMetafile mf;
    MapPort port(&mf);
    // Metafile mode is set before the port is opened, and the port is closed before the records
    // are read.
    port.setMetafileMode(1);
    port.open();
    draw(port);
    port.close();
    return metafileRecords(mf.metafile());
}

// Start and end points of an arc or pie. GDI draws from start to end counterclockwise, so swapping
// the two would give the other three quarters of the ellipse.
struct Points {
    int16_t xs, ys, xe, ye;
};

// ARC and PIE parameters: end y, end x, start y, start x, bottom, right, top, left.
Points radials(const MetaRecord& r) {
    return {r.at(3), r.at(2), r.at(1), r.at(0)};
}

struct LoopArcCase {
    int16_t quadrant;
    Points expected;
};

class LoopArc : public ::testing::TestWithParam<LoopArcCase> {};

TEST_P(LoopArc, StartsTwoAndEndsThreeShortOfTheAxes) {
    const LoopArcCase& k = GetParam();
    // Centre (100, 60), 80 by 40: corners 60, 40, 140, 80.
    VRectangle ellipse(CenterDim, 100, 60, 80, 40);
    auto arcs = recordsOf(recorded([&](MapPort& p) { p.drawLoopArc(&ellipse, k.quadrant); }), kArc);
    // Stops the test here if the count is wrong, as arcs[0] is read next.
    ASSERT_EQ(arcs.size(), 1u);
    Points got = radials(arcs[0]);
    EXPECT_EQ(got.xs, k.expected.xs);
    EXPECT_EQ(got.ys, k.expected.ys);
    EXPECT_EQ(got.xe, k.expected.xe);
    EXPECT_EQ(got.ye, k.expected.ye);
    EXPECT_EQ(arcs[0].at(7), 60); // left
    EXPECT_EQ(arcs[0].at(6), 40); // top
    EXPECT_EQ(arcs[0].at(5), 140);
    EXPECT_EQ(arcs[0].at(4), 80);
}

// Quadrants run clockwise from the upper left. For 0 the axis points are (100, 40) at the top and
// (60, 60) at the left: the start moves 2 along x to 98 and the end stops 3 short in y at 57. The
// other rows apply the same 2 and 3 to their own axis points, so neighbouring arcs leave small
// gaps.
INSTANTIATE_TEST_SUITE_P(Quadrants, LoopArc,
                         ::testing::Values(LoopArcCase{0, {98, 40, 60, 57}},
                                           LoopArcCase{1, {140, 58, 103, 40}},
                                           LoopArcCase{2, {102, 80, 140, 63}},
                                           LoopArcCase{3, {60, 62, 97, 80}}));

struct QuadrantCase {
    int16_t quadrant;
    Points arc;          // axis to axis
    int16_t arrow[3][2]; // the arrowhead's points
    Points pie;          // hatched: the shrunk ellipse's radials
};

class Quadrant : public ::testing::TestWithParam<QuadrantCase> {};

// With 0 as the last argument drawQuadrant leaves an outline arc plus a filled arrowhead. The arc
// runs exactly from axis to axis, without the gaps of drawLoopArc.
TEST_P(Quadrant, ArrowedArc) {
    const QuadrantCase& k = GetParam();
    VRectangle ellipse(CenterDim, 100, 60, 80, 40);
    VPen pen(0xFF);
    auto recs = recorded([&](MapPort& p) {
        p.usePen(&pen);
        p.drawQuadrant(&ellipse, k.quadrant, 1, 0);
        p.usePen(nullptr);
    });
    auto arcs = recordsOf(recs, kArc);
    ASSERT_EQ(arcs.size(), 1u);
    Points got = radials(arcs[0]);
    EXPECT_EQ(got.xs, k.arc.xs);
    EXPECT_EQ(got.ys, k.arc.ys);
    EXPECT_EQ(got.xe, k.arc.xe);
    EXPECT_EQ(got.ye, k.arc.ye);
    auto polys = recordsOf(recs, kPolygon);
    ASSERT_EQ(polys.size(), 1u);
    // A polygon record holds its point count first, then x, y pairs, so point i sits at 1 + 2i and
    // 2 + 2i.
    ASSERT_EQ(polys[0].at(0), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(polys[0].at(1 + 2 * i), k.arrow[i][0]) << i;
        EXPECT_EQ(polys[0].at(2 + 2 * i), k.arrow[i][1]) << i;
    }
}

// With 1 as the last argument the result is a single pie on an ellipse drawn in by 5 on each side:
// 60, 40, 140, 80 becomes 65, 45, 135, 75. The shrinking must not show in the caller's rectangle.
TEST_P(Quadrant, HatchedPieOfTheShrunkEllipse) {
    const QuadrantCase& k = GetParam();
    VRectangle ellipse(CenterDim, 100, 60, 80, 40);
    auto recs = recorded([&](MapPort& p) { p.drawQuadrant(&ellipse, k.quadrant, 1, 1); });
    auto pies = recordsOf(recs, kPie);
    ASSERT_EQ(pies.size(), 1u);
    Points got = radials(pies[0]);
    EXPECT_EQ(got.xs, k.pie.xs);
    EXPECT_EQ(got.ys, k.pie.ys);
    EXPECT_EQ(got.xe, k.pie.xe);
    EXPECT_EQ(got.ye, k.pie.ye);
    EXPECT_EQ(pies[0].at(7), 65);
    EXPECT_EQ(pies[0].at(6), 45);
    EXPECT_EQ(pies[0].at(5), 135);
    EXPECT_EQ(pies[0].at(4), 75);
    EXPECT_TRUE(recordsOf(recs, kPolygon).empty()); // no arrow
    EXPECT_TRUE(recordsOf(recs, kArc).empty());
    // A pattern brush of the checkerboard.
    EXPECT_EQ(recordsOf(recs, 0x0142).size(), 1u);
    // The caller's rectangle is as it was.
    EXPECT_EQ(ellipse.left(), 60);
    EXPECT_EQ(ellipse.top(), 40);
    EXPECT_EQ(ellipse.right(), 140);
    EXPECT_EQ(ellipse.bottom(), 80);
}

// The arrow's tip lies on the arc's start point, but its place in the list varies: second for
// quadrants 0 and 2, first for 1 and 3. The pie radials are the axis points of the shrunk ellipse,
// except that quadrant 0 starts at x = 99 instead of 100.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, Quadrant,
    ::testing::Values(
        QuadrantCase{0, {100, 40, 60, 60}, {{94, 37}, {100, 40}, {94, 44}}, {99, 45, 65, 60}},
        QuadrantCase{1, {140, 60, 100, 40}, {{140, 60}, {142, 53}, {135, 55}}, {135, 60, 100, 45}},
        QuadrantCase{2, {100, 80, 140, 60}, {{106, 83}, {100, 80}, {106, 76}}, {100, 75, 135, 60}},
        QuadrantCase{3, {60, 60, 100, 80}, {{60, 60}, {58, 67}, {65, 65}}, {65, 60, 100, 75}}));

// The arrowhead depends on the pen in use: a PS_NULL pen suppresses the polygon while the arc is
// still recorded.
TEST(MapPortQuadrant, NoArrowForAnInvisiblePen) {
    VRectangle ellipse(CenterDim, 100, 60, 80, 40);
    VPen none(0, 0, PS_NULL);
    auto recs = recorded([&](MapPort& p) {
        p.usePen(&none);
        p.drawQuadrant(&ellipse, 1, 1, 0);
        p.usePen(nullptr);
    });
    EXPECT_EQ(recordsOf(recs, kArc).size(), 1u);
    EXPECT_TRUE(recordsOf(recs, kPolygon).empty());
}

TEST(MapPortPrimitives, NothingWithoutADeviceContext) {
    // No bitmap or metafile is given and open() is not called, so each drawing call has to report
    // 0. The three points form a proper triangle, which leaves the missing context as the reason
    // for drawPolygon's 0.
    MapPort port;
    VRectangle r(Corners, 0, 0, 10, 10);
    VPointArray pts;
    pts.add(0, 0);
    pts.add(5, 5);
    pts.add(0, 5);
    EXPECT_EQ(port.drawLoopArc(&r, 0), 0);
    EXPECT_EQ(port.drawQuadrant(&r, 0, 1, 1), 0);
    EXPECT_EQ(port.drawPolygon(&pts), 0);
    EXPECT_EQ(port.drawFocusRect(&r), 0);
    EXPECT_EQ(port.useXform(1), 0);
    // Shrinking by 5, as the hatched form does, would have shown here as 5.
    EXPECT_EQ(r.left(), 0); // a hatched call without a context changes nothing
}

struct RopCase {
    int16_t rule;
    DWORD rop;
};

class RasterOp : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOp, PairsEachRuleWithItsBlockOperation) {
    EXPECT_EQ(MapPort::rasterOp(GetParam().rule), GetParam().rop);
}

// Rules 1 and 16 share the result of rule 13, so they are not given block operations of their own.
INSTANTIATE_TEST_SUITE_P(Rules, RasterOp,
                         ::testing::Values(RopCase{4, 0x00330008}, RopCase{7, 0x00660046},
                                           RopCase{9, 0x008800C6}, RopCase{10, 0x00990066},
                                           RopCase{12, 0x00BB0226}, RopCase{15, 0x00EE0086},
                                           RopCase{13, 0x00CC0020}, RopCase{1, 0x00CC0020},
                                           RopCase{16, 0x00CC0020}, RopCase{3, 0x00220326}));

// Mapping mode and viewport stay out of the recording, which leaves whoever plays it free to
// choose the scale. The window setters do record at once in this mode, unlike on a bitmap port.
TEST(MapPortTransform, MetafileModeRecordsOnlyTheWindow) {
    auto recs = recorded([](MapPort& p) {
        p.setMapMode(MM_ISOTROPIC);
        p.setWindowOrg(10, 20);
        p.setWindowExt(300, 150);
        p.setViewportOrg(5, 5);
        p.setViewportExt(600, 300);
        p.useXform(1);
        p.useXform(0);
    });
    for (auto& r : recs) {
        EXPECT_NE(r.function, 0x0103) << "SetMapMode recorded";
        EXPECT_NE(r.function, 0x020D) << "SetViewportOrg recorded";
        EXPECT_NE(r.function, 0x020E) << "SetViewportExt recorded";
    }
    auto orgs = recordsOf(recs, 0x020B), exts = recordsOf(recs, 0x020C);
    ASSERT_EQ(orgs.size(), 3u); // the setter, then on and off
    ASSERT_EQ(exts.size(), 3u);
    // Window records store y before x, so at(1) is the width and at(0) the height. Index 1 is
    // useXform(1) repeating the stored values; index 2 is useXform(0) going back to origin 0 and
    // extent 1.
    EXPECT_EQ(exts[1].at(1), 300);
    EXPECT_EQ(exts[1].at(0), 150);
    EXPECT_EQ(orgs[1].at(1), 10);
    EXPECT_EQ(exts[2].at(1), 1);
    EXPECT_EQ(orgs[2].at(1), 0);
}

// On a bitmap port the setters work even before open(), and the getters return the stored values.
// The device context changes only when useXform(1) applies them, and useXform(0) returns it to
// MM_TEXT.
TEST(MapPortTransform, SettersStoreUntilTheTransformIsApplied) {
    gdi::ensureApplication();
    VBitMap bm(50, 50);
    MapPort port(&bm);
    port.setMapMode(MM_ISOTROPIC);
    port.setWindowOrg(10, 10);
    port.setWindowExt(1, 1);
    port.setViewportExt(2, 2);
    int16_t cx, cy;
    port.getViewportExt(&cx, &cy);
    EXPECT_EQ(cx, 2);
    port.getWindowExt(&cx, &cy);
    EXPECT_EQ(cy, 1);
    port.getWindowOrg(&cx, &cy);
    EXPECT_EQ(cx, 10);
    ASSERT_TRUE(port.open());
    HDC h = port.getHndl();
    EXPECT_EQ(GetMapMode(h), MM_TEXT); // only stored so far
    EXPECT_EQ(port.useXform(1), 1);
    EXPECT_EQ(GetMapMode(h), MM_ISOTROPIC);
    EXPECT_EQ(GetViewportExt(h), MAKELONG(2, 2));
    EXPECT_EQ(GetWindowOrg(h), MAKELONG(10, 10));
    VRectangle r(Corners, 10, 10, 20, 20);
    port.xForm(&r);
    // Logical to device is (v - 10) * 2, so 10 becomes 0 and 20 becomes 20.
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.right(), 20);
    int16_t x = 20, y = 20;
    port.scaleDeviceToLogical(&x, &y);
    // The way back includes the origin too: 20 / 2 + 10 = 20.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(port.useXform(0), 1);
    EXPECT_EQ(GetMapMode(h), MM_TEXT);
    EXPECT_EQ(GetWindowOrg(h), 0u);
    EXPECT_EQ(GetViewportExt(h), MAKELONG(1, 1));
}

TEST(MapPortTransform, FontIsSelectedAgainForTheMapping) {
    gdi::ensureApplication();
    VBitMap bm(50, 50);
    MapPort port(&bm);
    port.setMapMode(MM_ISOTROPIC);
    port.setWindowExt(1, 1);
    port.setViewportExt(2, 2);
    port.open();
    VFont font("Arial", 10);
    // Selected before the transform is switched on, so useXform itself has to select it again.
    port.useFont(&font);
    TEXTMETRIC tm;
    GetTextMetrics(port.getHndl(), &tm);
    int16_t unzoomed = tm.tmHeight;
    port.useXform(1);
    // The font was realised again at twice the device size: in logical units it stays.
    GetTextMetrics(port.getHndl(), &tm);
    EXPECT_NEAR(tm.tmHeight, unzoomed, 1);
    // One logical unit is two device pixels here, hence the slack of 2: an unzoomed height of 16
    // needs at least 30.
    EXPECT_GE(gdi::dc(port.getHndl())->state.font->height, 2 * unzoomed - 2);
    port.useFont(nullptr);
}

// A small map drawing of the port's primitives in map units.
void drawMap(MapPort& p) {
    VPen blue(0xFFFF0000u, 0);
    VBrush blueBrush(0xFFFF0000u);
    p.usePen(&blue);
    p.useBrush(&blueBrush);
    VRectangle loop(CenterDim, 60, 40, 80, 40);
    for (int16_t q = 0; q < 4; ++q)
        p.drawLoopArc(&loop, q);
    VPointArray tri;
    tri.add(96, 40);
    tri.add(100, 45);
    tri.add(104, 40);
    p.drawPolygon(&tri);
    VRectangle preview(CenterDim, 150, 50, 60, 40);
    p.drawQuadrant(&preview, 0, 1, 0);
    p.drawQuadrant(&preview, 1, 1, 0);
    p.drawQuadrant(&preview, 2, 0, 1);
    VFont font("Arial", 10);
    p.useFont(&font);
    p.enableBkColor(false);
    p.wrtText("Order", 45, 34);
    VBitMap missing("MISSING");
    VRectangle mark(CornerDim, 84, 44, 16, 16);
    p.stretchBitMap(&missing, &mark);
    p.useFont(nullptr);
    p.usePen(nullptr);
    p.useBrush(nullptr);
}

// Makes one map unit zoom device pixels wide. The port must already be open, and useXform comes
// last because it applies what the setters stored.
void mapTransform(MapPort& p, int16_t zoom) {
    p.setMapMode(MM_ISOTROPIC);
    p.setWindowOrg(0, 0);
    p.setWindowExt(200, 100);
    p.setViewportOrg(0, 0);
    p.setViewportExt(int16_t(200 * zoom), int16_t(100 * zoom));
    p.useXform(1);
}

class MetafileEqualsDirect : public ::testing::TestWithParam<int16_t> {};

// Draws the same scene straight to a bitmap and through a metafile, and expects identical images
// at each zoom.
TEST_P(MetafileEqualsDirect, SamePixels) {
    gdi::ensureApplication();
    int16_t zoom = GetParam();
    VBitMap direct(int16_t(200 * zoom), int16_t(100 * zoom));
    clear(direct);
    {
        MapPort port(&direct);
        port.open();
        mapTransform(port, zoom);
        drawMap(port);
    }
    MapMetafile mf;
    // One pixel is enough, as nothing drawn on this bitmap is compared.
    VBitMap reference(1, 1);
    {
        MapPort port(&mf, &reference);
        port.setMetafileMode(1);
        port.open();
        mapTransform(port, zoom);
        drawMap(port);
    }
    ASSERT_NE(mf.metafile(), 0);
    VBitMap played(int16_t(200 * zoom), int16_t(100 * zoom));
    clear(played);
    HDC h = played.getHndl();
    // The recording carries no mapping mode or viewport, so the player sets them. The mode comes
    // first because GDI ignores extents under MM_TEXT, and the window extent precedes the viewport
    // extent, as isotropic mapping requires.
    SetMapMode(h, MM_ISOTROPIC);
    SetWindowExt(h, 200, 100);
    SetViewportExt(h, int16_t(200 * zoom), int16_t(100 * zoom));
    EXPECT_TRUE(PlayMetaFile(h, mf.metafile()));
    played.ungetHndl();
    EXPECT_EQ(pixels(direct), pixels(played));
    int blue = 0;
    for (int y = 0; y < pixels(direct).height(); ++y)
        for (int x = 0; x < pixels(direct).width(); ++x)
            blue += pixels(direct).pixel(x, y) == 0xFF0000FFu;
    // Two blank images would also be equal, so this proves that something was drawn. The colour
    // value has blue in its high byte of three, which is 0xFF0000FF in the image.
    EXPECT_GT(blue, 100 * zoom);
}

INSTANTIATE_TEST_SUITE_P(Zooms, MetafileEqualsDirect, ::testing::Values(1, 2, 3));

// R2_NOTXORPEN stores NOT (D XOR P), which undoes itself. With D = 0xFF and P = 0x7F the first
// pass gives 0x7F and the second 0xFF again. Overlapping shapes cancel as well, provided both
// passes draw the same things.
TEST(MapPortOutline, RuleTenTwiceRestoresEveryPixel) {
    gdi::ensureApplication();
    VBitMap bm(400, 200);
    clear(bm);
    MapPort port(&bm);
    port.open();
    mapTransform(port, 2);
    drawMap(port);
    QImage before = pixels(bm).copy();
    auto outline = [&] {
        port.rule(R2_NOTXORPEN);
        VPen pen(0x7F7F00);
        VBrush black(0);
        port.usePen(&pen);
        port.useBrush(&black);
        VRectangle loop(CenterDim, 70, 45, 80, 40);
        for (int16_t q = 0; q < 4; ++q)
            port.drawLoopArc(&loop, q);
        VRectangle handle(CornerDim, 30, 25, 7, 7);
        port.fillRect(&handle);
        VPointArray tri;
        tri.add(106, 45);
        tri.add(110, 50);
        tri.add(114, 45);
        port.drawPolygon(&tri);
        port.drawFocusRect(&loop);
        port.usePen(nullptr);
        port.useBrush(nullptr);
        port.rule(R2_COPYPEN);
    };
    outline();
    // Without this check an outline that drew nothing would pass the test.
    EXPECT_NE(pixels(bm), before);
    outline();
    EXPECT_EQ(pixels(bm), before);
}

TEST(MapPortFocus, OneDevicePixelWideAtEveryZoom) {
    gdi::ensureApplication();
    VBitMap bm(200, 100);
    clear(bm);
    MapPort port(&bm);
    port.open();
    mapTransform(port, 2);
    VRectangle r(Corners, 10, 10, 40, 30); // device 20, 20 to 80, 60
    port.drawFocusRect(&r);
    QImage& img = pixels(bm);
    // Inside by one device pixel: the frame runs along x = 21 and y = 21.
    EXPECT_EQ(img.pixel(21, 21), 0xFF000000u);
    EXPECT_EQ(img.pixel(22, 21), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(23, 21), 0xFF000000u);
    EXPECT_EQ(img.pixel(22, 22), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(20, 20), 0xFFFFFFFFu);
    // Drawing in device pixels must leave the map transform switched on for later calls.
    EXPECT_TRUE(port.xformOn());
}

TEST(MapPortBitmap, NegativeWidthMirrors) {
    gdi::ensureApplication();
    VBitMap missing("MISSING");
    ASSERT_TRUE(missing.isValid());
    VBitMap bm(40, 20);
    clear(bm);
    MapPort port(&bm);
    port.open();
    VRectangle plain(CornerDim, 0, 0, 16, 16);
    // Starts at x = 36 and runs left, covering pixels 35 down to 20, so column x of the plain copy
    // matches 35 - x. The two copies do not overlap.
    VRectangle mirrored(CornerDim, 36, 0, -16, 16);
    EXPECT_EQ(port.stretchBitMap(&missing, &plain), 1);
    port.stretchBitMap(&missing, &mirrored);
    QImage& img = pixels(bm);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(img.pixel(x, y), img.pixel(35 - x, y)) << x << "," << y;
    EXPECT_EQ(missing.uses(), 0); // taken and given back
    // A part of the bitmap.
    VRectangle part(CornerDim, 8, 0, 8, 16), dest(CornerDim, 0, 0, 8, 16);
    clear(bm);
    port.stretchBitMapPart(&missing, &part, &dest);
    EXPECT_NE(img.pixel(3, 8), 0xFFFFFFFFu);
}

} // namespace
