// The message queue and the message loop over Qt's event loop, and the message-filter hooks.
#include "platform/win/Message.h"

#include "platform/win/Input.h"
#include "platform/win/Testing.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace win::detail {

namespace {

// Merges posted messages, a pending quit, input, paint requests and timers into one stream, in
// that order of priority. GetMessage and PeekMessage let Qt's events run through pump, then pick a
// message with take; the caller hands it to TranslateMessage, which may post a character, and to
// DispatchMessage, which calls the window or timer procedure. They share one Queue, whose sending
// count tells how deep SendMessage calls are nested and holds back flushRetired. Message-filter
// hooks are a separate list, newest first.
struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit{false};
    int16_t exitCode{0};
    DWORD lastTime{0};
    POINT lastPos;
    int sending{0};
};

// Never deleted, as the window table: a window destroyed while the program's statics go
// (the notifier's timer window) still finds its queue.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

// The clock starts at its first use, so ticks count from then and not from system start.
QElapsedTimer& tickClock() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

struct Hook {
    HHOOK handle;
    int16_t kind;
    HOOKPROC proc;
};

std::vector<Hook>& hooks() {
    static std::vector<Hook> h;
    return h;
}

// A null hwnd accepts messages for every window, otherwise the window and its children pass. A
// range of 0 to 0 turns the message filter off.
bool matches(const MSG& m, HWND hwnd, UINT min, UINT max) {
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd))
        return false;
    if ((min || max) && (m.message < min || m.message > max))
        return false;
    return true;
}

bool inRange(UINT message, UINT min, UINT max) {
    return (!min && !max) || (message >= min && message <= max);
}

bool isMouse(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

// What taking an input message from the queue does before the caller sees it.
void inputTaken(MSG& m) {
    Queue& q = queue();
    q.lastTime = m.time;
    q.lastPos = m.pt;
    keyStateTaken(m);
    if (!isMouse(m.message) || !IsWindow(m.hwnd))
        return;
    if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN ||
        m.message == WM_LBUTTONDBLCLK) {
        HWND top = topLevelOf(m.hwnd);
        if (top && top != GetActiveWindow() && IsWindowEnabled(top))
            activate(top, WA_CLICKACTIVE);
    }
    // Activation may have ended the window, hence the second check. While a window holds the
    // capture, no WM_SETCURSOR is sent.
    if (!captureWindow && IsWindow(m.hwnd))
        SendMessage(m.hwnd, WM_SETCURSOR, m.hwnd, LPARAM(MAKELONG(WORD(HTCLIENT), m.message)));
}

bool take(MSG& out, HWND hwnd, UINT min, UINT max, bool remove) {
    Queue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!matches(*it, hwnd, min, max))
            continue;
        out = *it;
        if (remove)
            q.posted.erase(it);
        return true;
    }
    // Quit is a flag, not a queue entry, so matching posted messages go first whenever they were
    // posted. Two PostQuitMessage calls before it is taken yield one WM_QUIT with the later exit
    // code. The window filter does not apply to it.
    if (q.quit && inRange(WM_QUIT, min, max)) {
        out = MSG();
        out.message = WM_QUIT;
        out.wParam = WPARAM(q.exitCode);
        out.time = GetTickCount();
        if (remove)
            q.quit = false;
        return true;
    }
    for (auto it = q.input.begin(); it != q.input.end();) {
        MSG m = *it;
        // This trial call works on a copy, so a message that is only peeked at or filtered out
        // stays unchanged in the queue.
        if (!finishInput(m, false)) {
            it = q.input.erase(it); // its window went away
            continue;
        }
        if (!matches(m, hwnd, min, max)) {
            ++it;
            continue;
        }
        if (remove) {
            // Starts again from the queued form for the final finishInput call. The entry is
            // erased before inputTaken, because the messages sent there can run code that reads
            // this queue again.
            m = *it;
            q.input.erase(it);
            finishInput(m, true);
            inputTaken(m);
        }
        out = m;
        return true;
    }
    // WM_PAINT is made on demand and remove has no effect on it: it keeps coming as long as
    // nextToPaint names a window.
    if (inRange(WM_PAINT, min, max)) {
        if (HWND h = nextToPaint(hwnd)) {
            out = MSG();
            out.hwnd = h;
            out.message = WM_PAINT;
            out.time = GetTickCount();
            return true;
        }
    }
    if (inRange(WM_TIMER, min, max) && takeTimerMessage(&out, hwnd, remove))
        return true;
    return false;
}

QTimer* waker() {
    static QTimer* t = [] {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        // The empty slot is enough: the timeout itself is the event that ends the wait in pump.
        QObject::connect(timer, &QTimer::timeout, [] {});
        return timer;
    }();
    return t;
}

void pump(bool wait) {
    ensureApplication();
    if (!wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        // A negative result means no timer to wait for, so the wait lasts until some event
        // arrives. A result of 0 becomes 1 ms.
        int ms = msUntilNextTimer();
        if (ms >= 0)
            waker()->start(std::max(ms, 1));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waker()->stop();
    }
    // A window procedure can run its own message loop and get here inside a SendMessage, so this
    // waits until no send is in progress.
    if (queue().sending == 0)
        flushRetired();
}

} // namespace

