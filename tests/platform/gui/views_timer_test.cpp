// Timers call their binding from the message loop, never re-entered; scroll bars move
// silently when the program sets them and call their change binding on the user's actions.
#include "ViewsFixture.h"

#include "platform/views/VScrollBar.h"
#include "platform/views/VTimer.h"
#include "platform/win/ScrollBar.h"

namespace {

// A target for timer bindings that counts the ticks and then runs an optional hook. The hook may
// delete the timer, so tick stores its own results first and doesn't touch the timer afterwards.
class Ticks : public VObject {
public:
    int count{0};
    VTimer* last{nullptr};
    std::function<void(VTimer*)> then;
    int tick(VTimer* timer) {
        ++count;
        last = timer;
        if (then)
            then(timer);
        return 1;
    }
};

// At 20 ms, 110 ms leaves room for about five ticks; asking for two tolerates a slow machine.
// After stop, three more intervals pass and the count must not move at all.
TEST_F(ViewsTest, ATimerTicksThroughItsBindingUntilStopped) {
    Ticks t;
    VTimer timer(&t, &Ticks::tick);
    EXPECT_FALSE(timer.isRunning());
    ASSERT_TRUE(timer.start(20));
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.interval(), 20);
    guitest::pumpFor(110);
    EXPECT_GE(t.count, 2);
    EXPECT_EQ(t.last, &timer);
    timer.stop();
    int seen = t.count;
    guitest::pumpFor(60);
    EXPECT_EQ(t.count, seen);
}

// The third constructor argument ties the timer to a window; the binding still names the object
// that receives the tick. Being declared last, the timer is destroyed before its target and its
// window.
TEST_F(ViewsTest, ATimerOnAWindowTicksThroughThatWindowsQueue) {
    auto p = shownProbe();
    Ticks t;
    VTimer timer(&t, &Ticks::tick, p.get());
    ASSERT_TRUE(timer.start(10));
    guitest::pumpFor(50);
    EXPECT_GE(t.count, 1);
}

// The hook pumps messages for 40 ms while the timer's interval is 5 ms, so several ticks fall due
// inside the first one. If they were delivered there, depth would reach 2; deepest must stay at 1.
TEST_F(ViewsTest, ATickIsNeverReenteredByALoopItRuns) {
    Ticks t;
    int depth = 0, deepest = 0;
    t.then = [&](VTimer*) {
        ++depth;
        deepest = std::max(deepest, depth);
        guitest::pumpFor(40); // a nested loop, as a modal dialog runs
        --depth;
    };
    VTimer timer(&t, &Ticks::tick);
    timer.start(5);
    guitest::pumpFor(60);
    timer.stop();
    EXPECT_GE(t.count, 1);
    EXPECT_EQ(deepest, 1);
}

// Both cases change the timer while its own tick is still on the stack, so the library may not
// rely on the timer being alive or unchanged once the binding returns.
TEST_F(ViewsTest, ATimerMayBeDeletedOrRestartedInItsOwnTick) {
    Ticks t;
    // The hook deletes this timer on its first tick, so the test never does. The count stays at 1
    // although 40 ms would allow more ticks.
    auto* doomed = new VTimer(&t, &Ticks::tick);
    t.then = [&](VTimer* timer) { delete timer; };
    doomed->start(5);
    guitest::pumpFor(40);
    EXPECT_EQ(t.count, 1);

    Ticks r;
    VTimer again(&r, &Ticks::tick);
    r.then = [&](VTimer* timer) {
        // Only the first tick restarts the timer; a count of two or more shows that it goes on
        // running after that.
        if (r.count == 1)
            timer->start(5);
    };
    again.start(5);
    guitest::pumpFor(60);
    EXPECT_GE(r.count, 2);
}

// Having no binding is not an error: the timer starts and its ticks are simply lost.
TEST_F(ViewsTest, AnUnboundTimerTicksNothing) {
    VTimer timer;
    EXPECT_TRUE(timer.start(5));
    guitest::pumpFor(20);
    timer.stop();
}

class Scrolled : public VObject {
public:
    std::vector<int> positions;
    int changed(VScrollBar* bar, int16_t pos) {
        positions.push_back(pos);
        // A handler may ask the bar for its position instead of using the argument, so the move
        // has to come before the call.
        EXPECT_EQ(bar->getPos(), pos); // the bar is already there
        return 1;
    }
};

