// The map window as such: the count of open maps, the map area and its page size, zoom and
// scrolling, the shape registry with its five-pass hit search, selection, tools, the status
// text and the content bounds.
#include "MapViewFixture.h"

#include "editor/LinkTool.h"
#include "editor/MapDiamond.h"
#include "editor/MapFont.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "editor/MapTool.h"
#include "editor/ToolBox.h"
#include "frame/BarButton.h"
#include "frame/ToolBar.h"
#include "model/LinkError.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VirtualKeys.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VMenu.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Icon.h"
#include "platform/win/Mdi.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/Window.h"
#include "reports/MapPrinter.h"

#include <limits>

namespace {

// Shapes whose hit test answers what the test says, to see the order of the search.
template <class Base> class Answering : public Base {
public:
    using Base::Base;
    // Both arguments are ignored, so the outcome of a search rests only on the kind, the selection
    // and the registration order of the shapes, and on hits.
    int16_t hitTest(VLocation*, int16_t) override { return hits; }
    // Starts as a hit. Setting it to 0 takes the shape out of a search while it stays registered.
    int16_t hits{1};
};
using AnsweringLoop = Answering<MapLoop>;
using AnsweringLink = Answering<MapLink>;
using AnsweringDiamond = Answering<MapDiamond>;

// ---- zoom table

struct ZoomRow {
    // The scale is viewport extent over window extent: 4 and 1 show four map units in one pixel,
    // which is 25 %.
    int16_t level, windowExtent, viewportExtent;
};

class ZoomTable : public ::testing::TestWithParam<ZoomRow> {};

TEST_P(ZoomTable, LevelGivesItsExtents) {
    const ZoomRow row = GetParam();
    int16_t w = 0, v = 0;
    // The two extents start at 0, which no row expects, so a call that left them unwritten would
    // fail.
    MapView::zoomExtents(row.level, &w, &v);
    EXPECT_EQ(w, row.windowExtent);
    EXPECT_EQ(v, row.viewportExtent);
}

INSTANTIATE_TEST_SUITE_P(SevenLevels, ZoomTable,
                         ::testing::Values(ZoomRow{1, 4, 1}, // 25 %
                                           ZoomRow{2, 2, 1}, // 50 %
                                           ZoomRow{3, 4, 3}, // 75 %
                                           ZoomRow{4, 1, 1}, // 100 %
                                           ZoomRow{5, 2, 3}, // 150 %
                                           ZoomRow{6, 1, 2}, // 200 %
                                           ZoomRow{7, 1, 4}, // 400 %
                                           ZoomRow{0, 1, 1}, // outside: as 100 %
                                           ZoomRow{8, 1, 1}, ZoomRow{-3, 1, 1}),
                         [](const ::testing::TestParamInfo<ZoomRow>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so a minus sign must be spelled out: -3 becomes "minus3".
                             const int16_t l = info.param.level;
                             return l < 0 ? "minus" + std::to_string(-l)
                                          : "level" + std::to_string(l);
                         });

} // namespace

// ---- construction, destruction and the count of open maps

TEST_F(MapViewTest, EveryWindowIsCountedWhileItLives) {
    EXPECT_EQ(openMapCount, 0);
    MapView* a = open(emptyMap("A"));
    EXPECT_EQ(openMapCount, 1);
    EXPECT_EQ(a->isBuilt(), 1);
    EXPECT_NE(a->currentTool(), nullptr);
    EXPECT_NE(a->undoManager(), nullptr);
    EXPECT_NE(a->palette(), nullptr);
    // The first map opens maximized, the next one because the first is.
    EXPECT_TRUE(a->isZoomed());
    MapView* b = open(emptyMap("B"));
    EXPECT_EQ(openMapCount, 2);
    EXPECT_TRUE(b->isZoomed());
    // The first window goes while the second lives, so the count must fall by one per window and
    // not simply be reset.
    close(a);
    EXPECT_EQ(openMapCount, 1);
    close(b);
    EXPECT_EQ(openMapCount, 0);
}

TEST_F(MapViewTest, ASecondWindowOpensMaximizedOnlyWhenTheActiveOneIs) {
    MapView* a = open(emptyMap("A"));
    ASSERT_TRUE(a->isZoomed());
    a->restore();
    // The second window looks at the state of the active one when it opens, so the restore must
    // have taken full effect before that.
    guitest::pump();
    ASSERT_FALSE(a->isZoomed());
    MapView* b = open(emptyMap("B"));
    EXPECT_FALSE(b->isZoomed());
}

TEST_F(MapViewTest, AMapWindowShowsTheMapIcon) {
    MapView* v = open(emptyMap());
    const HICON icon = LoadIcon(notifier().instance(), "iconWfMap");
    ASSERT_NE(icon, 0);
    // The icon is a property of the window class, not of the single window. Handles can be
    // compared because LoadIcon gives the same shared handle when the same resource is loaded
    // again.
    EXPECT_EQ(GetClassWord(v->hwnd(), GCW_HICON), icon);
}

