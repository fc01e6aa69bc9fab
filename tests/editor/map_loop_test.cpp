// The workflow loop on one small fixture, without a map window: its rectangles, act
// positions, arrowheads and arcs, hit tests, resizing and label boxes; and the colour and
// line-style tables.
#include "editor/MapColors.h"
#include "editor/MapFont.h"
#include "editor/MapLoop.h"
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "model/AppSettings.h"
#include "model/CycleTime.h"
#include "model/ModelText.h"
#include "model/WfBusProcess.h"
#include "model/WfPosition.h"
#include "model/WfWorkflow.h"
#include "platform/base/VPointArray.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VMouseCursor.h"
#include "platform/win/GdiInternal.h"
#include "tests/platform/gui/MetafileRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Expected edges in 32 bits, because the box of a loop near the end of the range goes beyond 16
// bits, for example 32700 + 16387.
struct Rect {
    int32_t l, t, r, b;
};

void expectBox(const MapBox& got, Rect want) {
    EXPECT_EQ(got.l, want.l);
    EXPECT_EQ(got.t, want.t);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.b, want.b);
}

// Goes through MapBox so that both rectangle types are compared edge by edge in the same way.
void expectRect(const VRectangle& got, Rect want) {
    expectBox(MapBox::of(got), want);
}

// The fixture: a workflow at (200, 100), 120 x 60, so L 140, T 70, R 260, B 130.
class LoopTest : public ::testing::Test {
protected:
    // GoogleTest calls this once for each suite, and the fixtures derived from LoopTest inherit
    // it, so the GUI is started before the first loop of a suite asks for fonts and cursors.
    static void SetUpTestSuite() { guitest::start(); }
    void SetUp() override {
        workflow.location.set(200, 100);
        workflow.setWidth(120);
        workflow.setHeight(60);
        // The null window makes the loop work without a map view. It keeps using the workflow by
        // pointer, so tests change the workflow's fields and then ask the loop again.
        loop = std::make_unique<MapLoop>(nullptr, &workflow);
    }
    // Declared before the loop, so it is destroyed after it and the loop's pointer stays valid to
    // the end.
    WfWorkflow workflow{nullptr};
    std::unique_ptr<MapLoop> loop;
};

TEST_F(LoopTest, Rectangles) {
    // The other boxes follow from this one. The ring box is 4 larger on each side and the inner
    // area 15 smaller. The attachment ring is 8 wider on each side but only 3 higher, so it sticks
    // out of the ring box at left and right and stays 1 inside it at top and bottom.
    expectBox(loop->ellipse(), {140, 70, 260, 130});
    expectBox(loop->ringBox(), {136, 66, 264, 134});
    expectBox(loop->innerArea(), {155, 85, 245, 115});
    expectBox(loop->attachmentRing(), {132, 67, 268, 133});
    VRectangle body;
    loop->bodyRect(&body);
    expectRect(body, {140, 70, 260, 130});
}

// The size is halved in whole numbers and laid out on both sides of the centre: 121 / 2 = 60 gives
// 140 to 260, and 61 / 2 = 30 gives 70 to 130.
TEST_F(LoopTest, AnOddSizeComesOutOneSmaller) {
    workflow.setWidth(121);
    workflow.setHeight(61);
    expectBox(loop->ellipse(), {140, 70, 260, 130});
    expectBox(loop->ringBox(), {136, 66, 264, 134});
}

// One act position with the point where an arriving link ends (in) and the point where a leaving
// link starts (out).
struct ActCase {
    int16_t type;
    int16_t inX, inY, outX, outY;
};

class ActPositions : public LoopTest, public ::testing::WithParamInterface<ActCase> {};

TEST_P(ActPositions, ArrivingAndLeaving) {
    const ActCase& k = GetParam();
    WfPosition position(END_TARGET, 0, k.type);
    VLocation in, out;
    ASSERT_EQ(loop->endPoints(&position, &in, &out), 1);
    EXPECT_EQ(in.x(), k.inX);
    EXPECT_EQ(in.y(), k.inY);
    EXPECT_EQ(out.x(), k.outX);
    EXPECT_EQ(out.y(), k.outY);
    EXPECT_NE(loop->cursorFor(k.type), nullptr);
}

// At the top, right and bottom the two points lie 5 or 6 units apart, so an arriving and a leaving
// link do not meet in one point. The two positions on the left, 0 and 4, use a single point for
// both.
INSTANTIATE_TEST_SUITE_P(Types, ActPositions,
                         ::testing::Values(ActCase{0, 140, 96, 140, 96},
                                           ActCase{1, 199, 70, 204, 70},
                                           ActCase{2, 260, 99, 260, 104},
                                           ActCase{3, 202, 130, 196, 130},
                                           ActCase{4, 140, 101, 140, 101}));

TEST_F(LoopTest, APositionOutsideTheFiveSetsNothing) {
    // The values just outside 0 to 4 and one far away. The points start with marked values to show
    // that a refused position leaves them alone.
    for (int16_t bad : {int16_t(-1), int16_t(5), int16_t(300)}) {
        WfPosition position(END_TARGET, 0, bad);
        VLocation in(7, 7), out(8, 8);
        EXPECT_EQ(loop->endPoints(&position, &in, &out), 0);
        EXPECT_EQ(in.x(), 7);
        EXPECT_EQ(out.y(), 8);
        EXPECT_EQ(loop->cursorFor(bad), nullptr);
    }
    // A null position is refused before the outputs are touched, so they may be null here too.
    EXPECT_EQ(loop->endPoints(nullptr, nullptr, nullptr), 0);
}

