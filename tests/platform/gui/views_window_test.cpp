// Windows of the class library: each message arrives as the virtual operation the program
// overrides, in the order Windows sends them; painting and erasing draw into the window's
// image; closing asks quit; geometry, focus, cursors and capture.
#include "ViewsFixture.h"

#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VMouseCursor.h"
#include "platform/views/VPort.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"

#include <functional>

namespace {

using Log = std::vector<std::string>;

// A view that paints a red square through a port and remembers the exposed rectangle.
class Painter : public Probe {
public:
    using Probe::Probe;
    VRectangle exposed;
    int16_t paint() override {
        // The exposed rectangle belongs to the paint in progress, so it is copied into a member
        // here for the test to read afterwards.
        notifier().exposedRect(&exposed);
        VPort port(this);
        port.open();
        VBrush red(RGB(255, 0, 0));
        port.useBrush(&red);
        VRectangle square(Corners, 20, 20, 40, 40);
        port.fillRect(&square);
        // The brush is a local, so it is taken off the port before it goes out of scope.
        port.useBrush(nullptr);
        port.close();
        return Probe::paint();
    }
};

// The point (5, 5) lies outside the red square and shows the erased background, while (25, 25)
// lies inside it. The exposed rectangle must then equal the invalidated part, not the whole
// window.
TEST_F(ViewsTest, AnInvalidatedRectangleIsErasedThenPaintedAsTheExposedArea) {
    Painter p(VFrame(10, 10, 200, 150), nullptr, vstyle::Popup);
    VBrush grey(RGB(128, 128, 128));
    p.setBackground(&grey);
    p.show();
    guitest::pump();
    EXPECT_EQ(guitest::pixel(p.hwnd(), 5, 5), RGB(128, 128, 128));
    EXPECT_EQ(guitest::pixel(p.hwnd(), 25, 25), RGB(255, 0, 0));
    p.log.clear();
    VRectangle part(Corners, 10, 10, 50, 40);
    p.update(&part, true);
    // UpdateWindow has the pending paint carried out at once, so no pump is needed and the log
    // holds just this repaint.
    UpdateWindow(p.hwnd());
    EXPECT_EQ(p.take(), (Log{"erased", "paint"}));
    EXPECT_EQ(p.exposed.left(), 10);
    EXPECT_EQ(p.exposed.top(), 10);
    EXPECT_EQ(p.exposed.right(), 50);
    EXPECT_EQ(p.exposed.bottom(), 40);
    // A repaint without erasing leaves the background alone.
    p.update(&part, false);
    UpdateWindow(p.hwnd());
    EXPECT_EQ(p.take(), (Log{"paint"}));
}

// The pixel is already there without a pump or a paint, and the log stays empty because drawing
// this way raises no message. After close the window's use count is back to 0, so the port has
// returned what it took.
TEST_F(ViewsTest, APortOpenedOutsidePaintDrawsIntoTheImageAtOnce) {
    auto p = shownProbe();
    VPort port(p.get());
    ASSERT_TRUE(port.open());
    VBrush blue(RGB(0, 0, 255));
    port.useBrush(&blue);
    VRectangle r(Corners, 0, 0, 10, 10);
    port.fillRect(&r);
    port.useBrush(nullptr);
    port.close();
    EXPECT_EQ(guitest::pixel(p->hwnd(), 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(p->uses(), 0);
    EXPECT_TRUE(p->log.empty());
}

// The log is searched rather than compared whole, because a move may log other operations as well.
// Resizing alone must not report the old place as a new move.
TEST_F(ViewsTest, MovingAndSizingReachMovedAndResized) {
    auto parent = shownProbe(0, 0, 400, 300);
    Probe child(VFrame(5, 6, 50, 40), parent.get());
    guitest::pump();
    child.log.clear();
    child.move(20, 30, 120, 80);
    Log log = child.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "moved 20,30"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "resized 120,80"), log.end());
    child.resize(60, 70);
    log = child.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "resized 60,70"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "moved 20,30"), log.end());
}