TEST_F(MapViewTest, AWindowThatCouldNotOpenLeavesTheCountBalanced) {
    KelvoView noFrame; // no MDI client: the child window cannot be made
    // Built directly, so the test holds the pointer itself and has to delete it. The constructor
    // counts the window even though it fails to open, and only the destructor takes that count
    // back.
    auto* v = new MapView(&noFrame, emptyMap());
    EXPECT_EQ(openMapCount, 1);
    // Unbuilt, for the main window to report and discard.
    EXPECT_EQ(v->isBuilt(), 0);
    EXPECT_TRUE(boxes.texts.empty());
    delete v;
    EXPECT_EQ(openMapCount, 0);
    // An ordinary window afterwards shows that the failed one left no offset behind: the count
    // goes to 1 and back to 0.
    MapView* w = open(emptyMap());
    EXPECT_EQ(openMapCount, 1);
    close(w);
    EXPECT_EQ(openMapCount, 0);
}

TEST_F(MapViewTest, AComponentOfAnotherKindLeavesTheWindowUnbuilt) {
    WfBusProcess* p = emptyMap();
    addWorkflow(p, "First", 200, 200);
    // The stranger sits at index 1 between two workflows. Skipping it would leave two shapes, so
    // the count of one below proves that the making of shapes stops there.
    p->addComponent(new WfComponent("Stranger", KIND_UNDEFINED));
    addWorkflow(p, "After", 400, 200);
    MapView* v = open(p);
    EXPECT_EQ(v->isBuilt(), 0);
    // Shapes are made up to the stranger, which has none; no message is shown.
    EXPECT_EQ(v->allShapes().count(), 1);
    EXPECT_EQ(v->makeShape(p->components.at<WfComponent>(1)), nullptr);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(MapViewTest, ANewWindowTakesItsSettingsAndTheMapsDataDisplay) {
    // The settings must be in place before the window opens, since it takes its own copies then.
    // The data display is the exception: it comes from the map.
    AppSettings.ShowCustPerf = 0;
    AppSettings.ShowQuads = 0;
    AppSettings.WorkflowTitle = 2;
    WfBusProcess* p = emptyMap();
    p->dataDisplay = 2;
    MapView* v = open(p);
    EXPECT_EQ(v->showCustomerPerformer, 0);
    EXPECT_EQ(v->showQuadrants, 0);
    EXPECT_EQ(v->showTotal, 1);
    EXPECT_EQ(v->workflowTitle, 2);
    EXPECT_EQ(v->dataDisplay, 2);
    EXPECT_EQ(v->zoomLevel, 4);
    // The horizontal position starts at the low end of its range, with the strip left of the map
    // area in view. The vertical one starts at 0, with the strip above it scrolled out.
    EXPECT_EQ(v->scrollX, -50);
    EXPECT_EQ(v->scrollY, 0);
    EXPECT_EQ(v->filterCommand, 301);
    EXPECT_EQ(v->viewFilter, 0);
    EXPECT_EQ(v->pixelsPerInchX, 96);
    EXPECT_EQ(v->businessProcess(), p);
}

TEST_F(MapViewTest, APasteStartsFromTheMapsOwnInputModel) {
    // The first window is still open when the second one is made, so the second value must come
    // from its own map and not from its neighbour.
    for (int16_t model : {0, 1}) {
        WfBusProcess* p = emptyMap();
        p->inputModel = model;
        MapView* v = open(p);
        EXPECT_EQ(v->pasteInputModel, model);
    }
}

TEST_F(MapViewTest, ActivationChecksTheWindowsFilterDataDisplayAndTool) {
    WfBusProcess* p = emptyMap("First");
    p->dataDisplay = 2;
    MapView* a = open(p);
    // The filter, the data display and the tool of this window are all made to differ from those
    // of the second one, so each of the three checks has to move when the windows change places.
    a->showExceptionFlow();
    EXPECT_EQ(a->viewFilter, 2);
    EXPECT_EQ(a->filterCommand, 303);
    a->useNormalLinkTool();
    MapView* b = open(emptyMap("Second"));
    // The check marks belong to the main window and show one map at a time. Opening the second map
    // replaces the marks 303, 325 and 411 of the first with 301, 326 and 401.
    EXPECT_EQ(app->isCommandChecked(301), 1);
    EXPECT_EQ(app->isCommandChecked(326), 1);
    EXPECT_EQ(app->isCommandChecked(401), 1);
    // WM_MDIACTIVATE sent to the client window, with the child in wParam, makes that child the
    // active one, as a user's switch would.
    SendMessage(app->client()->hwnd(), WM_MDIACTIVATE, a->hwnd(), 0);
    guitest::pump();
    EXPECT_EQ(app->isCommandChecked(303), 1);
    EXPECT_EQ(app->isCommandChecked(301), 0);
    EXPECT_EQ(app->isCommandChecked(325), 1);
    EXPECT_EQ(app->isCommandChecked(326), 0);
    EXPECT_EQ(app->isCommandChecked(411), 1);
    EXPECT_EQ(app->isCommandChecked(401), 0);
    EXPECT_NE(b, nullptr);
}

TEST_F(MapViewTest, DeactivationGivesBackTheMenuTheButtonsAndTheKeys) {
    MapView* a = open(emptyMap("First"));
    // A missing tool bar or an empty slot also counts as not bound. The assertion on the tool bar
    // below keeps the later false results from passing merely because there is no bar.
    auto bound = [&](int16_t slot) {
        BarButton* button = app->toolBar ? app->toolBar->button(slot) : nullptr;
        return button && button->isEnabled();
    };
    // The Delete key of the window's key table, as the message loop hands it over.
    auto tableTakesDelete = [](MapView* v) {
        // The last value is the lParam of a key message: a repeat count of 1 in the low word and
        // 0x53, the scan code of Delete, above it.
        const MSG del{v->hwnd(), WM_KEYDOWN, VK_DELETE, 0x00530001};
        return notifier().filterKey(del);
    };
    ASSERT_NE(app->toolBar, nullptr);
    EXPECT_EQ(GetMenu(app->hwnd()), app->mdiMenu->handle());
    EXPECT_TRUE(bound(13));
    EXPECT_TRUE(tableTakesDelete(a));
    // The last map window goes: the menu without maps, no map buttons, no keys, no status.
    a->deactivate(nullptr);
    EXPECT_EQ(GetMenu(app->hwnd()), app->mainMenu->handle());
    for (int16_t slot = 3; slot <= 19; ++slot)
        EXPECT_FALSE(bound(slot)) << slot;
    EXPECT_FALSE(tableTakesDelete(a));
    EXPECT_STREQ(app->statusText.gets(), "");
    // Another map window takes over: the map menu stays and the status line is the new
    // active map's.
    a->activate(nullptr);
    // Opening the second window runs the real change of activation, with the first one losing its
    // keys in the course of it. Only one map's key table may answer, or a Delete would reach the
    // wrong map.
    MapView* b = open(emptyMap("Second"));
    ASSERT_EQ(app->activeMap(), b);
    EXPECT_EQ(GetMenu(app->hwnd()), app->mdiMenu->handle());
    EXPECT_FALSE(tableTakesDelete(a));
    EXPECT_TRUE(tableTakesDelete(b));
    EXPECT_EQ(std::string(app->statusText.gets()), std::string(b->statusText()));
}

TEST_F(MapViewTest, TheMapsDefaultFontsBecomeTheWindows) {
    WfBusProcess* p = emptyMap();
    // Only the workflow font is set on the map. The text font stays unset, and the window then
    // reports null for it instead of borrowing the workflow font.
    p->workflowFont.face.puts("Times New Roman");
    p->workflowFont.pointSize = 14;
    p->workflowFont.bold = 1;
    MapView* v = open(p);
    ASSERT_NE(v->defaultWorkflowFont(), nullptr);
    EXPECT_STREQ(v->defaultWorkflowFont()->face(), "Times New Roman");
    EXPECT_EQ(v->defaultWorkflowFont()->pointSize(), 14);
    EXPECT_TRUE(v->defaultWorkflowFont()->bold());
    EXPECT_EQ(v->defaultTextFont(), nullptr);
    // The pointers themselves are compared: the fallback is the window's own font object when it
    // has one, and otherwise the main window's object, not a copy with equal values.
    EXPECT_EQ(v->fallbackWorkflowFont(), v->defaultWorkflowFont());
    MapView* plain = open(emptyMap());
    EXPECT_EQ(plain->defaultWorkflowFont(), nullptr);
    // Without a font of its own the window falls back on the main window's.
    EXPECT_EQ(plain->fallbackWorkflowFont(), app->defaultWorkflowFont);
}

TEST_F(MapViewTest, ThePaletteSitsInTheTopLeftCornerWithThePointerPressed) {
    MapView* v = open(emptyMap());
    ToolBox* box = v->palette();
    ASSERT_EQ(box->buttonCount(), 6);
    int16_t x, y, w, h;
    box->getRel(&x, &y, &w, &h);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 98);
    EXPECT_EQ(box->button(0)->isLatched(), 1);
    for (int16_t i = 1; i < 6; ++i)
        EXPECT_EQ(box->button(i)->isLatched(), 0) << i;
    // The button order is not the numeric order of the commands: the link tools 411 and 412 sit at
    // indexes 3 and 4, and 404 comes last. Other tests address the buttons by these indexes.
    const int16_t commands[6] = {401, 402, 403, 411, 412, 404};
    for (int16_t i = 0; i < 6; ++i) {
        EXPECT_EQ(box->button(i)->command(), commands[i]);
        EXPECT_TRUE(box->button(i)->isEnabled()) << i;
    }
}

