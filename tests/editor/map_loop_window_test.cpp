// The workflow loop in a map window: what it paints into the window's retained image, its
// drag outline, its fonts from the window and the main window, resizing against the map
// area, the selection of what a collapsed workflow hides, and how far its labels reach.
#include "MapViewFixture.h"

#include "editor/MapFont.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "editor/UndoMgr.h"
#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "platform/base/VRectangle.h"
#include "platform/win/Message.h"
#include "tests/platform/gui/MetafileRecords.h"

#include <set>

namespace {

// The tests compare whole pixels exactly against these values, so a blended or slightly different
// shade does not count as a match. The red has a red part of 127, not 255, because that is what
// phase colour 8 paints in the tests below.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(127, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkGray = RGB(110, 110, 110);

// SetUp() builds a map with one workflow centred on (200, 150) and 120 by 60 in size, so its
// ellipse spans 140 to 260 across and 120 to 180 down. Most expected coordinates below follow from
// these numbers. The window is not opened yet: a test first changes the model as it needs and then
// calls show(), which fills view and loop. Until then both pointers are null.
class LoopWindowTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        process = emptyMap("Loops");
        workflow = addWorkflow(process, "Order", 200, 150);
        workflow->setWidth(120);
        workflow->setHeight(60);
    }
    // Opens the window on the map and paints it.
    void show() {
        view = open(process);
        loop = dynamic_cast<MapLoop*>(view->shapeOf(workflow));
        ASSERT_NE(loop, nullptr);
        repaint();
    }
    // Tests that assign model or view fields directly call this afterwards, since they read pixels
    // from the window and need the new state painted there first.
    void repaint() {
        view->update();
        guitest::pump();
    }
    // The pixel at a point of the map: at 100 % the map's left edge is 50 pixels in.
    COLORREF at(int x, int y) const { return guitest::pixel(view->hwnd(), x + 50, y) & 0xFFFFFF; }
    // The colours met in a rectangle of the map.
    std::set<COLORREF> colorsIn(const VRectangle& r) const {
        // The right and bottom edges are left out, so a box from 175 to 180 reads columns 175 to
        // 179. An empty rectangle gives an empty set, and anyIn() then answers false for every
        // colour.
        std::set<COLORREF> seen;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                seen.insert(at(x, y));
        return seen;
    }
    bool anyIn(const VRectangle& r, COLORREF c) const { return colorsIn(r).count(c) > 0; }
    // Drives a drag through the window's port as the pointer tool does.
    struct Drag {
        // The drag holds only a reference to the fixture. The state between press, move and
        // release lives in the loop and in the window's port, so the three calls belong together
        // in that order.
        LoopWindowTest& t;
        // Opens the port and leaves it open for the moves that follow; release() closes it. A test
        // that presses without releasing has to close the port itself.
        int16_t press(int16_t x, int16_t y) {
            MapPort* p = t.view->mapPort();
            p->open();
            p->setWindowOrg(t.view->scrollX, t.view->scrollY);
            p->useXform(1);
            VLocation a(x, y);
            // mouseDn() reports here which handle was hit. In the tests below 1 is the
            // bottom-right handle and 0 means the press starts a move; the -1 shows through only
            // if nothing was written.
            int16_t handle = -1;
            t.loop->mouseDn(&a, p, &handle);
            return handle;
        }
        // Draws on the port that press() opened and set to the scroll position, so it is called
        // only between press() and release().
        void move(int16_t x, int16_t y) {
            VLocation a(x, y);
            t.loop->mouseMv(&a, t.view->mapPort());
        }
        void release(int16_t x, int16_t y) {
            VLocation a(x, y);
            t.loop->mouseUp(&a, t.view->mapPort());
            // Closing here pairs with the open in press() and lets the same Drag start another
            // press, as the resize test does three times.
            t.view->mapPort()->close();
        }
    };
    Drag drag() { return Drag{*this}; }

    WfBusProcess* process{nullptr};
    WfWorkflow* workflow{nullptr};
    MapView* view{nullptr};
    MapLoop* loop{nullptr};
};

// ---- Painting ---------------------------------------------------------------------------