// A point and the act position that the loop must choose for it.
struct TypeCase {
    int16_t x, y, type;
};

class PositionTypeAt : public LoopTest, public ::testing::WithParamInterface<TypeCase> {};

// The diagonals give the top to 1, the right to 2 and the bottom to 3, and the left part is split
// at the centre's height. On the left, y = 99 is still 0 and y = 100 is already 4; the centre
// itself counts as bottom. Points far outside the loop get a position as well.
TEST_P(PositionTypeAt, TheDiagonalsSplitTheLoopIntoFiveActPositions) {
    const TypeCase& k = GetParam();
    VLocation point(k.x, k.y), in, out;
    int16_t type = -1;
    EXPECT_EQ(loop->positionTypeAt(&point, &in, &out, &type), 1);
    EXPECT_EQ(type, k.type);
    WfPosition position(END_TARGET, 0, k.type);
    VLocation wantIn, wantOut;
    loop->endPoints(&position, &wantIn, &wantOut);
    EXPECT_EQ(in.x(), wantIn.x());
    EXPECT_EQ(out.y(), wantOut.y());
    // The caller owns the returned position. The last argument, 1, asks for a link's origin end,
    // as the check on end shows.
    std::unique_ptr<WfPosition> made(loop->positionAt(k.x, k.y, 1));
    EXPECT_EQ(made->loopPosition, k.type);
    EXPECT_EQ(made->end, END_ORIGIN);
    EXPECT_EQ(made->repeat, 0);
}

// The last four points lie far from the loop, three of them at the limits of 16 bits, where the
// distance from the centre no longer fits that type.
INSTANTIATE_TEST_SUITE_P(Points, PositionTypeAt,
                         ::testing::Values(TypeCase{200, 60, 1}, TypeCase{200, 75, 1},
                                           TypeCase{270, 100, 2}, TypeCase{250, 100, 2},
                                           TypeCase{200, 140, 3}, TypeCase{200, 100, 3},
                                           TypeCase{130, 95, 0}, TypeCase{150, 99, 0},
                                           TypeCase{130, 105, 4}, TypeCase{150, 100, 4},
                                           TypeCase{-5000, -5000, 1}, TypeCase{32767, 32767, 3},
                                           TypeCase{-32768, 99, 0}, TypeCase{-32768, 100, 4}));

TEST_F(LoopTest, ANarrowStoredLoopStillGivesAnActPosition) {
    // Half of these widths gives the heights 0, 0, -1 and -16384, so the diagonals collapse or
    // turn over. The answer must still be one of the five positions, because callers use it as an
    // index.
    for (int16_t width : {int16_t(0), int16_t(1), int16_t(-3), int16_t(-32768)}) {
        workflow.setWidth(width);
        workflow.setHeight(int16_t(width / 2));
        for (VLocation point : {VLocation(200, 100), VLocation(-32768, 32767), VLocation(0, 0)}) {
            int16_t type = -1;
            VLocation in, out;
            EXPECT_EQ(loop->positionTypeAt(&point, &in, &out, &type), 1);
            EXPECT_GE(type, 0);
            EXPECT_LT(type, LOOP_ACT_COUNT);
        }
    }
}

// A phase and the three corners of its arrowhead in the order in which they are drawn.
struct ArrowCase {
    int16_t phase;
    int16_t points[3][2];
};

class Arrowheads : public LoopTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrowheads, Corners) {
    const ArrowCase& k = GetParam();
    VPointArray corners;
    loop->arrowhead(k.phase, &corners);
    ASSERT_EQ(corners.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(corners.at(i).x, k.points[i][0]) << i;
        EXPECT_EQ(corners.at(i).y, k.points[i][1]) << i;
    }
}

// The arrowheads point clockwise round the loop. The tip is the first corner for phases 3 and 1,
// at (140, 102) and (260, 98), and the second for phases 0 and 2, at (198, 70) and (202, 130).
INSTANTIATE_TEST_SUITE_P(Phases, Arrowheads,
                         ::testing::Values(ArrowCase{3, {{140, 102}, {140, 107}, {144, 106}}},
                                           ArrowCase{1, {{260, 98}, {260, 93}, {256, 94}}},
                                           ArrowCase{0, {{194, 68}, {198, 70}, {194, 73}}},
                                           ArrowCase{2, {{206, 132}, {202, 130}, {206, 127}}}));

// Function numbers of Windows metafile records, used to pick the arcs, polygons and pens out of a
// recorded drawing.
constexpr uint16_t kArc = 0x0817, kPolygon = 0x0324, kCreatePen = 0x02FA;

// Draws the loop into a metafile and returns its records. The port has to be closed before the
// metafile is read, and the records are returned by value because the metafile ends with this
// function.
std::vector<MetaRecord> drawnOnMetafile(MapLoop& loop) {
    MapMetafile mf;
    MapPort port(&mf);
    port.setMetafileMode(1);
    port.open();
    loop.draw(&port);
    port.close();
    return metafileRecords(mf.metafile());
}