// ---- page size, map area and content

TEST_F(MapViewTest, WithoutAPrinterThePageComesFromTheDefaults) {
    MapView* v = open(emptyMap());
    int16_t w = 0, h = 0;
    v->pageSize(&w, &h);
    // 110 x 85 printer pixels at 10 per inch: 11 x 8.5 inches at 96 screen pixels per inch,
    // less half an inch on every side.
    EXPECT_EQ(w, 1056 - 48 - 48);
    EXPECT_EQ(h, 816 - 48 - 48);
    VRectangle area;
    v->mapArea(&area);
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.top(), 0);
    // The map area is four pages wide and four high, 3840 by 2880 units. The scroll range tests
    // count on these two figures.
    EXPECT_EQ(area.right(), 4 * 960);
    EXPECT_EQ(area.bottom(), 4 * 720);
}

TEST_F(MapViewTest, ThePageSizeFollowsTheMarginsAndThePrinter) {
    WfBusProcess* p = emptyMap();
    p->setMargin(0, 1.0f);  // top
    p->setMargin(1, 0.25f); // left
    p->setMargin(2, 0.0f);  // bottom
    p->setMargin(3, 2.0f);  // right
    MapView* v = open(p);
    int16_t w = 0, h = 0;
    v->pageSize(&w, &h);
    // A margin takes 96 pixels per inch off its own side: 0.25 and 2 inches leave 1056 - 24 - 192
    // = 840 in width, and 1 and 0 inches leave 816 - 96 = 720 in height.
    EXPECT_EQ(w, 1056 - 24 - 192);
    EXPECT_EQ(h, 816 - 96);
    // The printer changes while the window is open, so the page size must be worked out anew at
    // each call. 2400 pixels at 300 per inch are 8 inches, or 768 screen pixels, and 3300 are 11
    // inches, or 1056.
    app->printer->horzRes = 2400;
    app->printer->vertRes = 3300;
    app->printer->logPixelsX = 300;
    app->printer->logPixelsY = 300;
    v->pageSize(&w, &h);
    EXPECT_EQ(w, 768 - 24 - 192);
    EXPECT_EQ(h, 1056 - 96);
}

