// Windows and messages: creation and destruction, geometry with the emulated non-client
// parts, the queue's order, painting, redraw freezing, focus on hide and disable, scroll bars
// and timers.
#include "GuiFixture.h"

#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/Timer.h"

#include <chrono>
#include <thread>

namespace {

using Messages = std::vector<UINT>;

// Every recorded window writes to one shared log; logged() picks out the listed messages, for one
// window if a handle is given, and returns them in the order they arrived, not in the order of the
// list.
TEST_F(GuiTest, CreateAndDestroySendTheirMessagesInWindowsOrder) {
    HWND top = make("Recorder", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    HWND child = make("Recorder", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, top, 7);
    ASSERT_TRUE(top && child);
    EXPECT_EQ(logged({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}, top),
              (Messages{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // The child is created with WS_VISIBLE, so WM_SHOWWINDOW joins its list and has to come last,
    // after the size and move.
    EXPECT_EQ(logged({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}, child),
              (Messages{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 7);
    EXPECT_EQ(GetParent(child), top);

    messageLog().clear();
    DestroyWindow(top);
    std::vector<std::pair<HWND, UINT>> order;
    // The pairs keep the handle beside each message, because the order across the two windows is
    // the point here; a filtered list for each window could not show how they interleave.
    for (const Logged& l : messageLog())
        if (l.message == WM_DESTROY || l.message == WM_NCDESTROY)
            order.emplace_back(l.hwnd, l.message);
    // WM_DESTROY goes to the parent first, WM_NCDESTROY to the children first.
    std::vector<std::pair<HWND, UINT>> expected{
        {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

// Answers -1 to WM_CREATE, which makes CreateWindow give up and return 0. WM_NCCREATE still goes
// to DefWindowProc, since a refusal there would end the creation before WM_CREATE was sent.
LRESULT refuseCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return -1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(GuiTest, ACreateAnsweringMinusOneGivesNoWindow) {
    WNDCLASS wc;
    wc.lpfnWndProc = refuseCreate;
    wc.lpszClassName = "Refusing";
    RegisterClass(&wc);
    // Window class names compare without regard to case, so the lower-case name refers to the
    // class registered above.
    EXPECT_EQ(CreateWindow("refusing", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
}

// One window style with the thickness its non-client parts take from each side, scroll bars
// included. The name becomes the suffix of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct Frame {
    const char* name;
    DWORD style;
    bool child;
    int left, top, right, bottom; // non-client sizes
};

// WithParamInterface adds only the parameter, so GuiTest can stay the one fixture base;
// TestWithParam would bring in a second Test base.
class FrameSizes : public GuiTest, public ::testing::WithParamInterface<Frame> {};

// Each window is created 200 by 100 overall, and the client area is what the frame leaves. For the
// overlapped case that is 200 - 4 - 4 = 192 wide and 100 - 23 - 4 = 73 high.
TEST_P(FrameSizes, WindowRectanglesIncludeCaptionAndFrame) {
    const Frame& f = GetParam();
    // The parent is a popup without a frame, so its client origin is its corner at 100, 50. A
    // child placed at 20, 30 must therefore stand at 120, 80 on the screen.
    HWND parent = f.child ? make("Recorder", WS_POPUP, 100, 50, 400, 300) : 0;
    HWND hwnd = make("Recorder", f.style | (f.child ? WS_CHILD : 0), 20, 30, 200, 100, parent);
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    int ox = f.child ? 100 : 0, oy = f.child ? 50 : 0;
    EXPECT_EQ(window.left, 20 + ox);
    EXPECT_EQ(window.top, 30 + oy);
    EXPECT_EQ(window.right - window.left, 200);
    EXPECT_EQ(window.bottom - window.top, 100);
    EXPECT_EQ(client.right, 200 - f.left - f.right);
    EXPECT_EQ(client.bottom, 100 - f.top - f.bottom);
    // The client origin lies inside the window corner by the left and top thickness, which checks
    // where the frame sits and not only how much it takes in total.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, window.left + f.left);
    EXPECT_EQ(origin.y, window.top + f.top);
    // Goes the opposite way: growing the client size by the frame must give 200 by 100 again.
    // Children are left out because AdjustWindowRect does not count scroll bars, so the 17 pixel
    // case could not come back to its full size.
    if (!f.child) {
        RECT r{0, 0, client.right, client.bottom};
        AdjustWindowRect(&r, f.style, FALSE);
        EXPECT_EQ(r.right - r.left, 200);
        EXPECT_EQ(r.bottom - r.top, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameSizes,
    ::testing::Values(Frame{"plain_popup", WS_POPUP, false, 0, 0, 0, 0},
                      Frame{"bordered_popup", WS_POPUP | WS_BORDER, false, 1, 1, 1, 1},
                      Frame{"dialog_frame", WS_POPUP | WS_CAPTION | WS_DLGFRAME, false, 4, 23, 4,
                            4},
                      Frame{"overlapped", WS_OVERLAPPEDWINDOW, false, 4, 23, 4, 4},
                      Frame{"bordered_child", WS_BORDER, true, 1, 1, 1, 1},
                      Frame{"child_with_scroll_bars", WS_VSCROLL | WS_HSCROLL, true, 0, 0, 17, 17}),
    [](const auto& info) { return std::string(info.param.name); });

// Messages other than the two handled here pass on to recorderProc, so a subclassed window goes on
// recording.
LRESULT echoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) // asks itself again, as control protocols do
        return SendMessage(hwnd, WM_USER + 2, wParam, lParam) + 1;
    if (message == WM_USER + 2)
        return LRESULT(wParam) * 10;
    return recorderProc(hwnd, message, wParam, lParam);
}

TEST_F(GuiTest, SendMessageIsSynchronousAndReentrant) {
    HWND hwnd = make("Recorder", WS_POPUP, 0, 0, 10, 10);
    SubclassWindow(hwnd, echoProc);
    // The outer send waits for the inner one: 4 becomes 4 * 10 = 40 in the nested call, and the
    // outer handler adds 1 to make 41.
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 4, 0), 41);
    // For a handle that belongs to no window, a send answers 0 and a post reports failure.
    EXPECT_EQ(SendMessage(0x7777, WM_USER + 1, 4, 0), 0);
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
}

// The timer, the invalid area and the posts are set up in the reverse of the expected order, so
// the result shows the queue's priorities and not the order of the calls.
TEST_F(GuiTest, TheQueueGivesPostedBeforePaintBeforeTimer) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // Takes out what creating the visible window left in the queue, its first paint above all,
    // which would otherwise be counted below.
    guitest::pump();
    SetTimer(hwnd, 1, 1, nullptr);
    // The 1 ms timer must already be due when the loop starts; otherwise PeekMessage could find
    // the queue empty after the paint and end the loop with three messages.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_USER + 5, 0, 0);
    PostMessage(hwnd, WM_USER + 6, 0, 0);
    std::vector<UINT> seen;
    MSG m;
    while (seen.size() < 4 && PeekMessage(&m, hwnd, 0, 0, PM_REMOVE)) {
        seen.push_back(m.message);
        // Removing WM_PAINT from the queue does not validate the window. Only its handling does,
        // so without the dispatch the same paint would come back and keep the timer from its turn.
        DispatchMessage(&m);
        if (m.message == WM_TIMER)
            KillTimer(hwnd, 1);
    }
    EXPECT_EQ(seen, (Messages{WM_USER + 5, WM_USER + 6, WM_PAINT, WM_TIMER}));
}

TEST_F(GuiTest, QuitEndsTheLoopWithItsCode) {
    PostQuitMessage(3);
    MSG m;
    // GetMessage returns FALSE for WM_QUIT alone, which ends an ordinary message loop; the exit
    // code given to PostQuitMessage travels in wParam.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3);
}

TEST_F(GuiTest, InvalidatingWithEraseSendsEraseBeforePaintForTheExposedRectangle) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    guitest::pump();
    messageLog().clear();
    // The two rectangles are apart, and the update rectangle is the smallest one around both: left
    // 10 and bottom 20 come from a, top 5 and right 40 from b.
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(hwnd, &a, TRUE);
    // Asking for no erase here must not cancel the erase already asked for with the first
    // rectangle.
    InvalidateRect(hwnd, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.bottom, 20);
    guitest::pump();
    // The log shows WM_PAINT first because the erase arrives while the paint is being handled, as
    // BeginPaint sends it.
    EXPECT_EQ(logged({WM_ERASEBKGND, WM_PAINT}), (Messages{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    messageLog().clear();
    guitest::pump();
    EXPECT_TRUE(logged({WM_PAINT}).empty()); // nothing invalid, no paint
}

TEST_F(GuiTest, UpdateWindowPaintsAtOnceAndOnlyWhenInvalid) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    guitest::pump();
    messageLog().clear();
    // Nothing is invalid after the pump, so this call must send no paint.
    UpdateWindow(hwnd);
    EXPECT_TRUE(logged({WM_PAINT}).empty());
    InvalidateRect(hwnd, nullptr, FALSE);
    // The paint is checked without pumping in between, so it has to be sent straight to the window
    // procedure instead of waiting in the queue.
    UpdateWindow(hwnd);
    EXPECT_EQ(logged({WM_PAINT}), (Messages{WM_PAINT}));
}

// Invalidations made while redraw is off are lost and not saved up, for the window and for its
// child alike. The queue is pumped both before and after redraw comes back, so a late repaint
// would show as well.
TEST_F(GuiTest, RedrawOffDropsInvalidationsAndOnDoesNotRepaint) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    HWND child = make("Recorder", WS_CHILD | WS_VISIBLE, 0, 0, 30, 30, hwnd);
    guitest::pump();
    messageLog().clear();
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    guitest::pump();
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    guitest::pump();
    EXPECT_TRUE(logged({WM_PAINT, WM_ERASEBKGND}).empty());
    // A new invalidation must paint again, which shows that redraw is really on and that the
    // silence above came from the dropped areas.
    InvalidateRect(hwnd, nullptr, FALSE);
    guitest::pump();
    EXPECT_EQ(logged({WM_PAINT}, hwnd), (Messages{WM_PAINT}));
}

// Lists the focus changes of all recorded windows in the order they arrived, each with its window,
// so a test can see who lost the focus before who gained it.
std::vector<std::pair<HWND, UINT>> focusLog() {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Logged& l : messageLog())
        if (l.message == WM_SETFOCUS || l.message == WM_KILLFOCUS)
            out.emplace_back(l.hwnd, l.message);
    return out;
}

TEST_F(GuiTest, HidingTheFocusGivesItToTheParentAndNoSibling) {
    HWND dlg = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = make("Recorder", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 20, 20, dlg, 1);
    // This sibling is a visible tab stop, a likely heir to the focus; the exact log below shows
    // that it gets none.
    HWND b = make("Recorder", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 30, 0, 20, 20, dlg, 2);
    SetFocus(a);
    guitest::pump();
    // Forgets the messages from SetFocus, so that only those caused by hiding remain.
    messageLog().clear();
    ShowWindow(a, SW_HIDE);
    guitest::pump();
    EXPECT_EQ(focusLog(),
              (std::vector<std::pair<HWND, UINT>>{{a, WM_KILLFOCUS}, {dlg, WM_SETFOCUS}}));
    EXPECT_EQ(GetFocus(), dlg);
    EXPECT_FALSE(IsWindowVisible(a));
    (void)b;
}

TEST_F(GuiTest, DisablingTheFocusLeavesNoFocus) {
    HWND dlg = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = make("Recorder", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 20, 20, dlg, 1);
    HWND b = make("Recorder", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 30, 0, 20, 20, dlg, 2);
    SetFocus(b);
    guitest::pump();
    messageLog().clear();
    // EnableWindow returns whether the window was disabled before the call: FALSE here, and TRUE
    // when it is enabled again below.
    EXPECT_FALSE(EnableWindow(b, FALSE));
    guitest::pump();
    // Unlike hiding, disabling hands the focus to nobody: the log holds a loss without a matching
    // gain, and GetFocus gives 0.
    EXPECT_EQ(focusLog(), (std::vector<std::pair<HWND, UINT>>{{b, WM_KILLFOCUS}}));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_TRUE(EnableWindow(b, TRUE)); // it was disabled
    (void)a;
}

TEST_F(GuiTest, SettingScrollPositionAndRangeSendsNothing) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 150);
    guitest::pump();
    messageLog().clear();
    SetScrollRange(hwnd, SB_VERT, -50, 300, TRUE);
    // SetScrollPos returns the position before the call, first 0 and then 120. The 500 asked for
    // next is above the range of -50 to 300 and is stored as 300.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 120, TRUE), 0);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 500, TRUE), 120);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 300); // clamped into the range
    SetScrollRange(hwnd, SB_HORZ, 40, 10, TRUE); // inverted: empty at 40
    int16_t lo, hi;
    GetScrollRange(hwnd, SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, 40);
    EXPECT_EQ(hi, 40);
    // Pumping first makes sure that a scroll message posted to the queue, not only one sent
    // directly, would be in the log.
    guitest::pump();
    EXPECT_TRUE(logged({WM_VSCROLL, WM_HSCROLL}).empty());
}

TEST_F(GuiTest, HidingAScrollBarGivesItsSpaceToTheClientArea) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 150);
    RECT c;
    GetClientRect(hwnd, &c);
    // The bar takes 17 of the 200 pixels, which leaves 183.
    EXPECT_EQ(c.right, 183);
    messageLog().clear();
    ShowScrollBar(hwnd, SB_VERT, FALSE);
    GetClientRect(hwnd, &c);
    EXPECT_EQ(c.right, 200);
    // An assertion that stops the test, because the next line reads the last log entry. That entry
    // has to be this WM_SIZE, whose lParam carries the new client width in its low word.
    ASSERT_EQ(logged({WM_SIZE}), (Messages{WM_SIZE}));
    EXPECT_EQ(LOWORD(DWORD(messageLog().back().lParam)), 200);
    ShowScrollBar(hwnd, SB_VERT, TRUE);
    GetClientRect(hwnd, &c);
    EXPECT_EQ(c.right, 183);
}

// The counters stand outside the test because tickProc has no other way to reach them; the test
// sets them back before use.
int ticks = 0;
int nestedTicks = 0;
bool inTick = false;

// The first tick runs a message loop of its own for 60 ms with inTick set, and a tick arriving
// meanwhile is counted as nested. Only tick number one does this, so a nested tick would not open
// a further loop.
LRESULT tickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        if (inTick)
            ++nestedTicks;
        ++ticks;
        if (ticks == 1) {
            inTick = true;
            guitest::pumpFor(60); // a nested loop, as a dialog inside a tick would run
            inTick = false;
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(GuiTest, TimerTicksCoalesceAndNeverReenter) {
    HWND hwnd = make("Recorder", WS_POPUP, 0, 0, 10, 10);
    SubclassWindow(hwnd, tickProc);
    ticks = nestedTicks = 0;
    EXPECT_EQ(SetTimer(hwnd, 5, 10, nullptr), 5);
    // Many intervals pass without a look at the queue: one tick comes of them.
    guitest::pumpFor(0);
    // Eight intervals of 10 ms go by while nobody reads the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    MSG m;
    int taken = 0;
    // Ticks are taken out without being dispatched, so tickProc does not run and its nested loop
    // cannot disturb the count.
    while (PeekMessage(&m, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        ++taken;
    EXPECT_EQ(taken, 1);
    // Starting from 0 makes the next dispatched tick number one, which opens the nested loop. That
    // tick alone lasts longer than the 40 ms of pumping, so no more than one tick can be asked for
    // below.
    ticks = 0;
    guitest::pumpFor(40);
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(nestedTicks, 0);
    EXPECT_TRUE(KillTimer(hwnd, 5));
    EXPECT_FALSE(KillTimer(hwnd, 5));
}

} // namespace

namespace {

int windowlessTicks = 0;

// A timer without a window calls its procedure with a handle of 0, and only such calls are
// counted.
void countTick(HWND hwnd, UINT message, UINT, DWORD) {
    if (!hwnd && message == WM_TIMER)
        ++windowlessTicks;
}

TEST_F(GuiTest, AWindowlessTimerCallsItsProcedure) {
    windowlessTicks = 0;
    // With no window the id passed in is ignored and the system picks one, so the returned id has
    // to be kept for KillTimer.
    UINT id = SetTimer(0, 0, 5, countTick);
    ASSERT_NE(id, 0u);
    guitest::pumpFor(40);
    // About eight intervals of 5 ms fit into 40 ms; asking for only two leaves room for a slow
    // machine.
    EXPECT_GE(windowlessTicks, 2);
    EXPECT_TRUE(KillTimer(0, id));
}

} // namespace