TEST_F(LoopTest, ArcsRunBetweenTheirRaysAndArrowsFollowInTheirOrder) {
    auto records = drawnOnMetafile(*loop);
    auto arcs = recordsOf(records, kArc);
    ASSERT_EQ(arcs.size(), 4u);
    // ARC parameters: end y, end x, start y, start x, bottom, right, top, left.
    const int16_t rays[4][4] = {
        {198, 70, 140, 97}, {260, 98, 203, 70}, {202, 130, 260, 103}, {140, 102, 197, 130}};
    // GDI draws an arc counterclockwise from its start ray to its end ray. The start is therefore
    // the arrow's tip, for example (198, 70) for the top left quarter, and the arc runs back from
    // there to (140, 97).
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(arcs[q].at(3), rays[q][0]) << q;
        EXPECT_EQ(arcs[q].at(2), rays[q][1]) << q;
        EXPECT_EQ(arcs[q].at(1), rays[q][2]) << q;
        EXPECT_EQ(arcs[q].at(0), rays[q][3]) << q;
        // The four arcs are cut from the same ellipse; only their rays differ.
        EXPECT_EQ(arcs[q].at(7), 140);
        EXPECT_EQ(arcs[q].at(6), 70);
        EXPECT_EQ(arcs[q].at(5), 260);
        EXPECT_EQ(arcs[q].at(4), 130);
    }
    auto polygons = recordsOf(records, kPolygon);
    // The polygons come in the phase order 3, 1, 0, 2, which is not the order of the arcs.
    ASSERT_EQ(polygons.size(), 4u);
    // Acceptance, Negotiation, Preparation, Performance: first corners.
    const int16_t firsts[4][2] = {{140, 102}, {260, 98}, {194, 68}, {206, 132}};
    for (int i = 0; i < 4; ++i) {
        // Parameter 0 of a polygon record is the number of points, so the first corner is in 1 and
        // 2.
        EXPECT_EQ(polygons[i].at(1), firsts[i][0]) << i;
        EXPECT_EQ(polygons[i].at(2), firsts[i][1]) << i;
    }
}

TEST_F(LoopTest, APhaseWithoutALineHasNoArrowhead) {
    // Style 4 is the null pen. The arc is still recorded, so there are four arcs as before, but
    // the arrowhead would be a filled shape without a line leading to it and is left out.
    workflow.phaseLineStyles[1] = 4; // None
    auto records = drawnOnMetafile(*loop);
    EXPECT_EQ(recordsOf(records, kArc).size(), 4u);
    auto polygons = recordsOf(records, kPolygon);
    ASSERT_EQ(polygons.size(), 3u);
    for (auto& p : polygons)
        EXPECT_NE(p.at(1), 260); // not the Negotiation arrow at the right end
}

TEST_F(LoopTest, IndexesOutsideTheTablesDrawTheDefaults) {
    // The colour table ends at 10 and the style table at 4, so 11 and 5 are the first indexes past
    // them. A bad style must fall back to solid and not to None, which is why four arrowheads are
    // expected.
    workflow.phaseColours[0] = 11;
    workflow.phaseColours[1] = -1;
    workflow.phaseColours[2] = 0x7FFFFFFF;
    workflow.phaseLineStyles[0] = 5;
    workflow.phaseLineStyles[3] = -32768;
    auto records = drawnOnMetafile(*loop);
    EXPECT_EQ(recordsOf(records, kArc).size(), 4u);
    EXPECT_EQ(recordsOf(records, kPolygon).size(), 4u);
}

TEST_F(LoopTest, ALoopAtTheEndOfTheRangeIsClampedWhereItReachesThePort) {
    workflow.location.set(32700, -32700);
    workflow.setWidth(32767);
    workflow.setHeight(32767);
    // Half of 32767 is 16383, and the ring adds 4. MapBox keeps the resulting edges beyond 16
    // bits; they are cut only when they go to the port or into a VRectangle.
    expectBox(loop->ringBox(), {32700 - 16387, -32700 - 16387, 32700 + 16387, -32700 + 16387});
    auto arcs = recordsOf(drawnOnMetafile(*loop), kArc);
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(arcs[0].at(5), 32767);  // right
    EXPECT_EQ(arcs[0].at(6), -32768); // top
    // The opposite corner of the range, so the distances from the centre are as large as they can
    // nearly get.
    VLocation far(-32768, 32767), in, out;
    int16_t type = -1;
    EXPECT_EQ(loop->positionTypeAt(&far, &in, &out, &type), 1);
    VRectangle b;
    loop->bounds(&b);
    EXPECT_EQ(b.right(), 32767);
    EXPECT_EQ(b.top(), -32768);
}

// The hidden flag has to be checked in the drawing and in the hit tests alike; otherwise the mouse
// would find a loop that nobody sees.
TEST_F(LoopTest, AHiddenWorkflowDrawsNothingAndIsNeverHit) {
    workflow.hidden = 1;
    auto records = drawnOnMetafile(*loop);
    EXPECT_TRUE(recordsOf(records, kArc).empty());
    VLocation centre(200, 100);
    EXPECT_EQ(loop->hitTest(&centre, 1), 0);
    EXPECT_EQ(loop->hitTest(&centre, 3), 0);
    EXPECT_EQ(loop->hitPart(&centre), 0);
}

TEST_F(LoopTest, ACollapsedWorkflowDrawsItsArcsTwoWide) {
    workflow.collapsed = 1;
    auto records = drawnOnMetafile(*loop);
    // Drawing may create several pens, so one pen of width 2 among them is enough.
    bool wide = false;
    // CREATEPENINDIRECT: style, width x, width y, colour.
    for (auto& p : recordsOf(records, kCreatePen))
        wide = wide || p.at(1) == 2;
    EXPECT_TRUE(wide);
}