TEST_F(MapViewTest, MarginsFromADamagedFileNeverBreakThePage) {
    WfBusProcess* p = emptyMap();
    // The four margins cover different ways to fail: far too large, negative, not a number, and
    // 3.0e9, which is beyond a signed 32-bit integer. Converting such a float to an integer
    // without a range check is undefined in C++.
    p->setMargin(0, 1e30f);
    p->setMargin(1, -5.0f);
    p->setMargin(2, std::numeric_limits<float>::quiet_NaN());
    p->setMargin(3, 3.0e9f);
    // A resolution of zero would be the divisor when printer pixels are turned into inches. It is
    // set before the window opens, so the construction meets it too.
    app->printer->logPixelsX = 0;
    MapView* v = open(p);
    int16_t w = 0, h = 0;
    v->pageSize(&w, &h);
    // Only the lower limit is fixed here. A page of zero or less would give an empty or inverted
    // map area, and the scroll ranges are built on that area.
    EXPECT_GE(w, 1);
    EXPECT_GE(h, 1);
    VRectangle area;
    v->mapArea(&area);
    EXPECT_GT(area.right(), 0);
    EXPECT_GT(area.bottom(), 0);
}

TEST_F(MapViewTest, AnEmptyMapHasNoContentBounds) {
    MapView* v = open(emptyMap());
    // Filled with other values first, so the zeros below show that the rectangle is cleared even
    // when the answer is 0.
    VRectangle out(Corners, 5, 6, 7, 8);
    EXPECT_EQ(v->contentBounds(&out), 0);
    EXPECT_EQ(out.left(), 0);
    EXPECT_EQ(out.top(), 0);
    EXPECT_EQ(out.right(), 0);
    EXPECT_EQ(out.bottom(), 0);
}

// ---- scrolling and zoom

