// The pointer tool and the creation tools through the map window's own mouse and key
// messages: selecting, moving with its undo, the map edge, the rubber band, the right button,
// the keys, and the workflow, conditional link and annotated text tools.
#include "EditingFixture.h"

#include "editor/DiamondTool.h"
#include "editor/LoopTool.h"
#include "editor/MapDiamond.h"
#include "editor/MapFreeText.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapTool.h"
#include "editor/TextTool.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VScrollBar.h"

#include <functional>

namespace {

// A diamond that counts the right clicks it is given.
class CountingDiamond : public MapDiamond {
public:
    using MapDiamond::MapDiamond;
    // Does not call the base, so a counted click has no other effect.
    void rightClick(VLocation*) override { ++clicks; }
    int clicks{0};
};

// Drives the view with mouse and key messages and looks at the components, the selection and the
// undo record afterwards. The pointers to the components stay null until showSmallMap or the test
// itself fills them.
class PointerTool : public EditingTest {
protected:
    // A map of two workflows, a conditional and a text, none of them primary.
    void showSmallMap() {
        WfBusProcess* p = emptyMap("Small");
        a = addWorkflow(p, "A", 200, 150);
        b = addWorkflow(p, "B", 450, 150);
        d = addDiamond(p, 200, 320);
        t = addText(p, "Note", 450, 330);
        // The map is shown after its components have been added. A component added later needs its
        // own shape through addShape, as the right click test does it.
        show(p);
    }
    VLocation where(WfComponent* c) const { return c->location; }