// The expected answers for one point: kind 1 asks for the bounds, 3 for the body and 4 for the
// ring where links attach. The part is 3 for the body, 4 for the ring and 0 for neither.
struct HitCase {
    int16_t x, y;
    int16_t kind1, kind3, kind4, part;
};

class HitTests : public LoopTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTests, InnerAreaRingAndBounds) {
    const HitCase& k = GetParam();
    VLocation p(k.x, k.y);
    EXPECT_EQ(loop->hitTest(&p, 1), k.kind1);
    EXPECT_EQ(loop->hitTest(&p, 3), k.kind3);
    EXPECT_EQ(loop->hitTest(&p, 4), k.kind4);
    EXPECT_EQ(loop->hitPart(&p), k.part);
}

// Without a map window the bounds are the ring box (136, 66, 264, 134).
INSTANTIATE_TEST_SUITE_P(
    Points, HitTests,
    ::testing::Values(HitCase{200, 100, 1, 1, 0, 3}, // inner area: body, never a link
                      HitCase{155, 85, 1, 1, 0, 3},  // inner area's corner is inside
                      HitCase{245, 100, 1, 0, 1, 4}, // right edge of the inner area is not
                      HitCase{140, 100, 1, 0, 1, 4}, // the ring
                      HitCase{132, 100, 0, 0, 1, 4}, // ring beyond the bounds
                      HitCase{268, 100, 0, 0, 0, 0}, HitCase{136, 66, 1, 0, 0, 0},
                      HitCase{10, 10, 0, 0, 0, 0}));

TEST_F(LoopTest, TheHandlesOfASelectedLoopCountAsBody) {
    VLocation corner(137, 67);
    // The point is in the bounds but outside the inner area, so it is no part of the body until
    // the selection puts a handle there.
    EXPECT_EQ(loop->hitTest(&corner, 3), 0);
    loop->select(1);
    EXPECT_EQ(loop->hitTest(&corner, 3), 1);
    // For links the handle is still the ring under it.
    EXPECT_EQ(loop->hitTest(&corner, 4), 1);
    // The point is now both body and ring, and hitPart() lets the body win, so a press there can
    // reach the handle.
    EXPECT_EQ(loop->hitPart(&corner), 3);
}

// ---- Resizing -------------------------------------------------------------------------

class Resize : public LoopTest {
protected:
    // The base class has to build the loop first. The port then stays open for the whole test, and
    // the loop is selected because a loop that is not selected has no handles to press.
    void SetUp() override {
        LoopTest::SetUp();
        port.open();
        loop->select(1);
    }
    void TearDown() override { port.close(); }
    // Returns the handle that mouseDn() reports. It starts at -1, so a 0 really comes from the
    // loop and means a press beside the handles.
    int16_t press(int16_t x, int16_t y) {
        VLocation at(x, y);
        int16_t handle = -1;
        loop->mouseDn(&at, &port, &handle);
        return handle;
    }
    void move(int16_t x, int16_t y) {
        VLocation at(x, y);
        loop->mouseMv(&at, &port);
    }
    void release(int16_t x, int16_t y) {
        VLocation at(x, y);
        loop->mouseUp(&at, &port);
    }
    // Declared before the port that draws on it, so that it outlives the port.
    VBitMap bitmap{400, 300};
    MapPort port{&bitmap};
};

TEST_F(Resize, APressOnAHandleResizesAndElsewhereMoves) {
    EXPECT_EQ(press(137, 67), 1); // top-left handle of the bounds (136, 66, 264, 134)
    EXPECT_EQ(loop->isResizing(), 1);
    // Ends the resize before the next press, which has to start from a loop at rest.
    release(137, 67);
    EXPECT_EQ(press(200, 100), 0);
    EXPECT_EQ(loop->isResizing(), 0);
}

TEST_F(Resize, NeverNarrowerThanEighty) {
    press(262, 132); // bottom-right handle
    // The pointer goes 62 left and 22 up, which asks for a change of -124 from the width and -88
    // from the height. The larger one gives 120 - 88 = 32, so the minimum of 80 applies.
    move(200, 110);
    EXPECT_EQ(workflow.width(), 80);
    EXPECT_EQ(workflow.height(), 40);
    expectBox(loop->innerArea(), {175, 95, 225, 105});
    EXPECT_EQ(loop->innerArea().width(), 50);
    EXPECT_EQ(loop->innerArea().height(), 10);
    // The margins do not shrink with the loop: 80 + 2 x 8 = 96 and 40 + 2 x 3 = 46.
    EXPECT_EQ(loop->attachmentRing().width(), 96);
    EXPECT_EQ(loop->attachmentRing().height(), 46);
    move(150, 90);
    EXPECT_EQ(workflow.width(), 80);
    release(150, 90);
    EXPECT_EQ(workflow.width(), 80);
    // The location stays: the loop grows and shrinks about its centre.
    EXPECT_EQ(workflow.location.x(), 200);
}