TEST_F(MapViewTest, TheScrollRangesLeaveFiftyUnitsAroundTheMapArea) {
    MapView* v = open(emptyMap());
    int16_t cw = 0, ch = 0;
    v->sizeOfImage(&cw, &ch);
    // A client area of width zero would make the range and page step checks meaningless, so the
    // test ends here in that case.
    ASSERT_GT(cw, 0);
    int16_t min = 0, max = 0;
    v->vertical()->getRange(&min, &max);
    EXPECT_EQ(min, -50);
    // At the highest position the far edge of the client area lies 50 units beyond the map area:
    // the position plus ch gives 2880 + 50. At 100 % one pixel is one unit, so the client size can
    // be subtracted as it is.
    EXPECT_EQ(max, 2880 + 50 - ch);
    v->horizontal()->getRange(&min, &max);
    EXPECT_EQ(min, -50);
    EXPECT_EQ(max, 3840 + 50 - cw);
    EXPECT_EQ(v->horizontal()->getPos(), -50);
    EXPECT_EQ(v->vertical()->getPos(), 0);
    EXPECT_EQ(v->horizontal()->lineStep(), 32);
    EXPECT_EQ(v->horizontal()->pageStep(), cw);
    EXPECT_EQ(v->vertical()->pageStep(), ch);
}

TEST_F(MapViewTest, ZoomingOutWidensTheGreyStripAndKeepsTheLeftEdgeInView) {
    MapView* v = open(emptyMap());
    int16_t cw = 0, ch = 0;
    // The client size is read in pixels before zooming. At 50 % each pixel covers two units, hence
    // the factor 2 on cw and ch below.
    v->sizeOfImage(&cw, &ch);
    v->zoomOut(); // 75 %
    v->zoomOut(); // 50 %
    EXPECT_EQ(v->zoomLevel, 2);
    EXPECT_EQ(v->zoomWindowExtent, 2);
    EXPECT_EQ(v->zoomViewportExtent, 1);
    int16_t min = 0, max = 0;
    v->horizontal()->getRange(&min, &max);
    // The side strip keeps its width of 50 pixels on the screen, so it is 100 units here. The
    // strip below the map area stays at 50 units, as the vertical maximum shows.
    EXPECT_EQ(min, -100);
    EXPECT_EQ(max, 3840 + 100 - 2 * cw);
    v->vertical()->getRange(&min, &max);
    EXPECT_EQ(max, 2880 + 50 - 2 * ch);
    // The position was at the old left end, -50, and moves with it to -100. Left where it was, it
    // would cut off half of the widened strip.
    EXPECT_EQ(v->scrollX, -100);
    EXPECT_EQ(v->horizontal()->getPos(), -100);
    v->originalSize();
    EXPECT_EQ(v->zoomLevel, 4);
    EXPECT_EQ(v->scrollX, -50);
}

TEST_F(MapViewTest, AtAQuarterASmallMapNeverInvertsItsScrollRanges) {
    WfBusProcess* p = emptyMap();
    // A page of a few pixels: the map area is far smaller than the client area.
    for (int16_t i = 0; i < 4; ++i)
        p->setMargin(i, 4.0f);
    MapView* v = open(p);
    for (int i = 0; i < 3; ++i)
        v->zoomOut();
    EXPECT_EQ(v->zoomLevel, 1);
    int16_t min = 0, max = 0;
    v->horizontal()->getRange(&min, &max);
    EXPECT_EQ(min, -200);
    // The maximum is raised to the minimum when it would fall below it, which leaves a single
    // position and nothing to scroll.
    EXPECT_EQ(max, min);
    v->vertical()->getRange(&min, &max);
    EXPECT_EQ(min, -50);
    EXPECT_EQ(max, min);
    EXPECT_EQ(v->scrollX, -200);
    // The vertical position began at 0, which is no longer in the range, so it must be pulled to
    // the one position left.
    EXPECT_EQ(v->scrollY, -50);
}

TEST_F(MapViewTest, ZoomInStopsAtItsLastLevelAndZoomOutAtItsFirst) {
    MapView* v = open(emptyMap());
    // Three steps lead from level 4 to level 7. The other two must do nothing, since a level past
    // the last has no extents of its own.
    for (int i = 0; i < 5; ++i)
        v->zoomIn();
    EXPECT_EQ(v->zoomLevel, 7);
    // The commands follow the level: 321 is off at the last level, 322 at the first, and 323 while
    // the zoom is at 100 %.
    EXPECT_EQ(app->isCommandEnabled(321), 0);
    EXPECT_EQ(app->isCommandEnabled(322), 1);
    EXPECT_EQ(app->isCommandEnabled(323), 1);
    // Six steps lead from level 7 to level 1, and the two left over must have no effect.
    for (int i = 0; i < 8; ++i)
        v->zoomOut();
    EXPECT_EQ(v->zoomLevel, 1);
    EXPECT_EQ(app->isCommandEnabled(321), 1);
    EXPECT_EQ(app->isCommandEnabled(322), 0);
    v->originalSize();
    EXPECT_EQ(app->isCommandEnabled(323), 0);
}