    WfWorkflow* a{nullptr};
    WfWorkflow* b{nullptr};
    WfConditional* d{nullptr};
    WfFreeText* t{nullptr};
};

// ---- selecting and moving

TEST_F(PointerTool, APressOnABodySelectsTheShapeAlone) {
    showSmallMap();
    click(200, 150);
    EXPECT_TRUE(shapeOf(a)->isSelected());
    EXPECT_EQ(selectedCount(), 1);
    // A press without Shift replaces the selection, so A has to lose its mark when B gets one.
    click(450, 150);
    EXPECT_FALSE(shapeOf(a)->isSelected());
    EXPECT_TRUE(shapeOf(b)->isSelected());
}

TEST_F(PointerTool, AClickThatMovesNothingRecordsNoMoveAndLeavesTheMapUnmodified) {
    showSmallMap();
    // Cleared first, so that the check below sees just what the click did and not the building of
    // the map.
    map()->modified = 0;
    click(200, 150);
    EXPECT_FALSE(view->undoManager()->hasRecord());
    EXPECT_EQ(map()->modified, 0);
    EXPECT_EQ(where(a).x(), 200);
}

// The undo record stays after an undo, with its label changed to "Undo Undo", so the second
// command moves the shape forward again: x goes 200, 260, 200, 260.
TEST_F(PointerTool, DraggingMovesTheShapeAndUndoMovesItBackAndForth) {
    showSmallMap();
    map()->modified = 0;
    drag(200, 150, 260, 190);
    EXPECT_EQ(where(a).x(), 260);
    EXPECT_EQ(where(a).y(), 190);
    EXPECT_EQ(map()->modified, 1);
    EXPECT_EQ(undoCode(), UndoMgr::Move);
    EXPECT_EQ(undoLabel(), "&Undo Move\tCtrl+Z");
    EXPECT_FALSE(view->currentTool()->isDragging());
    view->undoCommand();
    EXPECT_EQ(where(a).x(), 200);
    EXPECT_EQ(where(a).y(), 150);
    EXPECT_EQ(undoLabel(), "&Undo Undo\tCtrl+Z");
    view->undoCommand();
    EXPECT_EQ(where(a).x(), 260);
}

TEST_F(PointerTool, ShiftClickOnASelectedShapeDeselectsItAndDragsOnlyTheOthers) {
    showSmallMap();
    click(200, 150);
    press(450, 150, 0x0001 | 0x0004);
    release(450, 150, 0x0004);
    EXPECT_EQ(selectedCount(), 2);
    // The second Shift press takes B out of the selection at once, yet the drag that begins on B
    // still moves what remains selected. The pointer travels from 450 to 500, so A goes from 200
    // to 250 while B stays under the place where the drag began.
    press(450, 150, 0x0001 | 0x0004);
    for (int x = 460; x <= 500; x += 20)
        moveTo(x, 150, 0x0001 | 0x0004);
    release(500, 150, 0x0004);
    EXPECT_FALSE(shapeOf(b)->isSelected());
    EXPECT_EQ(where(b).x(), 450) << "the deselected shape stays";
    EXPECT_EQ(where(a).x(), 250) << "the shape still selected moves";
}

TEST_F(PointerTool, AGroupDraggedLeftStopsWhereItsOutgoingLinksMeetTheEdge) {
    WfBusProcess* p = emptyMap("Edge");
    a = addWorkflow(p, "A", 300, 150);
    b = addWorkflow(p, "B", 300, 300);
    // A's link to B bends out to the left of both.
    WfLink* l = addLink(p, a, 0, b, 0);
    // The offset is relative to the point where the link starts, so the bend lies far to the left
    // of both workflows and makes the link the leftmost part of the group.
    l->bendPoints.add(new VLocation(-200, 60));
    show(p);
    VRectangle loop, link;
    shapeOf(a)->bounds(&loop);
    shapeOf(l)->bounds(&link);
    // The distance to the edge is set by whichever reaches further left, the shape or its link. If
    // the link began at x = 40, A could move by 40 and would stop at 260, although its own body
    // still had room.
    const int leftmost = std::min(loop.left(), link.left());
    // Makes sure that the link is what stops the group. If A's own bounds reached further left,
    // the test would pass without looking at the link.
    ASSERT_LT(link.left(), loop.left());
    ASSERT_GT(leftmost, 0);
    // Pressed on A alone, dragged far to the left: the group moves until the link's
    // bounds reach the edge, and the moves beyond change nothing.
    drag(300, 150, 300 - leftmost - 200, 150);
    EXPECT_EQ(where(a).x(), 300 - leftmost);
    EXPECT_EQ(where(b).x(), 300) << "B was not dragged";
}

TEST_F(PointerTool, ALoneLinkHandleDraggedOutOfTheMapStaysOnItsEdge) {
    WfBusProcess* p = emptyMap("Handle");
    d = addDiamond(p, 200, 150);
    auto* e = addDiamond(p, 200, 350);
    WfLink* l = addLink(p, d, DIAMOND_LEFT, e, DIAMOND_LEFT);
    l->bendPoints.add(new VLocation(-100, 100)); // at (85, 250)
    show(p);
    view->selectShape(shapeOf(l), 0, nullptr);
    VLocation bend;
    auto* link = dynamic_cast<MapLink*>(shapeOf(l));
    // The press has to hit the handle exactly, so its place is asked from the curve and not worked
    // out from the bend offset.
    ASSERT_TRUE(link->getCurve().getPoint(MapCurve::HandleSecond, &bend));
    press(bend.x(), bend.y());
    moveTo(40, bend.y());
    // The first move stays inside the map and this one leaves it, as does the release at -45. The
    // handle is held at x = 0 while the pointer goes on.
    moveTo(-40, bend.y());
    release(-45, bend.y());
    // Asked again, because the variable still holds the place from before the drag.
    ASSERT_TRUE(link->getCurve().getPoint(MapCurve::HandleSecond, &bend));
    EXPECT_EQ(bend.x(), 0);
    EXPECT_EQ(undoCode(), UndoMgr::LinkHandle);
}

TEST_F(PointerTool, LinksBetweenSelectedAnchorsFollowThemAndDoNotMoveThemselves) {
    WfBusProcess* p = emptyMap("Group");
    a = addWorkflow(p, "A", 200, 150);
    b = addWorkflow(p, "B", 450, 150);
    WfLink* l = addLink(p, a, 2, b, 0);
    l->bendPoints.add(new VLocation(60, -40));
    show(p);
    // Selects the link together with its two anchors, the case in which it could be moved twice.
    view->selectAll(1);
    // The drag is (30, 20) for both anchors. The link starts at an anchor and its bend is an
    // offset, so it follows by itself. If the link were moved as well, the offset would no longer
    // be (60, -40).
    drag(200, 150, 230, 170);
    EXPECT_EQ(where(a).x(), 230);
    EXPECT_EQ(where(b).x(), 480);
    // Bend points are kept relative to the origin: the link moved with its anchors only.
    auto* bend = l->bendPoints.at<VLocation>(0);
    EXPECT_EQ(bend->x(), 60);
    EXPECT_EQ(bend->y(), -40);
    ASSERT_EQ(view->undoManager()->recordedShapes().size(), 2u) << "the two anchors, not the link";
}

// ---- rubber band

TEST_F(PointerTool, ARubberBandSelectsTheSameShapesInEitherDirection) {
    showSmallMap();
    drag(120, 100, 290, 360);
    EXPECT_TRUE(shapeOf(a)->isSelected());
    EXPECT_TRUE(shapeOf(d)->isSelected());
    EXPECT_FALSE(shapeOf(b)->isSelected());
    EXPECT_EQ(selectedCount(), 2);
    // Clears the selection between the two bands; otherwise the second result could be left over
    // from the first.
    click(650, 420);
    EXPECT_EQ(selectedCount(), 0) << "a press on empty map deselects";
    drag(290, 360, 120, 100);
    EXPECT_TRUE(shapeOf(a)->isSelected());
    EXPECT_TRUE(shapeOf(d)->isSelected());
    EXPECT_EQ(selectedCount(), 2);
    EXPECT_FALSE(view->currentTool()->isRubberBanding());
}

TEST_F(PointerTool, ABandCatchesAShapeByOneCornerOfItsBodyAndALinkOnlyWhole) {
    WfBusProcess* p = emptyMap("Band");
    a = addWorkflow(p, "A", 200, 150); // body 140..260 x 120..180
    auto* c = addDiamond(p, 400, 150);
    auto* e = addDiamond(p, 400, 350);
    WfLink* l = addLink(p, c, DIAMOND_BOTTOM, e, DIAMOND_TOP);
    show(p);
    // The band reaches from (255, 175) to (410, 300) and holds A's corner at (260, 180). Of the
    // link it holds a middle piece, since that runs from about y = 166 to 334, and both ends lie
    // outside.
    drag(255, 175, 410, 300); // A's bottom-right corner, the middle of the link
    EXPECT_TRUE(shapeOf(a)->isSelected());
    EXPECT_FALSE(shapeOf(l)->isSelected());
    click(650, 420);
    // From y = 160 to 340 the band now encloses both ends of the link.
    drag(380, 160, 420, 340);
    EXPECT_TRUE(shapeOf(l)->isSelected());
}

// ---- the right button

TEST_F(PointerTool, ARightPressOnEmptyMapKeepsTheSelection) {
    showSmallMap();
    click(200, 150);
    rightPress(650, 420);
    rightRelease(650, 420);
    EXPECT_TRUE(shapeOf(a)->isSelected());
    EXPECT_FALSE(view->currentTool()->isRubberBanding());
}

// The offset of the release from the press, and whether the pair still counts as a right click.
struct RightClickRow {
    int dx, dy;
    bool click;
};

class RightClicks : public PointerTool, public ::testing::WithParamInterface<RightClickRow> {};

TEST_P(RightClicks, OnlyAReleaseWithinSevenUnitsIsARightClick) {
    WfBusProcess* p = emptyMap("Right");
    show(p);
    // The component is added by hand after the map is shown, so that the counting shape is the one
    // that stands for it in the view.
    auto* c = new WfConditional;
    c->location.set(300, 200);
    p->addComponent(c);
    auto* counting = new CountingDiamond(view, c);
    view->addShape(counting);
    rightPress(300, 200);
    rightRelease(300 + GetParam().dx, 200 + GetParam().dy);
    // The press selects the shape in each row; the distance decides just whether the click is
    // passed on.
    EXPECT_TRUE(counting->isSelected());
    EXPECT_EQ(counting->clicks, GetParam().click ? 1 : 0);
}

// Each axis is judged by itself: (7, 7) is still a click, although its straight distance is nearly
// 10, and (-8, 3) is none because of x alone.
INSTANTIATE_TEST_SUITE_P(Threshold, RightClicks,
                         ::testing::Values(RightClickRow{0, 0, true}, RightClickRow{7, 0, true},
                                           RightClickRow{0, -7, true}, RightClickRow{7, 7, true},
                                           RightClickRow{8, 0, false}, RightClickRow{0, 8, false},
                                           RightClickRow{-8, 3, false}));

TEST_F(PointerTool, ARightDragMovesTheSelectionWithItsUndo) {
    showSmallMap();
    rightPress(200, 150);
    // Each move is pumped before the next is sent, so the tool sees a drag in steps. In total it
    // covers (50, 20), which takes A from (200, 150) to (250, 170).
    guitest::mouseMove(view->hwnd(), cx(230), cy(160), 0x0002);
    guitest::pump();
    guitest::mouseMove(view->hwnd(), cx(250), cy(170), 0x0002);
    guitest::pump();
    rightRelease(250, 170);
    EXPECT_EQ(where(a).x(), 250);
    EXPECT_EQ(where(a).y(), 170);
    EXPECT_EQ(undoCode(), UndoMgr::Move);
}

// ---- keys

TEST_F(PointerTool, EnterWithTwoShapesSelectedDoesNothing) {
    showSmallMap();
    // The argument 0 clears the selection. The 1 passed to selectShape below adds to it, where a 0
    // would select the shape alone.
    view->selectAll(0);
    view->selectShape(shapeOf(a), 1, nullptr);
    view->selectShape(shapeOf(b), 1, nullptr);
    EXPECT_EQ(view->currentTool()->enterKey(), 0);
    EXPECT_EQ(guitest::dropModalScripts(), 0);
}

// A key with its expected scroll distance and the return value of key(): 1 when the tool used the
// key, 0 when it left it alone. In dy, 99 and -99 stand for one page down or up, because the size
// of a page depends on the view.
struct ScrollKey {
    int16_t vk;
    bool shift;
    int dx, dy;
    int16_t result;
};

class ScrollKeys : public PointerTool, public ::testing::WithParamInterface<ScrollKey> {};

TEST_P(ScrollKeys, ArrowAndPageKeysMoveTheScrollBars) {
    showSmallMap();
    // Start away from the ends of both ranges.
    view->horizontal()->setPos(100);
    // setPos moves just the bar; this call brings the view to the bar's position. Both are needed
    // before the starting values are read below.
    view->scrollHorizontal();
    view->vertical()->setPos(500);
    view->scrollVertical();
    const ScrollKey k = GetParam();
    const int16_t x0 = view->scrollX, y0 = view->scrollY;
    // Shift is passed as an extra bit in the key code. A Shift+Right is therefore a different code
    // from a plain Right, and the tool scrolls nothing for it and returns 0.
    const int16_t code = int16_t(k.vk | (k.shift ? 0x4000 : 0));
    EXPECT_EQ(view->currentTool()->key(code, 0), k.result);
    const int page = view->vertical()->pageStep();
    EXPECT_EQ(view->scrollX - x0, k.dx);
    // Replaces the page markers by the real page step; other values of dy are compared as they
    // are.
    EXPECT_EQ(view->scrollY - y0, k.dy == 99 ? page : k.dy == -99 ? -page : k.dy);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollKeys,
    ::testing::Values(ScrollKey{VK_LEFT, false, -32, 0, 1}, ScrollKey{VK_RIGHT, false, 32, 0, 1},
                      ScrollKey{VK_UP, false, 0, -32, 1}, ScrollKey{VK_DOWN, false, 0, 32, 1},
                      ScrollKey{VK_PRIOR, false, 0, -99, 1}, ScrollKey{VK_NEXT, false, 0, 99, 1},
                      ScrollKey{VK_HOME, false, 0, 0, 0}, ScrollKey{VK_END, false, 0, 0, 0},
                      ScrollKey{VK_RIGHT, true, 0, 0, 0}));

// Sends the key as a window message, where the table test above calls key() directly. This covers
// the way from the window to the tool.
TEST_F(PointerTool, TheArrowKeysReachTheToolThroughTheWindow) {
    showSmallMap();
    const int16_t x0 = view->scrollX;
    key(VK_RIGHT);
    EXPECT_EQ(view->scrollX, x0 + 32);
}

// ---- keeping shapes inside the map

struct InsideRow {
    const char* what;
    int x, y;
    // Expected bounds edges; -1: not looked at.
    int left, top, right, bottom;
};

class KeepInside : public PointerTool, public ::testing::WithParamInterface<InsideRow> {};

TEST_P(KeepInside, AShapeCrossingAnEdgeEndsTwoUnitsInside) {
    WfBusProcess* p = emptyMap("Inside");
    show(p);
    VRectangle area;
    // The size of the map is taken from the view, so the rows can be written relative to its edges
    // and hold for a map of any size.
    view->mapArea(&area);
    const int w = area.right(), h = area.bottom();
    const InsideRow r = GetParam();
    // A value of 10003 means 3 units before the far edge, so on a map 2000 wide it becomes 1997.
    // Smaller values, including negative ones, are used as they are.
    auto resolve = [&](int v, int size) { return v >= 10000 ? size - (v - 10000) : v; };
    auto* c = new WfConditional;
    c->location.set(int16_t(resolve(r.x, w)), int16_t(resolve(r.y, h)));
    p->addComponent(c);
    auto* shape = new MapDiamond(view, c);
    view->addShape(shape);
    // Called directly, with no mouse involved. In the row "left" the diamond at x = 5 begins at 5
    // - 16 = -11 and is pushed 13 to the right, to 2. In the row "right" its right edge lies 13
    // beyond the map and comes back to 2 before the edge. The other axis stays unchanged.
    view->currentTool()->keepInside(shape);
    VRectangle b;
    shape->bounds(&b);
    if (r.left >= 0) {
        EXPECT_EQ(b.left(), resolve(r.left, w)) << r.what;
    }
    if (r.top >= 0) {
        EXPECT_EQ(b.top(), resolve(r.top, h)) << r.what;
    }
    if (r.right >= 0) {
        EXPECT_EQ(b.right(), resolve(r.right, w)) << r.what;
    }
    if (r.bottom >= 0) {
        EXPECT_EQ(b.bottom(), resolve(r.bottom, h)) << r.what;
    }
}

// Coordinates from 10000 on count back from the right or bottom edge. The diamond's
// bounds are 32 x 32 around its location.
INSTANTIATE_TEST_SUITE_P(Edges, KeepInside,
                         ::testing::Values(InsideRow{"inside", 300, 300, 284, 284, 316, 316},
                                           InsideRow{"left", 5, 300, 2, 284, -1, -1},
                                           InsideRow{"top", 300, 0, 284, 2, -1, -1},
                                           InsideRow{"right", 10003, 300, -1, 284, 10002, -1},
                                           InsideRow{"bottom", 300, 10000, 284, -1, -1, 10002},
                                           InsideRow{"top left corner", -40, -40, 2, 2, -1, -1},
                                           InsideRow{"bottom right corner", 10000, 10000, -1, -1,
                                                     10002, 10002}),
                         [](const ::testing::TestParamInfo<InsideRow>& info) {
                             // The test framework accepts just letters, digits and underscores in
                             // the name of a case, so "top left corner" becomes "top_left_corner".
                             // The texts in the rows must therefore stay different from each
                             // other.
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

// A point and where it is expected after clamping.
struct ClampRow {
    int x, y, ex, ey;
};

class ClampPoint : public PointerTool, public ::testing::WithParamInterface<ClampRow> {};

TEST_P(ClampPoint, APointIsHeldToTheMapArea) {
    show(emptyMap());
    VRectangle area;
    view->mapArea(&area);
    // Counts away from the map, the opposite of the helper in the test for shapes: here 10005 is 5
    // units beyond the far edge and 10000 is the edge itself.
    auto resolve = [](int v, int size) { return v >= 10000 ? size + (v - 10000) : v; };
    const ClampRow r = GetParam();
    VLocation p(int16_t(resolve(r.x, area.right())), int16_t(resolve(r.y, area.bottom())));
    // A point gets no margin as shapes do: 0 and the full width or height are allowed values, so
    // -5 becomes 0 and a point exactly on the far edge stays there.
    view->currentTool()->clampPoint(&p);
    EXPECT_EQ(p.x(), resolve(r.ex, area.right()));
    EXPECT_EQ(p.y(), resolve(r.ey, area.bottom()));
}

// From 10000 on: the map's width or height plus the rest.
INSTANTIATE_TEST_SUITE_P(Points, ClampPoint,
                         ::testing::Values(ClampRow{10, 20, 10, 20}, ClampRow{-5, 20, 0, 20},
                                           ClampRow{10, -1, 10, 0}, ClampRow{10005, 20, 10000, 20},
                                           ClampRow{30, 10001, 30, 10000},
                                           ClampRow{-9, 10009, 0, 10000},
                                           ClampRow{10000, 10000, 10000, 10000}));

// ---- property dialogs from the pointer

// The caption of the dialog a gesture opens (cancelled at once); empty when none opened.
std::string dialogOpenedBy(const std::function<void()>& gesture) {
    std::string caption;
    // Has to be set up before the gesture, because a modal dialog runs its own loop and the
    // gesture does not return until the dialog is closed. The script closes it from inside that
    // loop.
    guitest::onNextModalLoop([&](HWND dialog) {
        char text[128] = {};
        GetWindowText(dialog, text, int16_t(sizeof text));
        caption = text;
        // Posted and not sent, so the script is finished before the dialog handles its cancel.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    gesture();
    // Drops the script if no dialog took it. It refers to the local caption, so it must not stay
    // registered after this function returns, nor catch the dialog of a later gesture.
    guitest::dropModalScripts();
    return caption;
}

TEST_F(PointerTool, DoubleClicksAndEnterOpenThePropertyDialogs) {
    showSmallMap();
    map()->modified = 0;
    auto doubleClick = [&](int x, int y) {
        // The returned gesture runs after this helper has ended, so the coordinates are captured
        // by value.
        return [this, x, y] {
            // Lets time pass since the previous gesture, so that its clicks are not counted
            // together with this double click.
            guitest::pumpFor(600);
            guitest::doubleClick(view->hwnd(), cx(x), cy(y));
            guitest::pump();
        };
    };
    EXPECT_EQ(dialogOpenedBy(doubleClick(650, 420)), "Business Process Summary Information");
    EXPECT_EQ(dialogOpenedBy(doubleClick(200, 320)), "Conditional Link Definition");
    EXPECT_EQ(dialogOpenedBy(doubleClick(450, 330)), "Annotation");
    EXPECT_EQ(dialogOpenedBy(doubleClick(200, 150)), "Workflow Definition");
    // Passing no shape clears the selection. Enter then opens the same dialog as a double click on
    // empty map.
    view->selectShape(nullptr, 0, nullptr);
    EXPECT_EQ(dialogOpenedBy([&] { key(VK_RETURN); }), "Business Process Summary Information");
    view->selectShape(shapeOf(t), 0, nullptr);
    EXPECT_EQ(dialogOpenedBy([&] { key(VK_RETURN); }), "Annotation");
    // Ctrl+W opens the attributes of whatever is selected, not only of workflows.
    EXPECT_EQ(dialogOpenedBy([&] { key('W', false, true); }), "Annotation");
    view->selectShape(nullptr, 0, nullptr);
    EXPECT_EQ(dialogOpenedBy([&] { key('W', false, true); }),
              "Business Process Summary Information");
    EXPECT_EQ(map()->modified, 0) << "cancelled dialogs change nothing";
}

// ---- creation tools

TEST_F(PointerTool, AWorkflowToolPressMakesAWorkflowThereAndTheReleaseGoesBackToThePointer) {
    show(emptyMap());
    view->useLoopTool();
    EXPECT_TRUE(app->isCommandChecked(CMD_WORKFLOW_TOOL));
    press(200, 150);
    // The press alone makes the workflow; the release has not been sent yet.
    ASSERT_EQ(map()->components.count(), 1);
    auto* w = map()->components.at<WfWorkflow>(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->location.x(), 200);
    EXPECT_EQ(w->location.y(), 150);
    EXPECT_TRUE(shapeOf(w)->isSelected());
    EXPECT_EQ(undoLabel(), "&Undo Create\tCtrl+Z");
    release(200, 150);
    EXPECT_TRUE(dynamic_cast<LoopTool*>(view->currentTool()) == nullptr);
    EXPECT_TRUE(app->isCommandChecked(CMD_POINTER));
    EXPECT_EQ(undoCode(), UndoMgr::Create) << "the drop after a creation is no move";
    // Undoing the creation removes both the component and its shape, and the second undo brings
    // the component back.
    view->undoCommand();
    EXPECT_EQ(map()->components.count(), 0);
    EXPECT_EQ(view->allShapes().count(), 0);
    view->undoCommand();
    EXPECT_EQ(map()->components.count(), 1);
}

// The press that makes the workflow also takes hold of it, so the same gesture carries it on to
// (260, 180). The record stays a creation: one undo removes the workflow instead of moving it back
// to (200, 150).
TEST_F(PointerTool, ANewWorkflowIsDraggedAtOnceWithoutAMoveRecord) {
    show(emptyMap());
    view->useLoopTool();
    drag(200, 150, 260, 180);
    auto* w = map()->components.at<WfWorkflow>(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->location.x(), 260);
    EXPECT_EQ(w->location.y(), 180);
    EXPECT_EQ(undoCode(), UndoMgr::Create);
}

TEST_F(PointerTool, AWorkflowMadeAtTheEdgeIsPushedInside) {
    show(emptyMap());
    view->useLoopTool();
    // So close to the corner the body would reach over the left and the top edge. The new shape is
    // held to the same distance of 2 from the edges as in the table for keepInside.
    press(10, 5);
    release(10, 5);
    ASSERT_EQ(map()->components.count(), 1);
    VRectangle b;
    view->allShapes().at<MapShape>(0)->bounds(&b);
    EXPECT_EQ(b.left(), 2);
    EXPECT_EQ(b.top(), 2);
}

TEST_F(PointerTool, AWorkflowToolPressOnAShapeSelectsItAndMakesNothing) {
    showSmallMap();
    view->useLoopTool();
    press(450, 150);
    EXPECT_EQ(map()->components.count(), 4);
    EXPECT_TRUE(shapeOf(b)->isSelected());
    // Asked while the button is still down: the press hit an existing shape, so the tool has to
    // report that it made none.
    EXPECT_EQ(view->currentTool()->madeShape(), 0);
    release(450, 150);
}

TEST_F(PointerTool, KeepToolsKeepsTheCreationToolForTheNextPress) {
    AppSettings.KeepTools = 1;
    show(emptyMap());
    view->useDiamondTool();
    click(200, 150);
    // Without the setting the release would have gone back to the pointer, and the second click
    // would make nothing. That click is 100 units away, clear of the first diamond, which it would
    // otherwise select.
    ASSERT_TRUE(dynamic_cast<DiamondTool*>(view->currentTool()) != nullptr);
    click(300, 150);
    EXPECT_EQ(map()->components.count(), 2);
    for (VObject* o : map()->components)
        EXPECT_EQ(static_cast<WfComponent*>(o)->kind, KIND_CONDITIONAL);
}

TEST_F(PointerTool, ATextWhoseDialogIsCancelledLeavesNoTextAndNoUndo) {
    showSmallMap();
    // Leaves a record behind on purpose. Without it, the check for no record at the end would not
    // show that the cancelled creation also does away with the older move instead of bringing it
    // back.
    drag(200, 150, 210, 150); // a move record beforehand
    ASSERT_EQ(undoCode(), UndoMgr::Move);
    view->useTextTool();
    guitest::onNextModalLoop([](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    click(330, 250);
    guitest::dropModalScripts();
    EXPECT_EQ(map()->components.count(), 4);
    EXPECT_EQ(view->allShapes().count(), 4);
    EXPECT_FALSE(view->undoManager()->hasRecord());
    EXPECT_TRUE(dynamic_cast<TextTool*>(view->currentTool()) == nullptr);
}

TEST_F(PointerTool, ACancelledTextTakesOnlyItselfAwayFromAShiftExtendedSelection) {
    showSmallMap();
    click(200, 150);
    view->useTextTool();
    guitest::onNextModalLoop([](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    // The dialog comes up with the release and not with the press: at this point the new text
    // still exists and is selected beside A.
    press(330, 250, 0x0001 | 0x0004);
    EXPECT_EQ(selectedCount(), 2) << "Shift keeps the workflow selected beside the new text";
    release(330, 250, 0x0004);
    guitest::dropModalScripts();
    EXPECT_EQ(map()->components.count(), 4);
    // Cancelling has to remove the new text and not simply whatever is selected, or the workflow
    // would be deleted with it.
    EXPECT_TRUE(map()->components.contains(a));
    EXPECT_TRUE(shapeOf(a)->isSelected());
    EXPECT_EQ(selectedCount(), 1);
}

TEST_F(PointerTool, TheToolCommandsCheckTheirItemsAndMakeTheirTools) {
    show(emptyMap());
    const int16_t items[] = {CMD_WORKFLOW_TOOL, CMD_CONDITIONAL_TOOL, CMD_TEXT_TOOL,
                             CMD_NORMAL_FLOW,   CMD_EXCEPTION_FLOW,   CMD_POINTER};
    // Checks the six items together, so an item left checked by the previous tool is noticed too,
    // and compares the runtime class name of the current tool.
    auto expectOnly = [&](int16_t item, const char* toolClass) {
        for (int16_t other : items)
            EXPECT_EQ(app->isCommandChecked(other) != 0, other == item)
                << toolClass << " " << other;
        EXPECT_STREQ(view->currentTool()->iam()->name(), toolClass);
    };
    view->useLoopTool();
    expectOnly(CMD_WORKFLOW_TOOL, "LoopTool");
    view->useDiamondTool();
    expectOnly(CMD_CONDITIONAL_TOOL, "DiamondTool");
    view->useTextTool();
    expectOnly(CMD_TEXT_TOOL, "TextTool");
    view->useNormalLinkTool();
    expectOnly(CMD_NORMAL_FLOW, "MapTool");
    // The two flow commands keep a MapTool as the current tool and set a link tool beside it, so
    // the class name cannot tell them from the pointer. Going back to the pointer has to clear
    // that link tool, as the last line checks.
    EXPECT_NE(view->currentLinkTool(), nullptr);
    view->useExceptionLinkTool();
    expectOnly(CMD_EXCEPTION_FLOW, "MapTool");
    view->usePointerTool();
    expectOnly(CMD_POINTER, "MapTool");
    EXPECT_EQ(view->currentLinkTool(), nullptr);
}

} // namespace