// The parent has no border and stands at (100, 50), so the child at (5, 6) is at (105, 56) on the
// screen. Its one-pixel border takes two pixels from each dimension, leaving an inner area of 48
// by 38, while getRel and getAbs still give the outer 50 by 40.
TEST_F(ViewsTest, GeometryIsReportedInScreenAndParentCoordinates) {
    auto parent = shownProbe(100, 50, 400, 300);
    Probe child(VFrame(5, 6, 50, 40), parent.get(), vstyle::Border);
    int16_t x, y, w, h;
    child.getRel(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{5, 6, 50, 40}));
    child.getAbs(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{105, 56, 50, 40}));
    child.sizeOfImage(&w, &h);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 38);
    VRectangle rel;
    child.getRel(&rel);
    EXPECT_EQ(rel.right(), 55);
}

// One row of the table: act plays a mouse gesture on the window it is given, and expected lists
// the whole log that must result, in order.
struct MouseCase {
    const char* name;
    std::function<void(HWND)> act;
    Log expected;
};

class Mouse : public ViewsTest, public ::testing::WithParamInterface<MouseCase> {};

// The last number of an entry is the key flags: 1 for the left button, 2 for the right and 4 for
// Shift. A Shift click therefore logs 5 on the press and 4 on the release, when the button is no
// longer down. In a double click the second press comes as mouseDbl in place of another mouseDn.
TEST_P(Mouse, ButtonsArriveAsTheMouseOperationsInWindowsOrder) {
    auto p = shownProbe();
    p->logMoves = false;
    p->only = {"mouseDn", "mouseUp", "mouseDbl", "rmouseDn", "rmouseUp"};
    GetParam().act(p->hwnd());
    guitest::pump();
    EXPECT_EQ(p->take(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Mouse,
                         ::testing::Values(MouseCase{"click",
                                                     [](HWND h) { guitest::click(h, 30, 40); },
                                                     {"mouseDn 30,40,1", "mouseUp 30,40,0"}},
                                           MouseCase{"shift_click",
                                                     [](HWND h) {
                                                         guitest::mouseDown(h, 3, 4, MK_SHIFT);
                                                         guitest::mouseUp(h, 3, 4, MK_SHIFT);
                                                     },
                                                     {"mouseDn 3,4,5", "mouseUp 3,4,4"}},
                                           MouseCase{"double_click",
                                                     [](HWND h) { guitest::doubleClick(h, 7, 8); },
                                                     {"mouseDn 7,8,1", "mouseUp 7,8,0",
                                                      "mouseDbl 7,8", "mouseUp 7,8,0"}},
                                           MouseCase{"right_click",
                                                     [](HWND h) {
                                                         guitest::rightDown(h, 50, 60);
                                                         guitest::rightUp(h, 50, 60);
                                                     },
                                                     {"rmouseDn 50,60,2", "rmouseUp 50,60,0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tracking governs moves with no button down. A drag, here marked by MK_LBUTTON, gets through even
// with tracking off, so a window that only cares about drags can leave it off.
TEST_F(ViewsTest, MovesWithoutAButtonReachMouseMvOnlyWhileTracking) {
    auto p = shownProbe();
    p->only = {"mouseMv"};
    p->track(false);
    guitest::mouseMove(p->hwnd(), 10, 10);
    guitest::pump();
    EXPECT_TRUE(p->take().empty());
    guitest::mouseMove(p->hwnd(), 12, 10, MK_LBUTTON);
    guitest::pump();
    EXPECT_EQ(p->take(), (Log{"mouseMv 12,10,1"}));
    p->track(true);
    guitest::mouseMove(p->hwnd(), 15, 11);
    guitest::pump();
    EXPECT_EQ(p->take(), (Log{"mouseMv 15,11,0"}));
}

TEST_F(ViewsTest, WhileCapturedMovesElsewhereComeInTheCapturingWindowsCoordinates) {
    auto a = shownProbe(100, 100, 100, 100);
    auto b = shownProbe(300, 100, 100, 100);
    // With tracking off, the moves that follow can reach a only because it holds the capture.
    a->track(false);
    a->log.clear();
    a->only = b->only = {"mouseMv", "mouseUp"};
    a->captureMouse();
    EXPECT_TRUE(a->hasCapture());
    guitest::mouseMove(b->hwnd(), 10, 20);
    guitest::mouseMove(a->hwnd(), -30, -40);
    guitest::pump();
    // The point (10, 20) in b is (310, 120) on the screen, and less a's origin of (100, 100) it
    // becomes (210, 20). Points left of or above the capturing window come as negative numbers, so
    // handlers must treat coordinates as signed.
    EXPECT_EQ(a->take(), (Log{"mouseMv 210,20,0", "mouseMv -30,-40,0"}));
    EXPECT_TRUE(b->take().empty());
    a->releaseMouse();
    EXPECT_FALSE(a->hasCapture());
    // After the release, the window under the mouse receives its own moves again, in its own
    // coordinates.
    guitest::mouseMove(b->hwnd(), 11, 20);
    guitest::pump();
    EXPECT_TRUE(a->take().empty());
    EXPECT_EQ(b->take(), (Log{"mouseMv 11,20,0"}));
}

// Both probes write to one shared log, each with its tag in front, because separate logs could not
// show the order between windows. The second move inside left adds nothing: entering is reported
// once per visit. There is no exit for right, as the mouse is still there.
TEST_F(ViewsTest, TheMouseLeavesOneWindowBeforeItEntersTheNext) {
    auto parent = shownProbe(0, 0, 300, 200);
    Probe left(VFrame(10, 10, 50, 50), parent.get());
    Probe right(VFrame(100, 10, 50, 50), parent.get());
    Log order;
    for (Probe* p : {&left, &right}) {
        p->sink = &order;
        p->only = {"mouseEnter", "mouseExit"};
    }
    left.tag = "left ";
    right.tag = "right ";
    guitest::mouseMove(left.hwnd(), 5, 5);
    guitest::mouseMove(left.hwnd(), 6, 5);
    guitest::mouseMove(right.hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(order, (Log{"left mouseEnter", "left mouseExit", "right mouseEnter"}));
}

// One row of the table: a virtual key with its modifiers, the code that key must receive and the
// character that goes with it, or 0 where the key makes none.
struct KeyCase {
    const char* name;
    int16_t vk;
    bool shift, ctrl, alt;
    int code;
    int ch;
};

class Keys : public ViewsTest, public ::testing::WithParamInterface<KeyCase> {};

// The code is the virtual key plus 0x4000 for Shift, 0x2000 for Ctrl and 0x1000 for Alt;
// Alt+Backspace is 0x1000 + 0x08 = 0x1008. Letters use the key's upper-case code whatever the
// shift state, so 'a' arrives as 0x41 and only the character tells the case.
TEST_P(Keys, ReachKeyAsViewsKeyCodes) {
    const KeyCase& k = GetParam();
    auto p = shownProbe();
    p->only = {"key"};
    guitest::key(k.vk, k.shift, k.ctrl, k.alt);
    guitest::pump();
    Log log = p->take();
    // ASSERT stops the test here, since back on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "key " + std::to_string(k.code) + "," + std::to_string(k.ch));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(KeyCase{"letter", 'A', false, false, false, 0x41, 'a'},
                      KeyCase{"shifted_letter", 'B', true, false, false, 0x4042, 'B'},
                      KeyCase{"ctrl_z", 'Z', false, true, false, 0x205A, 0x1A},
                      KeyCase{"alt_backspace", VK_BACK, false, false, true, 0x1008, 8},
                      KeyCase{"shift_delete", VK_DELETE, true, false, false, 0x402E, 0},
                      KeyCase{"enter", VK_RETURN, false, false, false, 0x0D, 13},
                      KeyCase{"escape", VK_ESCAPE, false, false, false, 0x1B, 27},
                      KeyCase{"insert", VK_INSERT, false, false, false, 0x2D, 0},
                      KeyCase{"page_down", VK_NEXT, false, false, false, 0x22, 0},
                      KeyCase{"keypad_plus", VK_ADD, false, false, false, 0x6B, '+'},
                      KeyCase{"ctrl_keypad_plus", VK_ADD, false, true, false, 0x206B, 0},
                      KeyCase{"equals", VK_OEM_PLUS, false, false, false, 0xBB, '='},
                      KeyCase{"shift_equals", VK_OEM_PLUS, true, false, false, 0x40BB, '+'},
                      KeyCase{"minus", VK_OEM_MINUS, false, false, false, 0xBD, '-'},
                      KeyCase{"ctrl_f5", VK_F5, false, true, false, 0x2074, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Logs the request before passing it on to the base operation, so the log shows that close comes
// first and quit is asked from within it.
class Closing : public Probe {
public:
    using Probe::Probe;
    int16_t close() override {
        note("close");
        return Probe::close();
    }
};

// A nonzero answer from quit refuses: the window and the object's handle both survive. With 0 the
// window is destroyed and the object's handle becomes 0, which is why the handle is saved in a
// local before anything is sent.
TEST_F(ViewsTest, CloseAsksQuitAndARefusalKeepsTheWindow) {
    Closing p(VFrame(0, 0, 100, 100), nullptr, vstyle::Popup);
    p.only = {"close", "quit"};
    HWND hwnd = p.hwnd();
    p.quitAnswer = 1;
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(p.take(), (Log{"close", "quit"}));
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(p.hwnd(), hwnd);
    // The system menu's Close comes the same way.
    p.quitAnswer = 0;
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(p.take(), (Log{"close", "quit"}));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(p.hwnd(), 0);
}

// Looks at raw messages before they become operations. Returning 0 lets a message carry on to its
// usual operation; returning 1 ends its handling and makes e.result the answer to the sender.
class Raw : public Probe {
public:
    using Probe::Probe;
    std::vector<UINT> seen;
    // The initial 0 is WM_NULL, so no message used in the test is swallowed until it sets another
    // value.
    UINT swallow{0};
    int16_t winDispatch(VEvent& e) override {
        seen.push_back(e.message);
        if (e.message != swallow)
            return 0;
        e.result = 77;
        return 1;
    }
};

// Raw dispatch is off until it is switched on for a window. While it is on, an unswallowed WM_MOVE
// is seen by winDispatch and still logged as "moved 3,4". A swallowed one returns 77 from
// SendMessage and never becomes a move.
TEST_F(ViewsTest, RawMessagesReachWinDispatchFirstWhileSwitchedOn) {
    Raw p(VFrame(0, 0, 100, 100), nullptr, vstyle::Popup);
    p.only = {"moved"};
    SendMessage(p.hwnd(), WM_MOVE, 0, MAKELONG(1, 2));
    EXPECT_TRUE(p.seen.empty());
    notifier().dispatchRaw(&p, true);
    SendMessage(p.hwnd(), WM_MOVE, 0, MAKELONG(3, 4));
    EXPECT_EQ(p.seen, (std::vector<UINT>{WM_MOVE}));
    EXPECT_EQ(p.take(), (Log{"moved 1,2", "moved 3,4"}));
    p.swallow = WM_MOVE;
    EXPECT_EQ(SendMessage(p.hwnd(), WM_MOVE, 0, MAKELONG(5, 6)), 77);
    EXPECT_TRUE(p.take().empty());
    notifier().dispatchRaw(&p, false);
    p.seen.clear();
    SendMessage(p.hwnd(), WM_MOVE, 0, MAKELONG(7, 8));
    EXPECT_TRUE(p.seen.empty());
}

// Each change of focus runs in a fixed order: the old holder is cleared, the new one is given the
// focus, then the parent is told that a child has it. The first entry is the parent's because it
// held the focus when the test began.
TEST_F(ViewsTest, FocusReachesGivenFocusClearFocusAndTheParentsSetChildFocus) {
    // The log outlives the probes: the last ones still log while they go.
    Log order;
    auto parent = shownProbe(0, 0, 300, 200);
    Probe a(VFrame(10, 10, 50, 50), parent.get());
    Probe b(VFrame(100, 10, 50, 50), parent.get());
    for (Probe* p : {parent.get(), &a, &b}) {
        p->sink = &order;
        p->only = {"givenFocus", "clearFocus", "setChildFocus"};
    }
    parent->tag = "parent ";
    a.tag = "a ";
    b.tag = "b ";
    a.takeFocus();
    EXPECT_TRUE(a.hasFocus());
    b.takeFocus();
    EXPECT_EQ(order, (Log{"parent clearFocus", "a givenFocus", "parent setChildFocus",
                          "a clearFocus", "b givenFocus", "parent setChildFocus"}));
}

// The mouse is already over the window, so setCursor takes effect without waiting for a move. The
// cursor is then changed behind the window's back, and the next move must restore the window's
// own.
TEST_F(ViewsTest, TheWindowsCursorShowsWhileTheMouseIsOverIt) {
    auto p = shownProbe();
    VMouseCursor cross(VMouseCursor::Cross);
    VMouseCursor arrow;
    guitest::mouseMove(p->hwnd(), 10, 10);
    guitest::pump();
    p->setCursor(&cross);
    EXPECT_EQ(GetCursor(), cross.handle());
    SetCursor(arrow.handle());
    guitest::mouseMove(p->hwnd(), 11, 10);
    guitest::pump();
    EXPECT_EQ(GetCursor(), cross.handle());
    EXPECT_EQ(p->getCursor(), &cross);
}

// Waits nest. After two calls to beginWait, one endWait still leaves the wait cursor up, and
// moving the mouse meanwhile does not bring back the window's cross. The last endWait restores the
// cross without a further move.
TEST_F(ViewsTest, TheWaitCursorLastsFromTheFirstBeginToTheLastEnd) {
    auto p = shownProbe();
    VMouseCursor cross(VMouseCursor::Cross);
    VMouseCursor wait(VMouseCursor::Wait);
    p->setCursor(&cross);
    guitest::mouseMove(p->hwnd(), 10, 10);
    guitest::pump();
    notifier().beginWait();
    notifier().beginWait();
    EXPECT_EQ(GetCursor(), wait.handle());
    guitest::mouseMove(p->hwnd(), 12, 10);
    guitest::pump();
    EXPECT_EQ(GetCursor(), wait.handle());
    notifier().endWait();
    EXPECT_TRUE(notifier().waiting());
    EXPECT_EQ(GetCursor(), wait.handle());
    notifier().endWait();
    EXPECT_FALSE(notifier().waiting());
    EXPECT_EQ(GetCursor(), cross.handle());
    notifier().endWait(); // one end too many changes nothing
    EXPECT_FALSE(notifier().waiting());
}

// The mouse doesn't move between the two questions, so disabling alone changes the answer from
// child to parent. The position is in screen coordinates: parent at 0, child at 10 and the point
// at 5 make 15.
TEST_F(ViewsTest, ADisabledChildIsPassedOverForTheWindowUnderTheMouse) {
    auto parent = shownProbe(0, 0, 300, 200);
    Probe child(VFrame(10, 10, 50, 50), parent.get());
    guitest::mouseMove(child.hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(notifier().whereIsMouse(), &child);
    child.enableBool(false);
    EXPECT_FALSE(child.isEnabled());
    EXPECT_EQ(notifier().whereIsMouse(), parent.get());
    int16_t x, y;
    notifier().getCursorPos(&x, &y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 15);
}

// A window is created hidden and appears only on show, which gives the program time to set it up
// first.
TEST_F(ViewsTest, ShowingHidingAndTitles) {
    Probe p(VFrame(0, 0, 100, 100), nullptr, vstyle::Popup | vstyle::Caption);
    EXPECT_FALSE(p.isVisible());
    p.show();
    EXPECT_TRUE(p.isVisible());
    p.hide();
    EXPECT_FALSE(p.isVisible());
    p.setTitle("Map 1");
    VString title;
    p.getTitle(&title);
    EXPECT_STREQ(title.gets(), "Map 1");
}

// Lifetime is tied in one direction only. Deleting an object destroys its window, but a window
// destroyed by Windows leaves its object alive with a handle of 0.
TEST_F(ViewsTest, DeletingTheObjectDestroysItsWindowAndAGoneWindowLeavesTheObject) {
    auto parent = std::make_unique<Probe>(VFrame(0, 0, 100, 100), nullptr, vstyle::Popup);
    auto child = std::make_unique<Probe>(VFrame(0, 0, 10, 10), parent.get());
    HWND c = child->hwnd();
    child.reset();
    EXPECT_FALSE(IsWindow(c));
    Probe other(VFrame(0, 0, 10, 10), parent.get());
    HWND p = parent->hwnd();
    // Destroying a window destroys its children too, so the child's object must also lose its
    // handle, though nobody touched it directly.
    DestroyWindow(p);
    EXPECT_EQ(other.hwnd(), 0);
    EXPECT_EQ(parent->hwnd(), 0);
    EXPECT_EQ(notifier().windowOf(p), nullptr);
}

// The quit request doesn't overtake the move posted before it: the move is still delivered, then
// the loop ends. The number given to PostQuitMessage is both the result of start and the later
// exitCode.
TEST_F(ViewsTest, TheLoopRunsUntilTheApplicationQuits) {
    auto p = shownProbe();
    p->only = {"moved"};
    PostMessage(p->hwnd(), WM_MOVE, 0, MAKELONG(9, 9));
    PostQuitMessage(3);
    EXPECT_EQ(notifier().start(), 3);
    EXPECT_EQ(notifier().exitCode(), 3);
    EXPECT_EQ(p->take(), (Log{"moved 9,9"}));
}

} // namespace