TEST_F(MapViewTest, ScrollingMovesTheWindowOrigin) {
    MapView* v = open(emptyMap());
    v->vertical()->scroll(SB_LINEDOWN);
    EXPECT_EQ(v->scrollY, 32);
    // SB_PAGEDOWN has the same value as SB_PAGERIGHT, so it also moves a horizontal bar one page
    // to the right.
    v->horizontal()->scroll(SB_PAGEDOWN);
    int16_t cw = 0, ch = 0;
    v->sizeOfImage(&cw, &ch);
    EXPECT_EQ(v->scrollX, -50 + cw);
    int16_t x = 0, y = 0;
    // The origin of the drawing port must follow the scroll position. If the two parted, shapes
    // would be drawn in one place and looked for in another.
    v->mapPort()->getWindowOrg(&x, &y);
    EXPECT_EQ(x, v->scrollX);
    EXPECT_EQ(y, 32);
}

// ---- the registry and the hit search

class MapSearch : public MapViewTest {
protected:
    void SetUp() override {
        // The base comes first because emptyMap and open are its methods and work on what it sets
        // up.
        MapViewTest::SetUp();
        process = emptyMap();
        view = open(process);
    }
    // Puts the component into the map and then registers a shape for it. The order of these calls
    // in a test is the order in which shapes of equal rank are searched.
    template <class S, class C> S* add(C* component) {
        process->addComponent(component);
        S* s = new S(view, component);
        view->addShape(s);
        return s;
    }
    AnsweringLoop* loop(const char* name) {
        return add<AnsweringLoop>(new WfWorkflow(name, process));
    }
    AnsweringDiamond* diamond() { return add<AnsweringDiamond>(new WfConditional); }
    // Written out by hand because the link shape takes a third constructor argument, which add
    // does not pass.
    AnsweringLink* link() {
        auto* l = new WfLink;
        process->addComponent(l);
        auto* s = new AnsweringLink(view, l, 0);
        view->addShape(s);
        return s;
    }
    WfBusProcess* process{nullptr};
    MapView* view{nullptr};
    // The place has no influence on the hits, because the shapes above do not look at it.
    VLocation at{100, 100};
};

TEST_F(MapSearch, ShapeOfFindsTheShapeOfAComponent) {
    AnsweringLoop* a = loop("a");
    AnsweringLink* l = link();
    EXPECT_EQ(view->shapeOf(a->getComponent()), a);
    EXPECT_EQ(view->shapeOf(l->getComponent()), l);
    // Never added to the map and without a shape, so the search has to run to its end and answer
    // null.
    WfWorkflow stray("stray", nullptr);
    EXPECT_EQ(view->shapeOf(&stray), nullptr);
    EXPECT_EQ(view->shapeOf(nullptr), nullptr);
    // Removing takes the shape out of the registry without deleting it, as its use in the next
    // check requires. It is added again so that the view holds it as before when the test ends.
    view->removeShape(l);
    EXPECT_EQ(view->shapeOf(l->getComponent()), nullptr);
    view->addShape(l);
}

TEST_F(MapSearch, ALinkOverALoopIsHitFirst) {
    AnsweringLoop* a = loop("a");
    AnsweringLink* l = link();
    // The loop was registered first, yet the link wins: the kind counts before the order, and
    // before the selection as well, as the next check shows.
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), l);
    a->select(1);
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), l);
    // The third argument is a shape to leave out, which lets the search reach what lies beneath
    // it.
    EXPECT_EQ(view->shapeAt(&at, 1, l), a);
}

TEST_F(MapSearch, ADiamondOverASelectedLoopIsHitFirst) {
    AnsweringLoop* a = loop("a");
    AnsweringDiamond* d = diamond();
    a->select(1);
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), d);
}

TEST_F(MapSearch, SelectedShapesComeBeforeUnselectedOnesOfTheirKind) {
    AnsweringLink* l1 = link();
    AnsweringLink* l2 = link();
    // Between two shapes of the same kind and selection state, the one registered first wins.
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), l1);
    l2->select(1);
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), l2);
    // With both links answering no hit, the search gets as far as the loops.
    l1->hits = l2->hits = 0;
    AnsweringLoop* a = loop("a");
    AnsweringLoop* b = loop("b");
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), a);
    b->select(1);
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), b);
    a->hits = b->hits = 0;
    EXPECT_EQ(view->shapeAt(&at, 1, nullptr), nullptr);
}

TEST_F(MapSearch, TheAnchorSearchPassesOverLinks) {
    AnsweringLink* l = link();
    AnsweringLoop* a = loop("a");
    AnsweringDiamond* d = diamond();
    // Between anchors the kind does not decide: the loop wins over the diamond as the one
    // registered first, until the diamond is selected. In the full search a diamond comes before
    // even a selected loop.
    EXPECT_EQ(view->anchorAt(&at, 4, nullptr), a);
    d->select(1);
    EXPECT_EQ(view->anchorAt(&at, 4, nullptr), d);
    // The last argument chooses between the two searches: 1 passes over links as anchorAt does, 0
    // includes them, and then the unselected link beats the selected diamond.
    EXPECT_EQ(view->findShape(&at, 4, nullptr, 1), d);
    EXPECT_EQ(view->findShape(&at, 4, nullptr, 0), l);
}