// Keeping program changes silent lets a change handler, or the code that syncs a bar with its
// view, set the position without triggering itself.
TEST_F(ViewsTest, SettingAScrollBarCallsNothing) {
    Probe p(VFrame(0, 0, 200, 100), nullptr, vstyle::Popup);
    SetWindowLong(p.hwnd(), GWL_STYLE, GetWindowLong(p.hwnd(), GWL_STYLE) | WS_VSCROLL);
    VScrollBar bar(&p, SB_VERT);
    Scrolled s;
    bar.uponChange(&s, &Scrolled::changed);
    bar.setRange(-50, 500);
    bar.setPos(100);
    EXPECT_EQ(bar.getPos(), 100);
    int16_t lo, hi;
    bar.getRange(&lo, &hi);
    EXPECT_EQ(lo, -50);
    EXPECT_EQ(hi, 500);
    EXPECT_TRUE(s.positions.empty());
    // Positions are clamped to the range, so 900 ends at the upper bound of 500.
    bar.setPos(900);
    EXPECT_EQ(bar.getPos(), 500);
}

// One row of the table: the scroll code to send, the thumb position for the codes that carry one,
// and the position the bar must reach from 0. The name becomes part of the test's name, so it is
// limited to letters, digits and underscores.
struct ScrollCase {
    const char* name;
    WPARAM code;
    int16_t thumb;
    int expected;
};

class Scrolling : public ViewsTest, public ::testing::WithParamInterface<ScrollCase> {};

// Starting at 0 with a line of 32, a page of 100 and the range -50 to 300, a line up gives -32. A
// page up would give -100 and is clamped to -50. The binding must be called exactly once, with the
// clamped value.
TEST_P(Scrolling, AUserActionMovesTheBarThenCallsTheChangeBinding) {
    Probe p(VFrame(0, 0, 200, 100), nullptr, vstyle::Popup);
    VScrollBar bar(&p, SB_HORZ);
    Scrolled s;
    bar.uponChange(&s, &Scrolled::changed);
    bar.setRange(-50, 300);
    bar.setLineStep(32);
    bar.setPageStep(100);
    bar.setPos(0);
    // The scroll code is in wParam and the thumb position in the low word of lParam, the 16-bit
    // layout; the WORD cast keeps a signed position from spilling into the high word.
    SendMessage(p.hwnd(), WM_HSCROLL, GetParam().code, MAKELONG(WORD(GetParam().thumb), 0));
    EXPECT_EQ(bar.getPos(), GetParam().expected);
    EXPECT_EQ(s.positions, (std::vector<int>{GetParam().expected}));
}

INSTANTIATE_TEST_SUITE_P(Table, Scrolling,
                         ::testing::Values(ScrollCase{"line_down", SB_LINEDOWN, 0, 32},
                                           ScrollCase{"line_up", SB_LINEUP, 0, -32},
                                           ScrollCase{"page_down", SB_PAGEDOWN, 0, 100},
                                           ScrollCase{"page_up_clamped", SB_PAGEUP, 0, -50},
                                           ScrollCase{"thumb", SB_THUMBPOSITION, 250, 250},
                                           ScrollCase{"thumb_track", SB_THUMBTRACK, 17, 17},
                                           ScrollCase{"top", SB_TOP, 0, -50},
                                           ScrollCase{"bottom", SB_BOTTOM, 0, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the maximum below the minimum no position fits both bounds. The minimum wins, so a line
// down leaves the bar at -50, and the binding is still called once, with that value.
TEST_F(ViewsTest, AnInvertedRangeHoldsTheBarAtItsMinimum) {
    Probe p(VFrame(0, 0, 200, 100), nullptr, vstyle::Popup);
    VScrollBar bar(&p, SB_VERT);
    Scrolled s;
    bar.uponChange(&s, &Scrolled::changed);
    bar.setRange(-50, -400);
    bar.scroll(SB_LINEDOWN);
    EXPECT_EQ(bar.getPos(), -50);
    EXPECT_EQ(s.positions, (std::vector<int>{-50}));
}

// The vertical bar costs the client area width and the horizontal one height, so each dimension is
// short by the system's size for the other direction's bar until both are hidden.
TEST_F(ViewsTest, HidingAWindowsBarGivesItsClientAreaBack) {
    Probe p(VFrame(0, 0, 200, 100), nullptr, vstyle::Popup);
    VScrollBar v(&p, SB_VERT);
    VScrollBar h(&p, SB_HORZ);
    v.setRange(0, 100);
    h.setRange(0, 100);
    v.show();
    h.show();
    int16_t w, ht;
    p.sizeOfImage(&w, &ht);
    EXPECT_EQ(w, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(ht, 100 - GetSystemMetrics(SM_CYHSCROLL));
    p.only = {"resized"};
    v.hide();
    h.hide();
    EXPECT_FALSE(v.isShown());
    p.sizeOfImage(&w, &ht);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(ht, 100);
    EXPECT_FALSE(p.take().empty());
}

} // namespace