TEST_F(Resize, TheLargerOfTheTwoWidthsWinsAndTheHeightIsHalf) {
    workflow.setHeight(90); // another proportion before
    // The height was changed in the workflow and not through the loop, so the loop has to be told
    // before its bounds, and with them the handles, are read again.
    loop->invalidateBounds();
    VRectangle b;
    loop->bounds(&b);
    press(b.right() - 2, b.bottom() - 2);
    // The loop grows on both sides of its centre, so 10 to the right adds 20 to the width. 3 down
    // adds 6 to the height, which stands for 12 of width because the width is twice the height.
    // The larger one wins: 120 + 20 = 140.
    move(b.right() - 2 + 10, b.bottom() - 2 + 3); // a = 20, b = 12
    EXPECT_EQ(workflow.width(), 140);
    EXPECT_EQ(workflow.height(), 70);
    // Counted from the press and not from the previous move: 120 + 32 = 152, not 172.
    move(b.right() - 2 + 10, b.bottom() - 2 + 8); // a = 20, b = 32
    EXPECT_EQ(workflow.width(), 152);
    EXPECT_EQ(workflow.height(), 76);
}

TEST_F(Resize, ALeftHandleGrowsTheLoopWhenDraggedLeft) {
    press(137, 132); // bottom-left
    // On the left side the sign is turned round, so a move to the left counts as growth.
    move(127, 132);  // dx = -10: a = 20
    EXPECT_EQ(workflow.width(), 140);
}

TEST_F(Resize, AResizeUndoesAndRedoes) {
    press(262, 132);
    move(272, 132);
    release(272, 132);
    EXPECT_EQ(workflow.width(), 140);
    // undoResize() exchanges the current size with the remembered one, so a second call redoes the
    // resize.
    loop->undoResize();
    EXPECT_EQ(workflow.width(), 120);
    EXPECT_EQ(workflow.height(), 60);
    loop->undoResize();
    EXPECT_EQ(workflow.width(), 140);
    EXPECT_EQ(workflow.height(), 70);
}

TEST_F(Resize, AClickOnAHandleAfterAResizeKeepsItsUndo) {
    press(262, 132);
    move(272, 132);
    release(272, 132);
    VRectangle b;
    loop->bounds(&b);
    // The loop is 140 wide by now and its handles have moved, so the press uses the new bounds.
    press(b.right() - 1, b.bottom() - 1);
    release(b.right() - 1, b.bottom() - 1);
    // If the click had stored its own starting size, the undo would give 140 again instead of 120.
    loop->undoResize();
    EXPECT_EQ(workflow.width(), 120);
}

TEST_F(Resize, TheOutlineOfAResizeLeavesTheImageAsItWas) {
    // A reference to the pixels the port draws on, so the image shows each step without being
    // fetched again. The copy below keeps the blank state apart from it.
    QImage& image = gdi::bitmap(bitmap.bitmapHandle())->image;
    image.fill(0xFFFFFFFFu);
    const QImage blank = image.copy();
    press(262, 132);
    move(280, 132);
    EXPECT_NE(image, blank);
    move(300, 140);
    // The outline of the last accepted size has to be remembered, because the release must remove
    // that one and not one for the refused size.
    move(120, 60); // refused below the minimum: the last outline stays
    release(120, 60);
    EXPECT_EQ(image, blank);
}