void postInput(const MSG& msg) {
    queue().input.push_back(msg);
    wakeUp();
}

void wakeUp() {
    if (QCoreApplication::instance())
        if (auto* d = QAbstractEventDispatcher::instance())
            d->wakeUp();
}

void discardMessagesFor(HWND hwnd) {
    Queue& q = queue();
    auto gone = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
    // Only posted messages are dropped here; input for a vanished window is dropped by take when
    // finishInput rejects it.
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
}

void windowGone(HWND hwnd) {
    discardMessagesFor(hwnd);
    killTimersOf(hwnd);
    forgetPaint(hwnd);
    releaseDCsOf(hwnd);
    inputWindowGone(hwnd);
}

POINT lastMessagePos() {
    return queue().lastPos;
}

} // namespace win::detail

using namespace win::detail;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd))
        return 0;
    Queue& q = queue();
    ++q.sending;
    LRESULT r = send(hwnd, message, wParam, lParam);
    --q.sending;
    return r;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND t : topLevelWindows())
            PostMessage(t, message, wParam, lParam);
        return TRUE;
    }
    // A null hwnd is accepted and queued; DispatchMessage later ignores such a message unless it
    // is a timer with a callback.
    if (hwnd && !IsWindow(hwnd))
        return FALSE;
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    GetCursorPos(&m.pt);
    queue().posted.push_back(m);
    wakeUp();
    return TRUE;
}

void PostQuitMessage(int16_t exitCode) {
    queue().quit = true;
    queue().exitCode = exitCode;
    wakeUp();
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg)
        return FALSE;
    // Waiting ends on any Qt event, not just on a matching message, so the loop tries take again
    // before it sleeps once more.
    for (;;) {
        pump(false);
        if (take(*msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        pump(true);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg)
        return FALSE;
    // With PM_NOYIELD only what is already queued or due is seen, as Qt's events do not run.
    if (!(remove & PM_NOYIELD))
        pump(false);
    return take(*msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // A character stored with the key wins over one derived from the key code; 0 or less means the
    // key yields none.
    int ch = msg->keyChar ? msg->keyChar : charOfKey(msg->wParam);
    if (ch <= 0)
        return FALSE;
    MSG c = *msg;
    c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    c.wParam = WPARAM(ch & 0xFF);
    c.keyChar = 0;
    // The character comes before any later input, as the posted queue goes first.
    queue().posted.push_back(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    // A timer with a callback bypasses the window procedure and needs no window, so it comes
    // before the hwnd check.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        timerDispatchStarted(*msg);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        timerDispatchEnded(*msg);
        return 0;
    }
    if (!msg->hwnd || !IsWindow(msg->hwnd))
        return 0;
    if (msg->message == WM_TIMER) {
        timerDispatchStarted(*msg);
        LRESULT r = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        timerDispatchEnded(*msg);
        return r;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WaitMessage() {
    MSG m;
    while (!PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
        pump(true);
}

DWORD GetMessagePos() {
    POINT p = queue().lastPos;
    // x goes in the low word and y in the high word: (10, 20) gives 0x0014000A.
    return MAKELONG(WORD(p.x), WORD(p.y));
}

LONG GetMessageTime() {
    return LONG(queue().lastTime);
}

BOOL InSendMessage() {
    return queue().sending > 0 ? TRUE : FALSE;
}

DWORD GetTickCount() {
    return DWORD(tickClock().elapsed());
}

HHOOK SetWindowsHookEx(int16_t kind, HOOKPROC proc, HINSTANCE, HANDLE) {
    if (kind != WH_MSGFILTER || !proc)
        return 0;
    static HHOOK next = 1;
    HHOOK h = next++;
    // Skips 0 when the counter wraps, since 0 reports failure.
    if (!next)
        next = 1;
    hooks().insert(hooks().begin(), Hook{h, kind, proc});
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hs = hooks();
    auto it =
        std::find_if(hs.begin(), hs.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hs.end())
        return FALSE;
    hs.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int16_t code, WPARAM wParam, LPARAM lParam) {
    // Works on a copy of the list, so a hook procedure may add or remove hooks while it runs. With
    // hooks 3, 2, 1 in the list, passing 3 calls hook 2.
    auto hs = hooks();
    auto it =
        std::find_if(hs.begin(), hs.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hs.end() || ++it == hs.end())
        return 0;
    return it->proc(code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int16_t code) {
    auto hs = hooks();
    if (hs.empty() || !msg)
        return FALSE;
    // Only the newest hook is called; older ones run if it passes the call on through
    // CallNextHookEx.
    return hs.front().proc(code, 0, LPARAM(msg)) ? TRUE : FALSE;
}

BOOL SetMessageQueue(int16_t) {
    return TRUE;
}

namespace {
win::ModalLoopHook& modalHook() {
    static win::ModalLoopHook hook = nullptr;
    return hook;
}
} // namespace

void win::setModalLoopHook(ModalLoopHook hook) {
    modalHook() = hook;
}

void win::modalLoopStarting(HWND window) {
    // Without a hook set, a modal loop starts with no further action here.
    if (modalHook())
        modalHook()(window);
}