TEST_F(MapSearch, SelectionRules) {
    AnsweringLoop* a = loop("a");
    AnsweringLoop* b = loop("b");
    AnsweringLink* l = link();
    VOrdCollect changed;
    // A shape not selected becomes the only selected one.
    EXPECT_EQ(view->selectShape(a, 0, &changed), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.contains(a));
    // Without extend the others go.
    EXPECT_EQ(view->selectShape(b, 0, &changed), 1);
    // The collection is emptied at each call and not added to: it holds the deselected a and the
    // newly selected b, where a running total would be 3.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // With extend they stay.
    EXPECT_EQ(view->selectShape(l, 1, &changed), 1);
    EXPECT_EQ(changed.count(), 1);
    VOrdCollect selected;
    EXPECT_EQ(view->selectedShapes(&selected), 1);
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.first(), b);
    // A selected shape stays selected without extend, and nothing changed.
    EXPECT_EQ(view->selectShape(b, 0, &changed), 0);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(b->isSelected());
    // With extend it is deselected.
    EXPECT_EQ(view->selectShape(b, 1, &changed), 1);
    EXPECT_FALSE(b->isSelected());
    // Null deselects everything.
    EXPECT_EQ(view->selectShape(nullptr, 0, &changed), 1);
    // Only the link was still selected, so it is the one change. A second call finds nothing to
    // deselect and answers 0.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view->selectedShapes(&selected), 0);
    EXPECT_EQ(view->selectShape(nullptr, 0, &changed), 0);
    view->selectAll(1);
    EXPECT_EQ(view->selectedShapes(&selected), 1);
    EXPECT_EQ(selected.count(), 3);
    view->selectAll(0);
    EXPECT_EQ(view->selectedShapes(&selected), 0);
}

TEST_F(MapSearch, LinksInAndOutOfAnAnchorComeInTheMapsOrder) {
    AnsweringLoop* a = loop("a");
    AnsweringLoop* b = loop("b");
    auto* out1 = new WfLink;
    // A link names its ends by component ids, so these are read after both loops have entered the
    // map.
    out1->originId = a->getComponent()->id;
    out1->targetId = b->getComponent()->id;
    auto* in1 = new WfLink;
    in1->originId = b->getComponent()->id;
    in1->targetId = a->getComponent()->id;
    // It has the same ends as the first link but gets no shape. The count of one below shows that
    // such a link is left out and does not come back as a null entry.
    auto* shapeless = new WfLink;
    shapeless->originId = a->getComponent()->id;
    shapeless->targetId = b->getComponent()->id;
    process->addComponent(out1);
    process->addComponent(in1);
    process->addComponent(shapeless);
    auto* s1 = new AnsweringLink(view, out1, 0);
    auto* s2 = new AnsweringLink(view, in1, 0);
    view->addShape(s1);
    view->addShape(s2);
    VOrdCollect out;
    view->outgoingLinks(a, &out);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.first(), s1);
    // The same collection is passed again, and its earlier content is replaced, or the count would
    // be 2.
    view->incomingLinks(a, &out);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.first(), s2);
    view->outgoingLinks(b, &out);
    EXPECT_EQ(out.first(), s2);
}

// ---- tools

TEST_F(MapViewTest, SetToolChecksItsCommandAndPressesItsButton) {
    MapView* v = open(emptyMap());
    // A null tool is refused with 0.
    EXPECT_EQ(v->setTool(nullptr, 402, 1), 0);
    auto* t = new MapTool(v);
    // The third argument is the index of the palette button that belongs to the command, so the
    // two must match: 402 goes with index 1.
    EXPECT_EQ(v->setTool(t, 402, 1), 1);
    EXPECT_EQ(v->currentTool(), t);
    EXPECT_EQ(app->isCommandChecked(402), 1);
    EXPECT_EQ(app->isCommandChecked(401), 0);
    EXPECT_EQ(v->palette()->button(1)->isLatched(), 1);
    EXPECT_EQ(v->palette()->button(0)->isLatched(), 0);
    // A command already checked keeps its tool and drops the new one.
    EXPECT_EQ(v->setTool(new MapTool(v), 402, 1), 1);
    EXPECT_EQ(v->currentTool(), t);
    // The gesture ends: back to the pointer.
    v->toolDone();
    EXPECT_NE(v->currentTool(), t);
    EXPECT_EQ(app->isCommandChecked(401), 1);
    EXPECT_EQ(app->isCommandChecked(402), 0);
    EXPECT_EQ(v->palette()->button(0)->isLatched(), 1);
    EXPECT_EQ(v->palette()->button(1)->isLatched(), 0);
}