TEST_F(LoopWindowTest, TheArcsAndArrowheadsAreWhereTheLoopPutsThem) {
    workflow->phaseColours[1] = 8; // Negotiation red
    show();
    // The ellipse is (140, 120, 260, 180); the arcs cross the axes' neighbourhoods.
    EXPECT_TRUE(anyIn(VRectangle(Corners, 175, 120, 180, 126), kBlue)); // Preparation
    // At x = 220, 20 right of the centre, the ellipse lies 30 * sqrt(1 - (20/60)^2), about 28,
    // above it. That is near y = 122, inside rows 120 to 125.
    EXPECT_TRUE(anyIn(VRectangle(Corners, 220, 120, 225, 126), kRed));  // Negotiation
    // The upper left quarter must stay free of red, which shows that the colour was applied to one
    // phase and not to the whole ring.
    EXPECT_FALSE(anyIn(VRectangle(Corners, 175, 120, 180, 126), kRed));
    EXPECT_TRUE(anyIn(VRectangle(Corners, 220, 174, 225, 181), kBlue)); // Performance
    // Inside the ellipse nothing is drawn but labels.
    EXPECT_EQ(at(200, 170), kWhite);
    // The Preparation arrowhead (194, 118), (198, 120), (194, 123), filled blue.
    EXPECT_EQ(at(195, 120), kBlue);
    // The Negotiation arrowhead at the right end, filled red.
    EXPECT_EQ(at(259, 146), kRed);
    // Outside the ring box nothing of the loop itself.
    EXPECT_EQ(at(200, 110), kWhite);
}

TEST_F(LoopWindowTest, ThePhasesWithoutALineShowNoArcNorArrowhead) {
    // Style 4 draws no line for its phase. The box checked for absence runs to x = 195, so it
    // takes in the start of the arrowhead at 194 as well as the arc, while the neighbouring phase
    // keeps its blue.
    workflow->phaseLineStyles[0] = 4;
    show();
    EXPECT_FALSE(anyIn(VRectangle(Corners, 150, 118, 196, 128), kBlue));
    EXPECT_TRUE(anyIn(VRectangle(Corners, 205, 118, 250, 128), kBlue));
}

TEST_F(LoopWindowTest, TheNameTitleIsUnderlinedInsideTheNameBoxAndTheFontIsLeftAsItWas) {
    show();
    VRectangle name;
    loop->nameBox(&name);
    EXPECT_TRUE(anyIn(name, kBlack));
    // The title is painted underlined, but the loop's own font must not keep that attribute after
    // painting, or later uses of the font would be underlined too.
    EXPECT_FALSE(loop->getFont()->underline());
    // Four rows directly under the box: an underline that fell outside the name box would leave
    // black here.
    VRectangle below(Corners, name.left(), name.bottom(), name.right(), name.bottom() + 4);
    EXPECT_FALSE(anyIn(below, kBlack));
}

TEST_F(LoopWindowTest, CustomerAndPerformerStandBesideTheRingBox) {
    workflow->customer.puts("Buyer");
    workflow->performer.puts("Seller");
    show();
    VRectangle customer, performer;
    ASSERT_EQ(loop->customerBox(&customer, nullptr, nullptr), 1);
    ASSERT_EQ(loop->performerBox(&performer, nullptr, nullptr), 1);
    // The ring box is the ellipse grown by 4 on each side, so 140 - 4 = 136 and 260 + 4 = 264. The
    // labels end and begin exactly on those edges.
    EXPECT_EQ(customer.right(), 136);
    EXPECT_EQ(performer.left(), 264);
    EXPECT_TRUE(anyIn(customer, kBlack));
    EXPECT_TRUE(anyIn(performer, kBlack));
    // The bounds take both in.
    VRectangle b;
    loop->bounds(&b);
    EXPECT_EQ(b.left(), customer.left());
    EXPECT_EQ(b.right(), performer.right());
}

TEST_F(LoopWindowTest, TheTotalIsDarkGrayAndThePhaseFiguresInTheirColours) {
    process->dataDisplay = 1;
    workflow->cycleTimes.setPhases(CycleTime(2, 3, 15, 1), CycleTime(0, 4, 0, 1),
                                   CycleTime(1, 0, 50, 1), CycleTime(0, 0, 20, 1));
    workflow->phaseColours[1] = 8;
    show();
    VRectangle total;
    loop->totalBox(&total);
    EXPECT_TRUE(anyIn(total, kDarkGray));
    VString texts[4];
    int16_t flags[4];
    // The texts are fetched first because phaseBox() is given the text of the label whose box it
    // works out.
    ASSERT_EQ(loop->phaseTexts(texts, flags), 1);
    VRectangle box;
    ASSERT_EQ(loop->phaseBox(1, &box, nullptr, texts[1].gets()), 1);
    EXPECT_TRUE(anyIn(box, kRed));
    ASSERT_EQ(loop->phaseBox(0, &box, nullptr, texts[0].gets()), 1);
    EXPECT_TRUE(anyIn(box, kBlue));
    // Preparation keeps its default blue although Negotiation was recoloured, so each figure
    // follows its own phase.
    EXPECT_FALSE(anyIn(box, kRed));
}

