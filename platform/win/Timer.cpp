// Timers kept by the message loop: a tick becomes WM_TIMER only when nothing else waits, so
// ticks coalesce and never re-enter.
#include "platform/win/Timer.h"

#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <algorithm>
#include <vector>

namespace win::detail {

namespace {

// A timer is identified by hwnd and id together. The records lie in a vector, so a pointer to one
// does not outlast a SetTimer or KillTimer that adds or removes an entry.
struct Timer {
    HWND hwnd{0};
    UINT id{0};
    DWORD interval{1};
    TIMERPROC proc{nullptr};
    DWORD due{0};
    bool running{false};
};

// Never deleted, as the window table: a window destroyed while the program's statics go
// still finds its timers.
std::vector<Timer>& timers() {
    static auto* t = new std::vector<Timer>;
    return *t;
}

Timer* findTimer(HWND hwnd, UINT id) {
    for (Timer& t : timers())
        if (t.hwnd == hwnd && t.id == id)
            return &t;
    return nullptr;
}

bool dueBy(const Timer& t, DWORD now) {
    // The signed difference survives the wrap of the tick count: with due at 0x10, a now of
    // 0xFFFFFFF0 gives -32, not due, and a now of 0x20 gives 16, due. It holds while the two times
    // are less than 2^31 ms apart.
    return int32_t(now - t.due) >= 0;
}

} // namespace

bool takeTimerMessage(MSG* msg, HWND filter, bool remove) {
    DWORD now = GetTickCount();
    for (Timer& t : timers()) {
        if (t.running || !dueBy(t, now))
            continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd))
            continue;
        *msg = MSG();
        msg->hwnd = t.hwnd;
        msg->message = WM_TIMER;
        msg->wParam = WPARAM(t.id);
        msg->lParam = LPARAM(reinterpret_cast<intptr_t>(t.proc));
        msg->time = now;
        // Counted from now, not from the old due time, so missed ticks are not made up: a 100 ms
        // timer due at 100 and taken at 350 gives one message and is next due at 450.
        if (remove)
            t.due = now + t.interval;
        return true;
    }
    return false;
}

int msUntilNextTimer() {
    DWORD now = GetTickCount();
    int best = -1;
    for (const Timer& t : timers()) {
        // A running timer cannot tick until its dispatch ends, so it must not shorten the wait.
        // The result is -1 when no timer is left to wait for.
        if (t.running)
            continue;
        int wait = dueBy(t, now) ? 0 : int(t.due - now);
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

void killTimersOf(HWND hwnd) {
    auto& ts = timers();
    ts.erase(
        std::remove_if(ts.begin(), ts.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
        ts.end());
}

void timerDispatchStarted(const MSG& msg) {
    if (Timer* t = findTimer(msg.hwnd, UINT(msg.wParam)))
        t->running = true;
}

void timerDispatchEnded(const MSG& msg) {
    // Searched again, since the handler may have killed the timer.
    if (Timer* t = findTimer(msg.hwnd, UINT(msg.wParam))) {
        t->running = false;
        DWORD now = GetTickCount();
        // A tick that fell due during the handling is dropped: with an interval of 50 and due at
        // 150, a handler ending at 220 moves it to 270.
        if (dueBy(*t, now))
            t->due = now + t->interval;
    }
}

} // namespace win::detail

using namespace win::detail;

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd))
        return 0;
    if (!hwnd) {
        // Ids of window-less timers are handed out, never taken from the caller.
        UINT next = 1;
        while (findTimer(0, next))
            ++next;
        id = next;
    }
    DWORD interval = std::max<DWORD>(1, milliseconds);
    Timer* t = findTimer(hwnd, id);
    // Setting an existing timer again keeps its running flag, so a handler that restarts its own
    // timer is still not re-entered.
    if (!t) {
        timers().push_back(Timer());
        t = &timers().back();
        t->hwnd = hwnd;
        t->id = id;
    }
    t->interval = interval;
    t->proc = proc;
    t->due = GetTickCount() + interval;
    wakeUp();
    // A window's timer may have the id 0, but a result of 0 means failure, so 1 is returned;
    // KillTimer still needs the 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& ts = timers();
    auto it = std::find_if(ts.begin(), ts.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == ts.end())
        return FALSE;
    ts.erase(it);
    return TRUE;
}