TEST_F(MapViewTest, KeepToolsKeepsTheToolAfterItsGesture) {
    // With this setting toolDone leaves the tool and its check mark alone, where the test before
    // went back to the pointer.
    AppSettings.KeepTools = 1;
    MapView* v = open(emptyMap());
    auto* t = new MapTool(v);
    v->setTool(t, 403, 2);
    v->toolDone();
    EXPECT_EQ(v->currentTool(), t);
    EXPECT_EQ(app->isCommandChecked(403), 1);
}

TEST_F(MapViewTest, TheLinkModesPairAPointerWithALinkTool) {
    MapView* v = open(emptyMap());
    v->useExceptionLinkTool();
    // The chosen link kind is kept in the shared settings and not only in the window: 2 for
    // exception links, 0 for normal ones.
    EXPECT_EQ(AppSettings.linkKind, 2);
    ASSERT_NE(v->currentLinkTool(), nullptr);
    EXPECT_EQ(v->currentLinkTool()->isOneShot(), 0);
    EXPECT_EQ(app->isCommandChecked(412), 1);
    EXPECT_EQ(v->palette()->button(4)->isLatched(), 1);
    // A link gesture puts the pointer aside and takes the keys away.
    MapTool* pointer = v->currentTool();
    v->switchToLinkTool();
    EXPECT_EQ(v->currentTool(), v->currentLinkTool());
    EXPECT_EQ(v->toolPutAside(), pointer);
    // Ending the gesture also ends the link mode here: the link tool is gone and 401 is checked
    // again.
    v->restoreTool();
    EXPECT_EQ(v->currentLinkTool(), nullptr);
    EXPECT_EQ(app->isCommandChecked(401), 1);
    v->useNormalLinkTool();
    EXPECT_EQ(AppSettings.linkKind, 0);
    v->usePointerTool();
    EXPECT_EQ(v->currentLinkTool(), nullptr);
    EXPECT_EQ(app->isCommandChecked(401), 1);
    EXPECT_EQ(v->palette()->button(0)->isLatched(), 1);
}

TEST_F(MapViewTest, ThePalettesButtonsRunTheToolCommands) {
    MapView* v = open(emptyMap());
    // The clicks go to the button's own window, so the whole way from mouse message to command is
    // tested. The pump lets messages still waiting be handled before the result is read.
    guitest::click(v->palette()->button(3)->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_NE(v->currentLinkTool(), nullptr);
    EXPECT_EQ(app->isCommandChecked(411), 1);
    guitest::click(v->palette()->button(0)->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(v->currentLinkTool(), nullptr);
    EXPECT_EQ(app->isCommandChecked(401), 1);
}

// ---- status text

TEST_F(MapViewTest, TheStatusTextHasThreeFields) {
    WfBusProcess* p = emptyMap("Orders");
    MapView* v = open(p);
    // The fields are the map's name, the notices and the total time, parted by tabs. Both tabs are
    // present even when the fields are empty, so a reader can count on the positions.
    EXPECT_STREQ(v->statusText(), "Orders\t\t");
    p->recalcNeeded = 1;
    EXPECT_STREQ(v->statusText(), "Orders\tPress F9 to recalculate\t");
    p->recalcNeeded = 0;
    p->addError(new LinkError(5, nullptr, MARK_WARNING));
    EXPECT_STREQ(v->statusText(), "Orders\t1 Warnings found\t");
    // One error among the entries changes the wording, and the number covers all kinds,
    // information included: 1 + 1 + 1 = 3.
    p->addError(new LinkError(6, nullptr, MARK_ERROR));
    p->addError(new LinkError(7, nullptr, MARK_INFORMATION));
    EXPECT_STREQ(v->statusText(), "Orders\t3 Errors/Warnings found\t");
    v->dataDisplay = 1;
    // While entries are listed, both displays put this mark in place of a time, since a total from
    // such a map would mislead.
    EXPECT_STREQ(v->statusText(), "Orders\t3 Errors/Warnings found\t<Inconsistent Map>");
    v->dataDisplay = 2;
    EXPECT_STREQ(v->statusText(), "Orders\t3 Errors/Warnings found\t<Inconsistent Map>");
    p->clearErrors();
    v->dataDisplay = 1;
    // The time is shown without leading zeros and without its last part: 2, 3, 15 and 0 become
    // 2:3:15.
    p->computedTotalTime = CycleTime(2, 3, 15, 0);
    EXPECT_STREQ(v->statusText(), "Orders\t\t2:3:15");
}

TEST_F(MapViewTest, ALongNameNeverOverrunsTheStatusText) {
    // The comparison covers the full length, so a text cut short to fit a fixed buffer would fail
    // as well as one that ran over it.
    const std::string name(5000, 'n');
    WfBusProcess* p = emptyMap(name.c_str());
    MapView* v = open(p);
    EXPECT_EQ(std::string(v->statusText()), name + "\t\t");
}