TEST_F(LoopWindowTest, ASelectedLoopShowsItsHandlesAtTheCornersOfItsBounds) {
    show();
    loop->select(1);
    repaint();
    VRectangle b;
    loop->bounds(&b);
    // Right and bottom are exclusive, so 4 back from them mirrors 3 in from left and top. Bounds
    // from 136 to 264 would be probed at columns 139 and 260, each the fourth pixel from its edge.
    for (auto [x, y] : {std::pair{b.left() + 3, b.top() + 3},
                        {b.left() + 3, b.bottom() - 4},
                        {b.right() - 4, b.top() + 3},
                        {b.right() - 4, b.bottom() - 4}})
        EXPECT_EQ(at(x, y), kBlack) << x << "," << y;
}

TEST_F(LoopWindowTest, TheMissingMarkShowsOnlyInTheMissingInformationView) {
    show(); // no customer, performer nor conditions: information is missing
    VRectangle corner(Corners, 240, 165, 260, 180);
    // The comparison is between sets of colours, so it notices a colour that appears or vanishes,
    // not one that merely moves. This first set, taken in the default view, is the reference for
    // both later checks.
    const std::set<COLORREF> plain = colorsIn(corner);
    view->viewFilter = 3;
    repaint();
    EXPECT_NE(colorsIn(corner), plain);
    view->viewFilter = 1;
    repaint();
    EXPECT_EQ(colorsIn(corner), plain);
}

TEST_F(LoopWindowTest, ACollapsedWorkflowDrawsWiderArcs) {
    // Blue pixels down the column x = 160, where the Preparation arc crosses it.
    auto blueDown = [&] {
        // At x = 160, 40 left of the centre, the ellipse is about 22 above it, near y = 128. Rows
        // 110 to 134 therefore hold the whole thickness of the arc, and the count measures how
        // thick it is.
        int n = 0;
        for (int y = 110; y < 135; ++y)
            n += at(160, y) == kBlue;
        return n;
    };
    show();
    const int thin = blueDown();
    workflow->collapsed = 1;
    repaint();
    EXPECT_GT(blueDown(), thin);
}

TEST_F(LoopWindowTest, OnAPrinterTheTotalIsBlack) {
    process->dataDisplay = 1;
    // Set before show() so that the first paint already uses the printer colours; the dark gray of
    // the screen must then be gone from the box altogether.
    AppSettings.onScreen = 0; // the printer form
    show();
    VRectangle total;
    loop->totalBox(&total);
    EXPECT_TRUE(anyIn(total, kBlack));
    EXPECT_FALSE(anyIn(total, kDarkGray));
}

TEST_F(LoopWindowTest, InAMetafileTheNameIsCentredInItsBox) {
    show();
    MapMetafile mf;
    MapPort port(&mf, view);
    port.setMetafileMode(1);
    port.open();
    loop->draw(&port);
    port.close();
    // TEXTOUT: count, the text's bytes in three words, y, x.
    std::vector<MetaRecord> texts = recordsOf(metafileRecords(mf.metafile()), 0x0521);
    // Customer and performer have no names here, so the workflow's name is the only text expected
    // in the record list.
    ASSERT_EQ(texts.size(), 1u);
    const MetaRecord& name = texts[0];
    ASSERT_EQ(name.at(0), 5); // "Order"
    int16_t w = 0, h = 0;
    {
        // Measures the name with the loop's font on a port of the window, in a block of its own,
        // so that the expected position does not come from the metafile being checked.
        MapPort measure(view);
        measure.open();
        measure.useFont(loop->getFont());
        measure.textSize("Order", &w, &h);
        measure.useFont(nullptr);
        measure.close();
    }
    VRectangle box;
    loop->nameBox(&box);
    // Five bytes are padded to six, which fill words 1 to 3; y is therefore word 4 and x word 5.
    // Both give the top left of the text, so half the measured size is taken from the centre, with
    // integer division: a width of 31 moves x by 15.
    EXPECT_EQ(name.at(5), box.centerX() - w / 2);
    EXPECT_EQ(name.at(4), box.centerY() - h / 2);
}