TEST_F(Resize, EraseFillsTheBoundsWithTheBackground) {
    QImage& image = gdi::bitmap(bitmap.bitmapHandle())->image;
    // Black, so that the white fill and its exact edges can be seen.
    image.fill(0xFF000000u);
    loop->erase(&port);
    // Without a map window the bounds are the ring box (136, 66, 264, 134).
    EXPECT_EQ(image.pixel(136, 66) & 0xFFFFFF, 0xFFFFFFu);
    // The right and bottom edges are not part of the fill: 263 and 133 are the last column and
    // row. The mask drops the alpha byte from the comparison.
    EXPECT_EQ(image.pixel(263, 133) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(135, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(264, 100) & 0xFFFFFF, 0u);
}

// ---- Label boxes ----------------------------------------------------------------------

class Labels : public LoopTest {
protected:
    // The port measures with the loop's own font, so the expected sizes in the tests rest on the
    // same letters as the boxes do.
    void SetUp() override {
        LoopTest::SetUp();
        port.useFont(loop->getFont());
    }
    void TearDown() override { port.useFont(nullptr); }
    // Measurements in that font: the text's width, the height of a line, the width of an "a", and
    // the text's width capped at 20 such letters.
    struct Metrics {
        int32_t tw, th, wa, n;
    };
    // Opens the port just for the measuring and closes it again, because the tests hand the box
    // methods a closed port.
    Metrics metrics(const char* text) {
        port.open();
        int16_t w, h, a, ah;
        port.textSize(text, &w, &h);
        port.textSize("a", &a, &ah);
        port.close();
        return {w, h, a, std::min<int32_t>(w, 20 * a)};
    }
    // The text laid out by the port in a box of that width.
    MapBox laid(const char* text, int32_t width, int16_t flags) {
        port.open();
        VRectangle box(CornerDim, 0, 0, width, 20);
        // textInRect() changes the box to fit the text it lays out, and that changed box is the
        // result.
        port.textInRect(text, &box, flags);
        port.close();
        return MapBox::of(box);
    }
    VBitMap bitmap{50, 50};
    MapPort port{&bitmap};
};

TEST_F(Labels, NameAndTotalBoxes) {
    VRectangle name, total;
    EXPECT_EQ(loop->nameBox(&name), 1);
    EXPECT_EQ(loop->totalBox(&total), 1);
    // Name: centred on (200, 98), 114 x 26; total: on (200, 85), 114 x 21.
    expectRect(name, {143, 85, 257, 111});
    expectRect(total, {143, 75, 257, 95});
}

// A phase and the quarter of the loop beside which its label stands.
struct PhaseCase {
    int16_t phase;
    bool leftSide, top;
};

class PhaseBoxes : public Labels, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseBoxes, BesideTheirQuadrants) {
    const PhaseCase& k = GetParam();
    // The literal is split because the digit 2 would otherwise be read as part of the hexadecimal
    // escape.
    const char* text = "\xBB"
                       "2:3:15";
    Metrics m = metrics(text);
    // The line height is a divisor below.
    ASSERT_GT(m.th, 0);
    VRectangle box;
    ASSERT_EQ(loop->phaseBox(k.phase, &box, &port, text), 1);
    // The label is as wide as its text, but no wider than 20 letters.
    const int32_t w = std::min(laid(text, m.n + 1, k.leftSide ? 0x0C12 : 0x0C10).width(), m.n);
    // The height comes from a layout with no width to speak of, is capped at the loop's height of
    // 60 and then cut down to whole lines.
    const int32_t h = std::min<int32_t>(60, laid(text, 0, 0x0C10).height());
    const int32_t wantH = h - h % m.th;
    // Ring box 128 x 68: a third of its width is 42, half its height 34.
    const int32_t left = k.leftSide ? 200 - 42 - w - m.wa : 200 + 42;
    // The upper labels start at the top of the ring box, the lower ones a single line above its
    // bottom.
    const int32_t top = k.top ? 100 - 34 : 100 + 34 - m.th;
    // One letter of room is added to the width and one unit to the height.
    expectRect(box, {left, top, left + w + m.wa, top + wantH + 1});
    if (k.leftSide) {
        // On the left the right edge is fixed at 158, so a longer text grows away from the loop.
        EXPECT_EQ(box.right(), 200 - 42);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, PhaseBoxes,
                         ::testing::Values(PhaseCase{0, true, true}, PhaseCase{1, false, true},
                                           PhaseCase{2, false, false}, PhaseCase{3, true, false}));

TEST_F(Labels, EmptyTextsGiveNoBox) {
    // Starts with marked edges to show that a refused box is left as it was.
    VRectangle box(Corners, 1, 2, 3, 4);
    EXPECT_EQ(loop->phaseBox(0, &box, &port, ""), 0);
    EXPECT_EQ(loop->phaseBox(0, &box, &port, nullptr), 0);
    EXPECT_EQ(loop->customerBox(&box, &port, nullptr), 0); // the workflow has none
    EXPECT_EQ(loop->performerBox(&box, &port, ""), 0);
    EXPECT_EQ(loop->conditionsBox(&box, &port, nullptr), 0);
    expectRect(box, {1, 2, 3, 4});
}

TEST_F(Labels, ALabelWiderThanTwentyLettersIsCapped) {
    const char* text = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
    Metrics m = metrics(text);
    ASSERT_GT(m.tw, 20 * m.wa);
    VRectangle box;
    loop->phaseBox(1, &box, &port, text);
    // 20 letters for the capped text and one more for the room beside it.
    EXPECT_EQ(box.width(), 20 * m.wa + m.wa);
}

TEST_F(Labels, TheCustomerBoxTakesItsHeightFromTheWords) {
    const char* three = "Big Sales Department";
    Metrics m = metrics(three);
    workflow.customer.puts(three);
    VRectangle box;
    ASSERT_EQ(loop->customerBox(&box, &port, nullptr), 1);
    // One line for each of the three words, even where two of them would fit side by side.
    EXPECT_EQ(box.height(), 3 * m.th + 1);
    EXPECT_EQ(box.right(), 200 - 64); // the left edge of the ring box
    // Five words: capped at three lines.
    workflow.customer.puts("one two three four five");
    ASSERT_EQ(loop->customerBox(&box, &port, nullptr), 1);
    EXPECT_EQ(box.height(), 3 * m.th + 1);
    // The lines are centred on the workflow's y. The extra unit of height does not count and goes
    // to the bottom.
    EXPECT_EQ(box.top(), 100 - (3 * m.th) / 2);
}

TEST_F(Labels, ThePerformerBoxTakesItsHeightFromTheWrappedText) {
    const char* text = "Big Sales Department";
    Metrics m = metrics(text);
    VRectangle box;
    ASSERT_EQ(loop->performerBox(&box, &port, text), 1);
    // It fits on one line of the 20-letter width.
    const int32_t lines = laid(text, m.n + 1, 0x0C10).height() / m.th;
    EXPECT_EQ(box.height(), std::min<int32_t>(lines, 3) * m.th + 1);
    EXPECT_EQ(box.left(), 200 + 64);
    EXPECT_EQ(box.top(), 100 - (box.height() - 1) / 2);
}

TEST_F(Labels, ALineTallerThanTheLoopGivesBoxesOneUnitHigh) {
    // Capped at the loop's 4 units, the text has no whole line left: 0 lines and the extra unit
    // make a height of 1.
    workflow.setHeight(4);
    VRectangle box;
    ASSERT_EQ(loop->phaseBox(2, &box, &port, "1:0:0"), 1);
    EXPECT_EQ(box.height(), 1);
    ASSERT_EQ(loop->performerBox(&box, &port, "Clerk"), 1);
    EXPECT_EQ(box.height(), 1);
}

TEST_F(Labels, TheConditionsBoxIsCentredAndCut) {
    const char* text = "Goods delivered on time, in full, undamaged and signed for by the "
                       "customer's receiving clerk at the loading dock";
    Metrics m = metrics(text);
    VRectangle box;
    ASSERT_EQ(loop->conditionsBox(&box, &port, text), 1);
    // a = 120 x 0.63 = 75, b = 37: at most the lines that fit 37 units.
    EXPECT_LE(box.height(), 37 - 37 % m.th + 1);
    // (a + 1) wide: a word-wrapped layout keeps the width it is given.
    EXPECT_EQ(box.width(), 76);
    EXPECT_EQ(MapBox::of(box).centerX(), 200);
}

// Has no expectations on the boxes: the calls only have to come back. The stored customer and
// performer texts are needed because a null text makes the loop take the workflow's own.
TEST_F(Labels, ZeroAndNegativeSizesReachNoDivision) {
    for (int16_t size : {int16_t(0), int16_t(-40), int16_t(1)}) {
        workflow.setWidth(size);
        workflow.setHeight(size);
        workflow.customer.puts("A customer");
        workflow.performer.puts("A performer");
        VRectangle box;
        loop->phaseBox(0, &box, &port, "3:0:0");
        loop->customerBox(&box, &port, nullptr);
        loop->performerBox(&box, &port, nullptr);
        loop->conditionsBox(&box, &port, "conditions");
        loop->nameBox(&box);
        loop->totalBox(&box);
    }
}

TEST_F(Labels, APortThatMeasuresNothingGivesTwentyFourHighBoxes) {
    // Without a measured line height there is nothing to divide by, so the customer's and
    // performer's labels use a fixed height of 24, plus the extra unit.
    MapPort blind; // no display: every text measures 0 x 0
    VRectangle box;
    ASSERT_EQ(loop->performerBox(&box, &blind, "Clerk"), 1);
    EXPECT_EQ(box.height(), 25);
    ASSERT_EQ(loop->customerBox(&box, &blind, "Clerk"), 1);
    EXPECT_EQ(box.height(), 25);
    EXPECT_EQ(box.top(), 100 - 12);
    ASSERT_EQ(loop->phaseBox(3, &box, &blind, "1:0:0"), 1);
    // The phase label skips the cut to whole lines when the line height is 0: one unit of layout
    // and the extra one.
    EXPECT_EQ(box.height(), 2); // the unmeasured layout keeps its one unit, not cut
}

// The figures depend on settings of the process, which the loop reaches through the workflow's
// owner. The cycle times are days, hours and minutes, and the last number says whether the figure
// was entered, which is what puts the mark in front of it.
class Figures : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        process.inputModel = 0;
        workflow.owner = &process;
        workflow.cycleTimes.setPhases(CycleTime(2, 3, 15, 1), CycleTime(0, 4, 0, 0),
                                      CycleTime(1, 0, 50, 1), CycleTime(0, 0, 20, 1));
    }
    // The process belongs to the derived fixture and is destroyed before the workflow, so the
    // workflow must not keep pointing at it.
    void TearDown() override { workflow.owner = nullptr; }
    WfBusProcess process;
};

TEST_F(Figures, EnteredFiguresCarryTheMarkAndComputedOnesNone) {
    process.dataDisplay = 1;
    VString texts[4];
    int16_t flags[4] = {};
    ASSERT_EQ(loop->phaseTexts(texts, flags), 1);
    EXPECT_STREQ(texts[0].gets(), "\xBB"
                                  "2:3:15");
    EXPECT_EQ(flags[1], 0);
    // The second phase is the one that SetUp() gives a 0 as its last number.
    EXPECT_NE(texts[1].gets()[0], '\xBB');
    EXPECT_STREQ(texts[2].gets(), "\xBB"
                                  "1:0:50");
    EXPECT_STREQ(texts[3].gets(), "\xBB"
                                  "0:0:20");
}

TEST_F(Figures, TheCycleTimeTotalAddsThePhasesWithTheirCarries) {
    process.dataDisplay = 1;
    // The sum has only 7 hours, so it becomes a full day only if the minutes are carried before
    // the hours: 85 minutes are 1 hour and 25 minutes, and 7 + 1 = 8 hours make the fourth day.
    AppSettings.HoursPerDay = 8;
    workflow.cycleTimes.setPhases(CycleTime(2, 3, 15, 1), CycleTime(0, 4, 0, 1),
                                  CycleTime(1, 0, 50, 1), CycleTime(0, 0, 20, 1));
    VString total;
    ASSERT_EQ(loop->totalText(&total), 1);
    // 3 days, 7 hours, 85 minutes: the minutes carry an hour, the eight hours a day.
    EXPECT_STREQ(total.gets(), "4:0:25");
}

// A return value of 0 tells the caller that there is nothing to draw.
TEST_F(Figures, WithoutADataDisplayThereAreNoFigures) {
    process.dataDisplay = 0;
    VString texts[4], total;
    int16_t flags[4] = {};
    EXPECT_EQ(loop->phaseTexts(texts, flags), 0);
    EXPECT_EQ(loop->totalText(&total), 0);
}

// ---- Construction and tables -----------------------------------------------------------

TEST_F(LoopTest, WithoutAWindowTheLoopTakesTheMainWindowsDefaultWorkflowFont) {
    ASSERT_NE(loop->getFont(), nullptr);
    EXPECT_STREQ(loop->getFont()->face(), "Arial");
    EXPECT_EQ(loop->getFont()->pointSize(), 10);
    // The loop also writes the font it chose into the workflow, so the model and the drawing agree
    // afterwards.
    EXPECT_EQ(workflow.fontSize, 10);
    EXPECT_STREQ(workflow.fontFace.gets(), "Arial");
}