TEST_F(LoopWindowTest, ACancelledPropertyDialogLeavesTheMapAsItWas) {
    show();
    // Building the map may have set these flags, so they are cleared first; any value other than 0
    // afterwards comes from the dialog.
    process->modified = 0;
    process->recalcNeeded = 0;
    // The workflow dialog runs modally: the user cancels it.
    guitest::onNextModalLoop([](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    // This call returns only when the modal dialog ends, which is why the cancelling callback has
    // to be registered before it.
    loop->editProperties(0);
    EXPECT_EQ(process->modified, 0);
    EXPECT_EQ(process->recalcNeeded, 0);
    EXPECT_EQ(loop->hasValidBounds(), 1); // measured again after the dialog
}

// ---- Dragging ---------------------------------------------------------------------------

TEST_F(LoopWindowTest, DrawingAndErasingTheDragOutlineLeavesTheImageUnchanged) {
    show();
    loop->select(1);
    repaint();
    // Taken after the selection has been painted, so the handles belong to the reference image and
    // only the drag outline can make a difference.
    const std::vector<COLORREF> before = guitest::pixels(view->hwnd());
    Drag d = drag();
    d.press(200, 150);
    d.move(230, 170);
    EXPECT_NE(guitest::pixels(view->hwnd()), before);
    d.move(260, 180);
    d.release(260, 180);
    // Compared before any repaint, so the loop still stands at its old place in the image although
    // the model has moved. What is tested is that each outline was removed without a trace.
    EXPECT_EQ(guitest::pixels(view->hwnd()), before);
    EXPECT_EQ(workflow->location.x(), 260);
    EXPECT_EQ(workflow->location.y(), 180);
}

TEST_F(LoopWindowTest, AMovedLoopShiftsItsCachedBounds) {
    show();
    VRectangle b0;
    loop->bounds(&b0);
    ASSERT_EQ(loop->hasValidBounds(), 1);
    Drag d = drag();
    d.press(200, 150);
    d.move(210, 155);
    d.release(215, 157);
    // The cached bounds stay valid through the whole drag: they are shifted along with the loop
    // instead of being thrown away and measured again.
    EXPECT_EQ(loop->hasValidBounds(), 1);
    VRectangle b1;
    loop->bounds(&b1);
    // The release point decides, not the last move: 215 - 200 = 15 and 157 - 150 = 7, where the
    // move to (210, 155) alone would have given 10 and 5.
    EXPECT_EQ(b1.left(), b0.left() + 15);
    EXPECT_EQ(b1.bottom(), b0.bottom() + 7);
}

TEST_F(LoopWindowTest, AResizeIsRecordedOnlyWhenTheWidthChanged) {
    show();
    loop->select(1);
    VRectangle b;
    loop->bounds(&b);
    Drag d = drag();
    EXPECT_EQ(d.press(b.right() - 2, b.bottom() - 2), 1);
    // A press and release on the handle without movement must leave no undo record.
    d.release(b.right() - 2, b.bottom() - 2);
    EXPECT_FALSE(view->undoManager()->hasRecord());
    d.press(b.right() - 2, b.bottom() - 2);
    d.move(b.right() + 8, b.bottom() - 2);
    d.move(b.right() - 2, b.bottom() - 2); // back to the start width
    d.release(b.right() - 2, b.bottom() - 2);
    EXPECT_EQ(workflow->width(), 120);
    // The width did change during the drag, but start and end are equal, so there is nothing to
    // undo. The decision is made by comparing widths, not by whether a move took place.
    EXPECT_FALSE(view->undoManager()->hasRecord());
    d.press(b.right() - 2, b.bottom() - 2);
    d.move(b.right() + 8, b.bottom() - 2);
    d.release(b.right() + 8, b.bottom() - 2);
    // The loop grows on both sides of its centre, so 10 pixels of pointer travel add 20: 120 + 2 *
    // 10 = 140.
    EXPECT_EQ(workflow->width(), 140);
    EXPECT_EQ(view->undoManager()->recordCode(), UndoMgr::Resize);
}

TEST_F(LoopWindowTest, AHandlePressWithAnotherShapeSelectedMoves) {
    WfWorkflow* other = addWorkflow(process, "Other", 500, 300);
    show();
    loop->select(1);
    view->shapeOf(other)->select(1);
    VRectangle b;
    loop->bounds(&b);
    // The same spot gives handle 1 when the loop is selected alone. With two shapes selected the
    // press has to start a move of the selection, so it reports 0.
    EXPECT_EQ(drag().press(b.right() - 2, b.bottom() - 2), 0);
    EXPECT_EQ(loop->isResizing(), 0);
    // No release follows here, so the port opened by press() is closed by hand.
    view->mapPort()->close();
}

TEST_F(LoopWindowTest, GrowingTowardTheEdgeOfTheMapStopsThere) {
    workflow->location.set(100, 60);
    show();
    loop->select(1);
    VRectangle b;
    loop->bounds(&b);
    Drag d = drag();
    d.press(b.left() + 1, b.top() + 1); // top-left
    // From one pixel inside the corner this is 201 to the left, which unchecked would ask for 120
    // + 2 * 201 = 522. Around a centre at x = 100 that would reach far past the left edge of the
    // map.
    d.move(b.left() - 200, b.top() + 1);
    d.release(b.left() - 200, b.top() + 1);
    // Drops the cached bounds so that the checks below use freshly measured ones and not values
    // carried along by the drag.
    loop->invalidateBounds();
    VRectangle after;
    loop->bounds(&after);
    EXPECT_GE(after.left(), 0);
    EXPECT_GE(after.top(), 0);
    EXPECT_GT(workflow->width(), 120);
    // A resize sets the height to half the width, also when the edge of the map has cut the growth
    // short.
    EXPECT_EQ(workflow->height(), workflow->width() / 2);
}

TEST_F(LoopWindowTest, ShrinkingBelowTheMinimumLeavesEighty) {
    show();
    loop->select(1);
    VRectangle b;
    loop->bounds(&b);
    Drag d = drag();
    d.press(b.right() - 2, b.bottom() - 2);
    d.move(b.right() - 32, b.bottom() - 22); // 120 - 60: held at 80
    EXPECT_EQ(workflow->width(), 80);
    // The bounds are at least the ring box, 128 wide, so the pointer travels 126 or more and asks
    // for at most 120 - 252. Such a width is ignored, unlike a small positive one, which is raised
    // to 80.
    d.move(b.left(), b.top()); // a negative width: refused, the last size stays
    d.release(b.left(), b.top());
    EXPECT_EQ(workflow->width(), 80);
    EXPECT_EQ(workflow->height(), 40);
}

// ---- Fonts ------------------------------------------------------------------------------

TEST_F(LoopWindowTest, WithoutFontsOfItsOwnTheLoopTakesTheMainWindowsDefault) {
    // Changed before show(), because the loop gets its font when the window is opened on the map.
    app->defaultWorkflowFont->face("Courier New");
    app->defaultWorkflowFont->pointSize(11);
    show();
    ASSERT_NE(loop->getFont(), nullptr);
    EXPECT_STREQ(loop->getFont()->face(), "Courier New");
    EXPECT_EQ(loop->getFont()->pointSize(), 11);
    // The size is also written back into the workflow, which had no font of its own, so model and
    // shape agree.
    EXPECT_EQ(workflow->fontSize, 11);
}

TEST_F(LoopWindowTest, TheMapsDefaultFontComesBeforeTheMainWindows) {
    // The main window's default font stays in place here, so the test shows which of the two wins
    // when both exist.
    process->workflowFont.face.puts("Times New Roman");
    process->workflowFont.pointSize = 14;
    show();
    EXPECT_STREQ(loop->getFont()->face(), "Times New Roman");
    EXPECT_EQ(loop->getFont()->pointSize(), 14);
}

TEST_F(LoopWindowTest, AShapeWithoutAFontPaintsInTheFallbackAndAMainWindowWithoutFontsIsNoHarm) {
    delete app->defaultWorkflowFont;
    // Set to null after the delete so that nothing afterwards uses or frees the old font; the null
    // also is the case under test.
    app->defaultWorkflowFont = nullptr;
    delete app->defaultTextFont;
    app->defaultTextFont = nullptr;
    show();
    ASSERT_NE(loop->getFont(), nullptr);
    EXPECT_STREQ(loop->getFont()->face(), "Arial");
    // A previous font must exist even before the first change, since undoFontChange() goes back to
    // it.
    ASSERT_NE(loop->getPreviousFont(), nullptr);
    MapFont other("Arial", 16, 1, 0, 0, 0);
    EXPECT_EQ(loop->setFont(&other), 1);
    loop->undoFontChange();
    // The undo returns from 16 points to the 10 of the fallback font.
    EXPECT_EQ(loop->getFont()->pointSize(), 10);
}

TEST_F(LoopWindowTest, LabelBoxesKeepTheirSizeAtEveryZoom) {
    workflow->customer.puts("The buying department");
    show();
    VRectangle atFull;
    ASSERT_EQ(loop->customerBox(&atFull, nullptr, nullptr), 1);
    for (int16_t level : {int16_t(2), int16_t(6)}) {
        view->zoomLevel = level;
        view->applyZoom();
        // Makes the shapes measure again at the new zoom; boxes kept from full size would let the
        // comparison pass without testing anything.
        view->invalidateBounds();
        guitest::pump();
        VRectangle zoomed;
        ASSERT_EQ(loop->customerBox(&zoomed, nullptr, nullptr), 1);
        // Sizes are compared in map coordinates. Layout and bounds rely on a label taking the same
        // room at each zoom level.
        EXPECT_EQ(zoomed.width(), atFull.width()) << level;
        EXPECT_EQ(zoomed.height(), atFull.height()) << level;
    }
}

// ---- Extent -----------------------------------------------------------------------------

TEST_F(LoopWindowTest, PhaseLabelsWidenTheBoundsBySevenAndAcceptanceBySevenMore) {
    process->dataDisplay = 1;
    process->inputModel = 0;
    workflow->cycleTimes.setPhases(CycleTime(0, 0, 0, 0), CycleTime(0, 0, 0, 0),
                                   CycleTime(0, 0, 0, 0), CycleTime(9, 9, 59, 1));
    // The window is opened without show(), since this test asks only for computed boxes and reads
    // no pixels.
    view = open(process);
    loop = dynamic_cast<MapLoop*>(view->shapeOf(workflow));
    // Customer and performer labels stand beside the ring box and could themselves set the left
    // and right bounds, so they are switched off.
    view->showCustomerPerformer = 0;
    view->invalidateBounds();
    VString texts[4];
    int16_t flags[4];
    loop->phaseTexts(texts, flags);
    VRectangle acceptance, negotiation;
    ASSERT_EQ(loop->phaseBox(3, &acceptance, nullptr, texts[3].gets()), 1);
    ASSERT_EQ(loop->phaseBox(1, &negotiation, nullptr, texts[1].gets()), 1);
    VRectangle b;
    loop->bounds(&b);
    // Seven is the margin that phase labels get on either side; the Acceptance label gets a second
    // seven on the left while times are shown.
    EXPECT_EQ(b.left(), acceptance.left() - 7 - 7);
    // The ring box ends at 264, so the Negotiation label counts only where it reaches further than
    // that.
    EXPECT_EQ(b.right(), std::max<int>(264, negotiation.right() + 7));
    // With values the Acceptance label adds only its own seven.
    process->dataDisplay = 2;
    // The view has a dataDisplay beside the map's, so with the window already open both are set,
    // and the bounds are invalidated to be measured anew.
    view->dataDisplay = 2;
    view->invalidateBounds();
    loop->phaseTexts(texts, flags);
    ASSERT_EQ(loop->phaseBox(3, &acceptance, nullptr, texts[3].gets()), 1);
    loop->bounds(&b);
    EXPECT_EQ(b.left(), std::min<int>(136, acceptance.left() - 7));
}

TEST_F(LoopWindowTest, WithoutADataDisplayNoFigureWidensTheBounds) {
    view = open(process);
    loop = dynamic_cast<MapLoop*>(view->shapeOf(workflow));
    view->dataDisplay = 0;
    view->invalidateBounds();
    VRectangle b;
    loop->bounds(&b);
    // With no figures the bounds are just the ring box: the ellipse (140, 120, 260, 180) grown by
    // 4 gives (136, 116, 264, 184).
    EXPECT_EQ(b.left(), 136);
    EXPECT_EQ(b.top(), 116);
    EXPECT_EQ(b.right(), 264);
    EXPECT_EQ(b.bottom(), 184);
}

// A map in which the workflow is a subordinate of the Primary Workflow: started at the
// primary's P:Agree through its own C:Initiate, returning, when returns is set, through its
// C:Declare Satisfaction at the primary's P:Report Completion. Computed without a finding.
void startFromPrimary(WfBusProcess* p, WfWorkflow* primary, WfWorkflow* child, bool returns) {
    // Names both ends by text, whereas linkOf() further down sets positions directly. The callers
    // run checkAndRecalculate(1) after adding the links and before reading any phase figures.
    auto link = [&](WfWorkflow* from, const char* origin, WfWorkflow* to, const char* target) {
        auto* l = new WfLink;
        l->originId = from->id;
        l->targetId = to->id;
        l->originText.puts(origin);
        l->targetText.puts(target);
        p->addComponent(l);
    };
    link(primary, "P:Agree", child, "C:Initiate");
    if (returns)
        link(child, "C:Declare Satisfaction", primary, "P:Report Completion");
}

TEST_F(LoopWindowTest, APhaseBeforeTheStartHasNoLabelAndTheOthersKeepTheirPlaces) {
    WfWorkflow* primary = addWorkflow(process, "Primary", 500, 150);
    primary->primary = 1;
    // The primary is marked twice, by its own flag and by the map's primaryId, and the tests here
    // keep the two in step.
    process->primaryId = primary->id;
    process->inputModel = 0;
    process->dataDisplay = 1;
    for (WfWorkflow* w : {primary, workflow})
        w->cycleTimes.setPhases(CycleTime(1, 0, 0, 1), CycleTime(1, 0, 0, 1), CycleTime(1, 0, 0, 1),
                                CycleTime(1, 0, 0, 1));
    startFromPrimary(process, primary, workflow, true);
    process->checkAndRecalculate(1);
    // The figures below mean something only if the map was computed without errors, so the test
    // stops here otherwise.
    ASSERT_EQ(process->countErrors(), 0);
    show();
    view->showCustomerPerformer = 0;
    view->invalidateBounds();
    VString texts[4];
    int16_t flags[4];
    ASSERT_EQ(loop->phaseTexts(texts, flags), 1);
    // Started at Initiate: Preparation lies before the start.
    EXPECT_EQ(flags[0] & PHASE_BEFORE_START, PHASE_BEFORE_START);
    // A phase before the start has an empty text, not a zero figure.
    EXPECT_TRUE(texts[0].empty());
    EXPECT_FALSE(texts[1].empty());
    // The Negotiation label stands where it stands with every phase shown: right of the
    // top of the ring box.
    VRectangle negotiation;
    ASSERT_EQ(loop->phaseBox(1, &negotiation, nullptr, texts[1].gets()), 1);
    // The ring box is 128 by 68 around (200, 150). The label starts a third of the width right of
    // the centre, 200 + 42 = 242, and at the top edge, 150 - 34 = 116.
    EXPECT_EQ(negotiation.left(), 200 + 128 / 3);
    EXPECT_EQ(negotiation.top(), 150 - 68 / 2);
    // Nothing is drawn where the Preparation label would stand, and it adds nothing to the
    // bounds: above the ring box only the Negotiation label reaches out.
    VRectangle preparation;
    // The phase has no text of its own, so a sample figure is passed to find out where its label
    // would have stood.
    ASSERT_EQ(loop->phaseBox(0, &preparation, nullptr, "0:0:0"), 1);
    repaint();
    // (Its upper rows: the arc passes below them.)
    const VRectangle upper(Corners, preparation.left(), preparation.top(), preparation.right(),
                           int16_t(preparation.top() + 8));
    EXPECT_EQ(colorsIn(upper), std::set<COLORREF>{kWhite});
    // The same upper rows of a label that is shown hold more than one colour, so the white found
    // above is not just the result of looking at rows that text never reaches.
    EXPECT_GT(colorsIn(VRectangle(Corners, negotiation.left(), negotiation.top(),
                                  negotiation.right(), int16_t(negotiation.top() + 8)))
                  .size(),
              1u);
    // The bounds are the ring box and the three other labels, seven wider on either side
    // (and Acceptance's seven more on the left).
    int left = 136, top = 116, right = 264, bottom = 184;
    // Starts at 1 to leave Preparation out. The margin widens the bounds only sideways: 7 for each
    // label and 14 on the left for phase 3, while top and bottom take the boxes as they are.
    for (int16_t q = 1; q < 4; ++q) {
        VRectangle box;
        ASSERT_EQ(loop->phaseBox(q, &box, nullptr, texts[q].gets()), 1);
        left = std::min<int>(left, box.left() - 7 - (q == 3 ? 7 : 0));
        top = std::min<int>(top, box.top());
        right = std::max<int>(right, box.right() + 7);
        bottom = std::max<int>(bottom, box.bottom());
    }
    VRectangle b;
    loop->bounds(&b);
    EXPECT_EQ(b.left(), left);
    EXPECT_EQ(b.top(), top);
    EXPECT_EQ(b.right(), right);
    EXPECT_EQ(b.bottom(), bottom);
}

TEST_F(LoopWindowTest, TheValueTotalHoldsWhatSubprocessesThatDoNotReturnAdd) {
    WfWorkflow* primary = addWorkflow(process, "Primary", 500, 150);
    primary->primary = 1;
    process->primaryId = primary->id;
    process->inputModel = 0;
    for (WfWorkflow* w : {primary, workflow}) {
        w->cycleTimes.setPhases(CycleTime(1, 0, 0, 1), CycleTime(1, 0, 0, 1), CycleTime(1, 0, 0, 1),
                                CycleTime(1, 0, 0, 1));
        w->values.setPhases(CycleCost(10.0, 0, 1), CycleCost(20.0, 0, 1), CycleCost(30.0, 0, 1),
                            CycleCost(40.0, 0, 1));
    }
    // The child does not return to the primary, which is the case in which its value is not part
    // of the primary's phases but is added apart.
    startFromPrimary(process, primary, workflow, false);
    process->checkAndRecalculate(1);
    ASSERT_EQ(process->countErrors(), 0);
    process->dataDisplay = 2;
    view = open(process);
    auto* primaryLoop = dynamic_cast<MapLoop*>(view->shapeOf(primary));
    ASSERT_NE(primaryLoop, nullptr);
    CycleCost extra;
    // The primary must report such an additional value, or the total below would not show whether
    // it is included.
    ASSERT_EQ(primary->getAdditionalValue(extra), 1);
    CycleCost phases[4];
    int16_t flags[4];
    primary->getPhaseValues(phases, flags);
    CycleCost sum(0.0);
    // Phases before the start are skipped, as the total is expected to leave them out too.
    for (int q = 0; q < 4; ++q)
        if (!(flags[q] & PHASE_BEFORE_START))
            sum = sum + phases[q];
    VString total, expected;
    ASSERT_EQ(primaryLoop->totalText(&total), 1);
    // The expected text goes through the map's own money format, so the comparison does not depend
    // on currency or decimals.
    process->formatMoney((sum + extra).value, expected);
    EXPECT_STREQ(total.gets(), expected.gets());
    // Cycle times have no such part: the total is the phases' sum.
    view->dataDisplay = 1;
    // Only the view was switched to 1 while the map still has 2, so totalText() has to follow the
    // view's setting.
    CycleTime times[4];
    primary->getPhaseCycleTimes(times, flags);
    CycleTime timeSum;
    for (int q = 0; q < 4; ++q)
        if (!(flags[q] & PHASE_BEFORE_START))
            timeSum = timeSum + times[q];
    VString expectedTime;
    timeSum.format(expectedTime);
    ASSERT_EQ(primaryLoop->totalText(&total), 1);
    EXPECT_STREQ(total.gets(), expectedTime.gets());
}

// ---- Selection of a collapsed workflow --------------------------------------------------

WfLink* linkOf(WfBusProcess* p, WfWorkflow* from, WfWorkflow* to) {
    auto* l = new WfLink;
    l->originId = from->id;
    l->targetId = to->id;
    // The link owns its two positions through unique pointers; the link itself is handed to the
    // map, and the returned pointer serves the tests for finding its shape.
    l->originPosition = std::make_unique<WfPosition>(END_ORIGIN, 0, 2);
    l->targetPosition = std::make_unique<WfPosition>(END_TARGET, 0, 0);
    p->addComponent(l);
    return l;
}

TEST_F(LoopWindowTest, SelectingACollapsedWorkflowSelectsWhatItHides) {
    WfWorkflow* primary = addWorkflow(process, "Primary", 400, 400);
    primary->primary = 1;
    process->primaryId = primary->id;
    WfWorkflow* child = addWorkflow(process, "Child", 600, 400);
    WfWorkflow* grandchild = addWorkflow(process, "Grandchild", 800, 400);
    WfLink* in = linkOf(process, primary, workflow);
    WfLink* down = linkOf(process, workflow, child);
    WfLink* further = linkOf(process, child, grandchild);
    // Collapsing through the map also hides what lies behind the workflow, which the next check
    // confirms. Setting the collapsed field alone is not enough for that.
    ASSERT_EQ(process->setCollapsed(workflow, 1), 1);
    ASSERT_EQ(child->hidden, 1);
    show();
    loop->select(1);
    EXPECT_EQ(view->shapeOf(child)->isSelected(), 1);
    // The grandchild hangs on the child, not on the collapsed workflow, so the selection has to
    // follow the links further down: workflow to child to grandchild.
    EXPECT_EQ(view->shapeOf(grandchild)->isSelected(), 1);
    EXPECT_EQ(view->shapeOf(down)->isSelected(), 1);
    EXPECT_EQ(view->shapeOf(further)->isSelected(), 1);
    // Its own links are not touched.
    EXPECT_EQ(view->shapeOf(in)->isSelected(), 0);
    EXPECT_EQ(view->shapeOf(primary)->isSelected(), 0);
    // Deselecting takes the same way, so no hidden shape stays selected after the loop is
    // released.
    loop->select(0);
    EXPECT_EQ(view->shapeOf(child)->isSelected(), 0);
    EXPECT_EQ(view->shapeOf(grandchild)->isSelected(), 0);
    EXPECT_EQ(view->shapeOf(further)->isSelected(), 0);
}

TEST_F(LoopWindowTest, WorkflowsThatHideEachOtherSelectWithoutEnd) {
    WfWorkflow* primary = addWorkflow(process, "Primary", 400, 400);
    primary->primary = 1;
    process->primaryId = primary->id;
    WfWorkflow* other = addWorkflow(process, "Other", 600, 400);
    linkOf(process, workflow, other);
    linkOf(process, other, workflow);
    // The flags are set directly to get two collapsed workflows that link to each other. Selecting
    // one leads to the other and from there back to the first, so the walk must stop at a workflow
    // it has already reached.
    workflow->collapsed = 1;
    other->collapsed = 1;
    show();
    loop->select(1);
    EXPECT_EQ(view->shapeOf(other)->isSelected(), 1);
}

// ---- Text output on the window ------------------------------------------------------------

TEST_F(LoopWindowTest, DrawTextOnTheWindowIsClippedToItsBox) {
    show();
    MapPort* p = view->mapPort();
    // The port is prepared as in Drag::press(), with the scroll position as origin, so the box
    // below is in map coordinates and matches what at() reads.
    p->open();
    p->setWindowOrg(view->scrollX, view->scrollY);
    p->useXform(1);
    p->useFont(loop->getFont());
    // The box is only 20 wide and 40 high, too small for either text: the single long word runs
    // out to the right and the wrapped block out at the bottom.
    VRectangle box(Corners, 400, 300, 420, 340);
    loop->drawText(p, "WWWWWWWWWWWWWWWWWWWWWWW", &box, 0x0800);
    loop->drawTextBlock(p, "WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW", &box, 0x0810);
    p->close();
    // Some text must be visible inside the box, or the two checks for nothing outside it would
    // also pass if nothing had been drawn.
    EXPECT_TRUE(anyIn(box, kBlack));
    EXPECT_FALSE(anyIn(VRectangle(Corners, 420, 300, 520, 340), kBlack));
    EXPECT_FALSE(anyIn(VRectangle(Corners, 400, 340, 420, 400), kBlack));
}

} // namespace