TEST_F(LoopTest, AWorkflowsOwnFontComesWithoutUnderlineAndStrikeOut) {
    WfWorkflow own(nullptr);
    own.setFont("Courier New", 14, 1, 1, 1, 1);
    MapLoop l(nullptr, &own);
    EXPECT_STREQ(l.getFont()->face(), "Courier New");
    EXPECT_EQ(l.getFont()->pointSize(), 14);
    EXPECT_TRUE(l.getFont()->bold());
    EXPECT_FALSE(l.getFont()->underline());
    EXPECT_FALSE(l.getFont()->strikeOut());
    // The two attributes are cleared in the workflow as well, not just left out of the font that
    // is created.
    EXPECT_EQ(own.fontUnderline, 0);
    EXPECT_NE(l.getPreviousFont(), nullptr);
}

TEST_F(LoopTest, AStoredFaceTooLongIsCut) {
    WfWorkflow own(nullptr);
    // LF_FACESIZE includes the closing zero, so 31 of the 80 letters remain, both in the font and
    // in the workflow.
    const std::string face(80, 'q');
    own.setFont(face.c_str(), 12, 0, 0, 0, 0);
    MapLoop l(nullptr, &own);
    EXPECT_EQ(std::strlen(l.getFont()->face()), size_t(LF_FACESIZE - 1));
    EXPECT_EQ(own.fontFace.size(), size_t(LF_FACESIZE - 1));
}

TEST_F(LoopTest, TheCursorsLiveWhileALoopDoes) {
    // The fixture's own loop is already counted, so the test compares with this value and not with
    // a fixed number.
    const int16_t before = MapLoop::count();
    {
        WfWorkflow other(nullptr);
        MapLoop second(nullptr, &other);
        EXPECT_EQ(MapLoop::count(), before + 1);
        // Both loops hand out the same cursor object, so the end of one loop must not destroy what
        // the other still uses.
        EXPECT_EQ(second.cursorFor(2), loop->cursorFor(2));
    }
    EXPECT_EQ(MapLoop::count(), before);
    EXPECT_NE(loop->cursorFor(0), nullptr);
    EXPECT_TRUE(loop->cursorFor(0)->isValid());
}

// A colour index with its value, the number of its name in the text table and the name.
struct ColorCase {
    int16_t index;
    uint32_t value;
    int16_t nameId;
    const char* name;
};

class ColorTable : public ::testing::TestWithParam<ColorCase> {};

// Compares the whole 32-bit value. Red is in the lowest byte, as in a COLORREF, and some entries
// have the top byte set to 0xFF while others have 0, so a table rewritten with plain RGB values
// would fail.
TEST_P(ColorTable, ValueAndName) {
    const ColorCase& k = GetParam();
    EXPECT_EQ(mapColors[k.index], k.value);
    EXPECT_EQ(mapColor(k.index), k.value);
    EXPECT_EQ(mapColorNames[k.index], k.nameId);
    EXPECT_STREQ(modelText(k.nameId).gets(), k.name);
}

INSTANTIATE_TEST_SUITE_P(Colors, ColorTable,
                         ::testing::Values(ColorCase{0, 0xFFFF0000, 8201, "Blue"},
                                           ColorCase{1, 0, 8200, "Black"},
                                           ColorCase{2, 0xFFC0C0C0, 8202, "Light Gray"},
                                           ColorCase{3, 0x007F7F7F, 8203, "Gray"},
                                           ColorCase{4, 0x006E6E6E, 8204, "Dark Gray"},
                                           ColorCase{5, 0xFFFFFFFF, 8205, "White"},
                                           ColorCase{6, 0x00007F00, 8206, "Green"},
                                           ColorCase{7, 0x007F7F00, 8207, "Cyan"},
                                           ColorCase{8, 0x7F, 8208, "Red"},
                                           ColorCase{9, 0x007F007F, 8209, "Magenta"},
                                           ColorCase{10, 0x00007F7F, 8210, "Yellow"}));

// The position in the table is the number stored in a workflow or link, so the order must not
// change. The names follow in the same order from text 8220 on.
TEST(MapTables, LineStylesAndTheirNames) {
    const int16_t types[5] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_NULL};
    const char* names[5] = {"Solid", "Dashed", "Dotted", "Dash Dot", "None"};
    for (int16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(mapLineStyles[i], types[i]);
        EXPECT_EQ(mapLineStyle(i), types[i]);
        EXPECT_EQ(mapLineStyleNames[i], 8220 + i);
        EXPECT_STREQ(modelText(int16_t(8220 + i)).gets(), names[i]);
    }
}

TEST(MapTables, IndexesOutsideGiveEntryZero) {
    // Covers both sides of the range 0 to 10, including values that would look small if only their
    // lower 8 or 16 bits were checked. The fallback is entry 0, blue, not black.
    for (int32_t bad : {-1, 11, 255, 65535, INT32_MIN, INT32_MAX})
        EXPECT_EQ(mapColor(bad), mapColors[0]) << bad;
    // Here the range is 0 to 4 and the fallback is a solid line, so a damaged style stays visible.
    for (int32_t bad : {-1, 5, 6, 32767, INT32_MIN})
        EXPECT_EQ(mapLineStyle(bad), PS_SOLID) << bad;
}

} // namespace
