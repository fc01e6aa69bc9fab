/*
 * Receives the messages of the library's windows, dialogs and adopted controls and turns them into
 * calls on the VWindow objects attached to them. A class procedure first claims the object waiting
 * in pending, then runs the notifier's stored procedure, which asks cvmessage and passes what that
 * leaves unhandled to a default. The records map joins an HWND to its stack of objects and to the
 * procedure it had before. A handler may destroy its own window or object, so the object is looked
 * up again by HWND before further use. msgResult carries the answer back to the procedure.
 */
#include "platform/views/VNotifier.h"

#include "platform/base/MessageBoxService.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBrush.h"
#include "platform/views/VButton.h"
#include "platform/views/VControl.h"
#include "platform/views/VDialog.h"
#include "platform/views/VMdiView.h"
#include "platform/views/VMenu.h"
#include "platform/views/VMouseCursor.h"
#include "platform/views/VScrollBar.h"
#include "platform/views/VTimer.h"
#include "platform/views/VWindow.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Mdi.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/WinIni.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

V_DEFINE_CLASS(VNotifier, VObject)

namespace {

// Returns a reference so that the constructor and destructor can assign the slot.
VNotifier*& current() {
    static VNotifier* n = nullptr;
    return n;
}

// The procedure every window of the library's classes has, and every control the library
// takes over: the notifier's stored procedure does the work; a window that goes is then
// forgotten.
LRESULT libraryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The claim comes first, so a message that arrives while CreateWindow is still running finds
    // its object. windowGone comes last because the procedure may still need the record's previous
    // procedure for WM_NCDESTROY itself.
    notifier().claimPending(hwnd, true);
    LRESULT r = notifier().getWindowProc()(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        notifier().windowGone(hwnd);
    return r;
}

LRESULT frameLibraryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    notifier().claimPending(hwnd, false);
    LRESULT r = notifier().getFrameProc()(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        notifier().windowGone(hwnd);
    return r;
}

LRESULT childLibraryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    notifier().claimPending(hwnd, false);
    LRESULT r = notifier().getMdiChildProc()(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        notifier().windowGone(hwnd);
    return r;
}

// The dialog function of the library's dialogs.
LRESULT dialogFunction(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // False, because the window procedure belongs to the dialog manager and must stay in place;
    // the library sits only in the dialog function.
    notifier().claimPending(hwnd, false);
    LRESULT r = notifier().getDialogProc()(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        notifier().windowGone(hwnd);
    return r;
}

LRESULT timerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The timer window has no record, so cvmessage can do nothing for it but look the timer id up.
    if (message == WM_TIMER && notifier().cvmessage(hwnd, message, wParam, lParam))
        return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool isChild(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0;
}

// GetParent of a popup gives its owner, so the climb stops at the first window without WS_CHILD. A
// dialog owned by the main window is its own top level.
HWND topLevelOf(HWND hwnd) {
    while (hwnd && isChild(hwnd))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// The character a key makes on a US keyboard; 0 for keys without one.
int16_t ansiOfKey(int16_t vk, bool shift, bool ctrl) {
    // Letter keys arrive as upper-case codes. For 'A' (65), Ctrl gives 1, Shift 65 and neither 97.
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return int16_t(vk - 0x40);
        return int16_t(shift ? vk : vk + 32);
    }
    // Ctrl with a key other than a letter makes no character: Ctrl+Tab gives 0, not 9.
    if (ctrl)
        return 0;
    // The string is indexed by the digit: Shift+2 takes element 2, '@'.
    if (vk >= '0' && vk <= '9')
        return shift ? int16_t(")!@#$%^&*("[vk - '0']) : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return int16_t('0' + vk - VK_NUMPAD0);
    switch (vk) {
    // These virtual-key codes equal the ASCII codes of their characters.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
        return vk;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    default:
        return 0;
    }
}

// Packs a key and its modifiers into the form that accelerators and window keys are compared in:
// the virtual key in the low byte, 0x1000 for Alt, 0x2000 for Ctrl, 0x4000 for Shift. Ctrl+Shift+S
// is 0x53 + 0x2000 + 0x4000 = 0x6053.
int16_t keyCode(UINT message, WPARAM wParam, LPARAM lParam) {
    int16_t code = int16_t(wParam & 0xFF);
    // The tested bit is set while Alt is down. WM_SYSKEYDOWN also comes without Alt when no window
    // has the focus, so the message alone does not prove it.
    if (message == WM_SYSKEYDOWN && (HIWORD(DWORD(lParam)) & 0x2000))
        code |= 0x1000;
    if (GetKeyState(VK_CONTROL) < 0)
        code |= 0x2000;
    if (GetKeyState(VK_SHIFT) < 0)
        code |= 0x4000;
    return code;
}

// Gives 0 for null and for an object that is not a window.
HANDLE handleOfWindow(const VObject* object) {
    auto* w = dynamic_cast<const VWindow*>(object);
    return w ? w->hwnd() : 0;
}

} // namespace

VNotifier& notifier() {
    // The constructor stores the new object in current(), so its address need not be kept here.
    if (!current())
        new VNotifier(1); // the library's own, for a program that made none; never deleted
    return *current();
}

LRESULT vWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    VNotifier& n = notifier();
    // An adopted control's unhandled messages go on to its former procedure, so it keeps its own
    // behaviour. That procedure is looked up after cvmessage because a handler may have removed
    // the record.
    if (n.cvmessage(hwnd, message, wParam, lParam))
        return n.result();
    if (WNDPROC previous = n.previousProc(hwnd))
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

WNDPROC libraryDialogFunction() {
    return dialogFunction;
}

LRESULT vFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    VNotifier& n = notifier();
    if (n.cvmessage(hwnd, message, wParam, lParam))
        return n.result();
    // The MDI frame's default handling needs the client window, which DefWindowProc could not be
    // given.
    return DefFrameProc(hwnd, n.mdiClient(), message, wParam, lParam);
}

// DefMDIChildProc keeps MDI activation, sizing and menus working through these messages. They
// reach it even after an object has handled them, and its result replaces the object's.
bool isMdiChildDefaultMessage(UINT message) {
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
    case WM_GETMINMAXINFO:
    case WM_SYSCOMMAND:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
        return true;
    default:
        return false;
    }
}

LRESULT vMdiChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    VNotifier& n = notifier();
    bool handled =
        n.mdimessage(hwnd, message, wParam, lParam) || n.cvmessage(hwnd, message, wParam, lParam);
    if (!handled || isMdiChildDefaultMessage(message))
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    return n.result();
}

LRESULT vDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    VNotifier& n = notifier();
    // The returned flag is not needed: cvmessage starts by clearing msgResult, so an untaken
    // message normally answers 0, which leaves it to the dialog manager.
    n.cvmessage(hwnd, message, wParam, lParam);
    return n.result();
}

// The newest notifier becomes the current one. previousNotifier is read in the initialiser list,
// before the body replaces current(), so the destructor can put the displaced one back.
VNotifier::VNotifier(int16_t)
    : windowProc(vWindowProc), dialogProc(vDialogProc), frameProc(vFrameProc),
      mdiChildProc(vMdiChildProc), previousNotifier(current()) {
    current() = this;
    setWindowHandleLookup(handleOfWindow);
}

VNotifier::~VNotifier() {
    if (current() == this)
        current() = previousNotifier;
    if (timerHwnd && IsWindow(timerHwnd))
        DestroyWindow(timerHwnd);
}

// Belongs before the first window is made: registerClasses runs once and uses the hInstance it
// finds then.
void VNotifier::mainwin(HINSTANCE instance, HINSTANCE previous, const char* appName) {
    hInstance = instance;
    hPrevious = previous;
    name = appName ? appName : "";
    win::announceWinIniChanges();
}

void VNotifier::registerClasses() {
    if (classesRegistered)
        return;
    classesRegistered = true;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = libraryProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A system colour index is passed plus one, since index 0 would otherwise read as no brush.
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = windowClass;
    RegisterClass(&wc);
    // The frame and child classes start as copies and change only what differs. Without
    // CS_DBLCLKS, a frame gets no double-click messages.
    WNDCLASS frame = wc;
    frame.style = 0;
    frame.lpfnWndProc = frameLibraryProc;
    frame.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
    frame.lpszClassName = frameClass;
    RegisterClass(&frame);
    WNDCLASS child = wc;
    child.lpfnWndProc = childLibraryProc;
    child.lpszClassName = childClass;
    RegisterClass(&child);
    WNDCLASS timer;
    timer.lpfnWndProc = timerWindowProc;
    timer.hInstance = hInstance;
    timer.lpszClassName = "VTimerWindow";
    RegisterClass(&timer);
}

// ---- objects and their windows

VWindow* VNotifier::windowOf(HWND hwnd) const {
    // When several objects wrap one window, the one attached last receives its messages.
    auto it = records.find(hwnd);
    return it == records.end() || it->second.objects.empty() ? nullptr : it->second.objects.back();
}

WNDPROC VNotifier::previousProc(HWND hwnd) const {
    auto it = records.find(hwnd);
    return it == records.end() ? nullptr : it->second.previous;
}

// Joins an object to a window, taking over the window's procedure if asked. A null argument or a
// dead window gives false and changes nothing. An object attached again moves to the top of the
// stack instead of appearing twice.
bool VNotifier::attach(HWND hwnd, VWindow* window, bool subclass) {
    if (!hwnd || !window || !IsWindow(hwnd))
        return false;
    registerClasses();
    auto it = records.find(hwnd);
    if (it == records.end()) {
        WNDPROC previous = nullptr;
        // Subclassing is considered only for a new record, and skipped for a window that already
        // runs a library procedure: kept as previous, that procedure would call itself without
        // end.
        auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC));
        if (subclass && proc != libraryProc && proc != frameLibraryProc && proc != childLibraryProc)
            previous = SubclassWindow(hwnd, libraryProc);
        it = records.emplace(hwnd, Record{{}, previous}).first;
    }
    auto& objects = it->second.objects;
    objects.erase(std::remove(objects.begin(), objects.end(), window), objects.end());
    objects.push_back(window);
    window->handle = hwnd;
    return true;
}

// While other objects still wrap the window, its record and subclassing stay; only this object
// loses its handle.
void VNotifier::detach(VWindow* window) {
    HWND hwnd = window->handle;
    window->handle = 0;
    auto it = records.find(hwnd);
    if (it == records.end())
        return;
    auto& objects = it->second.objects;
    objects.erase(std::remove(objects.begin(), objects.end(), window), objects.end());
    if (!objects.empty())
        return;
    // The last wrapper gone: a control gets its own procedure back.
    if (it->second.previous && IsWindow(hwnd))
        SubclassWindow(hwnd, it->second.previous);
    records.erase(it);
}

// For an object that is going away. Besides its record, the pending slot, the raw list, the keys
// and the accelerators hold its address, and a later message or key would call through it.
void VNotifier::windowDeleted(VWindow* window) {
    detach(window);
    if (pending == window)
        pending = nullptr;
    rawWindows.erase(std::remove(rawWindows.begin(), rawWindows.end(), window), rawWindows.end());
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [window](const KeyEntry& k) { return k.window == window; }),
               keys.end());
    accels.erase(std::remove_if(accels.begin(), accels.end(),
                                [window](const Accel& a) {
                                    return a.binding.client() == static_cast<VObject*>(window);
                                }),
                 accels.end());
}

// The opposite case to windowDeleted: the HWND dies and its objects live on with handle 0.
// Clearing mouseWindow matters because Windows may reuse the value, and the new window would then
// miss its mouseEnter.
void VNotifier::windowGone(HWND hwnd) {
    if (mouseWindow == hwnd)
        mouseWindow = 0;
    auto it = records.find(hwnd);
    if (it == records.end())
        return;
    for (VWindow* w : it->second.objects)
        w->handle = 0;
    records.erase(it);
}

// Windows hold the cursor by pointer and WM_SETCURSOR reads it, so it is cleared from all objects
// in the stacks, not only the topmost.
void VNotifier::cursorGone(VMouseCursor* cursor) {
    for (auto& [hwnd, record] : records)
        for (VWindow* w : record.objects)
            if (w->cursor == cursor)
                w->cursor = nullptr;
}

void VNotifier::dispatchRaw(VWindow* window, bool on) {
    // Removed in both cases, so switching on twice leaves one entry.
    rawWindows.erase(std::remove(rawWindows.begin(), rawWindows.end(), window), rawWindows.end());
    if (on && window)
        rawWindows.push_back(window);
}

// ---- messages

bool VNotifier::cvmessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    msgResult = 0;
    VWindow* w = windowOf(hwnd);
    // Timers come before the object test because the timer window has no object.
    if (message == WM_TIMER && timerMessage(wParam))
        return true;
    if (!w)
        return false;
    // A raw window sees the message before the normal routing. If winDispatch declines, the object
    // is looked up again, as the call may have closed or replaced it.
    if (std::find(rawWindows.begin(), rawWindows.end(), w) != rawWindows.end()) {
        VEvent e{hwnd, message, wParam, lParam, 0};
        if (w->winDispatch(e)) {
            msgResult = e.result;
            return true;
        }
        if (!(w = windowOf(hwnd)))
            return false;
    }
    // Asked before the dispatch, which may delete w.
    bool dialog = dynamic_cast<VDialog*>(w) != nullptr;
    bool handled = dispatchToObject(w, hwnd, message, wParam, lParam);
    if (handled && dialog && IsWindow(hwnd)) {
        // A dialog function answers TRUE for a message it handled; the message's own result
        // goes to DWL_MSGRESULT, except for the few whose result the function returns.
        switch (message) {
        case WM_CTLCOLOR:
        case WM_INITDIALOG:
        case WM_COMPAREITEM:
        case WM_QUERYDRAGICON:
            break;
        default:
            // An erase answered with 1, for example, stores 1 here and the dialog function returns
            // TRUE.
            SetWindowLongPtr(hwnd, DWL_MSGRESULT, msgResult);
            msgResult = TRUE;
            break;
        }
    }
    return handled;
}

bool VNotifier::mdimessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    msgResult = 0;
    if (message != WM_MDIACTIVATE)
        return false;
    // The view is told of its counterpart in the switch, which is null when there is none or it is
    // not a VMdiView.
    auto* view = dynamic_cast<VMdiView*>(windowOf(hwnd));
    if (!view)
        return false;
    // wParam: this child becomes active; lParam: the child activated, the one deactivated.
    if (wParam)
        view->activate(dynamic_cast<VMdiView*>(windowOf(HWND(HIWORD(DWORD(lParam))))));
    else
        view->deactivate(dynamic_cast<VMdiView*>(windowOf(HWND(LOWORD(DWORD(lParam))))));
    return true;
}

void VNotifier::claimPending(HWND hwnd, bool subclass) {
    // Older windows can get messages while the new one is being made; having an object already,
    // they must not take the pending one.
    if (!pending || windowOf(hwnd))
        return;
    // The first message of a window the library is making: the object waits for it.
    VWindow* made = pending;
    // Emptied before attach, so a message set off by attach cannot claim the object again.
    pending = nullptr;
    attach(hwnd, made, subclass);
}

bool VNotifier::dispatchToObject(VWindow* w, HWND hwnd, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return paintMessage(w, hwnd);
    case WM_ERASEBKGND:
        return eraseMessage(w, HDC(wParam));
    case WM_SIZE: {
        // autoRedraw repaints the whole window after a size change. Adopted controls are left to
        // their own procedures.
        if (autoRedraw && !previousProc(hwnd))
            InvalidateRect(hwnd, nullptr, TRUE);
        return w->resized(int16_t(LOWORD(DWORD(lParam))), int16_t(HIWORD(DWORD(lParam)))) != 0;
    }
    case WM_MOVE:
        return w->moved(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) != 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return mouseMessage(w, hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return keyMessage(w, hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        // The window's own procedure still takes the focus; these only tell the objects.
        w->givenFocus();
        // givenFocus may have closed the window, hence the new lookup before the parent is told.
        if ((w = windowOf(hwnd)) && w->getParent())
            w->getParent()->setChildFocus(w);
        return false;
    case WM_KILLFOCUS:
        w->clearFocus();
        return false;
    case WM_CLOSE:
        return closeMessage(w);
    case WM_COMMAND:
        return commandMessage(w, hwnd, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return scrollMessage(w, message, wParam, lParam);
    case WM_CTLCOLOR:
        return ctlColorMessage(hwnd, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return ownerDrawMessage(hwnd, message, lParam);
    case WM_SETCURSOR:
        // Outside the client area the default procedure must choose, or the borders would lose
        // their sizing arrows.
        if (LOWORD(DWORD(lParam)) != HTCLIENT)
            return false;
        // Mouse moves ask for the cursor anew, so the hourglass set by beginWait would vanish if
        // it were not set again here.
        if (waitCount > 0) {
            SetCursor(LoadCursor(0, IDC_WAIT));
            msgResult = TRUE;
            return true;
        }
        // DefWindowProc offers this message to the parent first, with the child in wParam. The
        // test keeps a parent from putting its cursor on a child.
        if (HWND(wParam) == hwnd && w->cursor) {
            SetCursor(w->cursor->handle());
            msgResult = TRUE;
            return true;
        }
        return false;
    case WM_INITDIALOG:
        // The dialog manager then gives the first control the focus.
        msgResult = TRUE;
        return true;
    default:
        return false;
    }
}

bool VNotifier::paintMessage(VWindow* w, HWND hwnd) {
    // A button paints through its own procedure; owner-drawn ones ask for paint with their
    // draw request.
    if (previousProc(hwnd) && dynamic_cast<VButton*>(w))
        return false;
    // Paints can nest, so the outer rectangle is kept. GetUpdateRect must run before BeginPaint,
    // which empties the update region.
    RECT savedExposed = exposed;
    GetUpdateRect(hwnd, &exposed, FALSE);
    PAINTSTRUCT ps;
    bool library = !previousProc(hwnd);
    // These fields let drawing code inside paint() begin the paint with ps. A messageDC that is
    // set afterwards shows that it did, and that EndPaint is due.
    w->inPaint = true;
    w->paintStruct = &ps;
    w->messageDC = 0;
    int16_t painted = w->paint();
    // A library window counts as painted whatever paint() returns; an adopted control that returns
    // 0 is left to its own procedure.
    bool handled = library || painted != 0;
    w = windowOf(hwnd);
    bool began = w && w->messageDC;
    if (w) {
        w->inPaint = false;
        w->paintStruct = nullptr;
        w->messageDC = 0;
    }
    if (began)
        EndPaint(hwnd, &ps);
    else if (handled && IsWindow(hwnd)) {
        // Nothing was drawn: the update region is done with all the same.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
    }
    exposed = savedExposed;
    return handled;
}

bool VNotifier::eraseMessage(VWindow* w, HDC hdc) {
    HDC saved = w->messageDC;
    w->messageDC = hdc;
    // Copied now, since w may be gone after erased().
    HWND hwnd = w->handle;
    int16_t done = w->erased();
    if ((w = windowOf(hwnd)))
        w->messageDC = saved;
    // Set after the call, because messages sent from erased() clear the shared msgResult.
    msgResult = done ? 1 : 0;
    return done != 0;
}

bool VNotifier::mouseMessage(VWindow* w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed: with the mouse captured, a point 5 pixels left of the window
    // comes as 0xFFFB and must read as -5.
    int16_t x = GET_X_LPARAM(lParam);
    int16_t y = GET_Y_LPARAM(lParam);
    int16_t keys = int16_t(wParam);
    int16_t r = 0;
    switch (message) {
    case WM_MOUSEMOVE:
        // A move in another window than the last one produces an exit for the old and an enter for
        // the new. mouseWindow changes before mouseExit, so a move handled inside that call does
        // not report the exit again. Both calls may destroy this window, so each is followed by a
        // lookup.
        if (mouseWindow != hwnd) {
            VWindow* left = windowOf(mouseWindow);
            mouseWindow = hwnd;
            if (left)
                left->mouseExit(keys);
            if (!(w = windowOf(hwnd)))
                return true;
            w->mouseEnter(keys);
            if (!(w = windowOf(hwnd)))
                return true;
        }
        // Plain moves reach the object only when it tracks, a left or right button is down or it
        // has the capture. Enter and exit are reported regardless.
        if (!w->tracking && !(keys & (MK_LBUTTON | MK_RBUTTON)) && GetCapture() != hwnd)
            return false;
        r = w->mouseMv(x, y, keys);
        break;
    case WM_LBUTTONDOWN:
        r = w->mouseDn(x, y, keys);
        break;
    case WM_LBUTTONUP:
        r = w->mouseUp(x, y, keys);
        break;
    case WM_LBUTTONDBLCLK:
        r = w->mouseDbl(x, y);
        break;
    case WM_RBUTTONDOWN:
        r = w->rmouseDn(x, y, keys);
        break;
    case WM_RBUTTONUP:
        r = w->rmouseUp(x, y, keys);
        break;
    default:
        break;
    }
    return r != 0;
}

bool VNotifier::keyMessage(VWindow* w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    int16_t code = keyCode(message, wParam, lParam);
    // Keys read by start() have been through takeKey already; this try serves keys dispatched by a
    // loop that does not call filterKey.
    if (takeKey(hwnd, code))
        return true;
    if (!(w = windowOf(hwnd)))
        return true;
    int16_t ch =
        ansiOfKey(int16_t(wParam & 0xFF), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    return w->key(code, ch) != 0;
}

bool VNotifier::filterKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    return takeKey(msg.hwnd, keyCode(msg.message, msg.wParam, msg.lParam));
}

bool VNotifier::takeKey(HWND target, int16_t code) {
    if (!target)
        return false;
    HWND top = topLevelOf(target);
    // Accelerators go before window keys. One whose client is a window works only inside the same
    // top-level window and while that is enabled, so it rests when a modal dialog disables it.
    // Another kind of client is not limited this way.
    for (const Accel& a : accels) {
        if (a.code != code || a.binding.empty())
            continue;
        if (auto* aw = dynamic_cast<VWindow*>(a.binding.client())) {
            if (!aw->hwnd() || topLevelOf(aw->hwnd()) != top || !IsWindowEnabled(top))
                continue;
        }
        // The operation may remove this accelerator and so free the entry; a copy survives that.
        VBinding call = a.binding;
        call.perform();
        return true;
    }
    // From the target upwards, the nearest window with this key wins. The climb ends at the top
    // level, so an owner is not asked.
    for (HWND h = target; h; h = isChild(h) ? GetParent(h) : 0) {
        for (const KeyEntry& k : keys) {
            if (k.code == code && k.window->hwnd() == h) {
                VWindow* window = k.window;
                VMethod method = k.method;
                perform(window, method);
                return true;
            }
        }
    }
    return false;
}

bool VNotifier::commandMessage(VWindow* w, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The words follow the 16-bit layout: id in wParam, control in the low word of lParam,
    // notification code in the high word.
    HWND control = HWND(LOWORD(DWORD(lParam)));
    WORD code = HIWORD(DWORD(lParam));
    int16_t id = int16_t(wParam);
    msgResult = 0;
    // An unbound item returns false and goes to the default. With no matching menu the code runs
    // on, so an Escape without a Cancel button (no control, code 0) still reaches the dialog
    // below.
    if (!control && code <= 1) {
        // A menu item (0) or an accelerator (1): the menu on the window binds it.
        HMENU bar = GetMenu(hwnd);
        for (VMenu* m : menus)
            if (bar && m->handle() == bar)
                return m->command(WORD(wParam));
    }
    bool taken = false;
    // A control with an object takes its command even when notify() returns 0, unless the id is
    // IDOK or IDCANCEL. Id 100 with 0 is taken; IDOK with 0 goes on to the dialog.
    if (auto* c = control ? dynamic_cast<VControl*>(windowOf(control)) : nullptr)
        taken = c->notify(int16_t(code)) != 0 || (id != IDOK && id != IDCANCEL);
    if (taken)
        return true;
    auto* dialog = dynamic_cast<VDialog*>(w);
    if (dialog && (id == IDOK || id == IDCANCEL) && code == BN_CLICKED) {
        dialog->defaultCommand(id);
        return true;
    }
    return control && windowOf(control);
}

bool VNotifier::closeMessage(VWindow* w) {
    // True is returned either way, because DefWindowProc would answer WM_CLOSE by destroying the
    // window whatever close() said.
    if (w->close() != 0)
        return true;
    // The object may be gone; closeAgreed is reached only through one that still has a window.
    for (auto& [hwnd, record] : records)
        if (std::find(record.objects.begin(), record.objects.end(), w) != record.objects.end()) {
            // Until it is found in a record, w is only compared as an address. The loop ends right
            // after the call, which may change records.
            w->closeAgreed();
            break;
        }
    return true;
}

bool VNotifier::scrollMessage(VWindow* w, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a control the scroll comes from the window's own bars, index 0 horizontal and 1
    // vertical.
    HWND control = HWND(HIWORD(DWORD(lParam)));
    VScrollBar* bar = control ? dynamic_cast<VScrollBar*>(windowOf(control))
                              : w->bars[message == WM_VSCROLL ? 1 : 0];
    if (!bar)
        return false;
    bar->scroll(wParam, int16_t(LOWORD(DWORD(lParam))));
    return true;
}

bool VNotifier::ctlColorMessage(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    auto* c = dynamic_cast<VControl*>(windowOf(HWND(LOWORD(DWORD(lParam)))));
    if (!c || (!c->getBackground() && !c->hasTextColor()))
        return false;
    HDC hdc = HDC(wParam);
    // The default runs first, and its brush and colours stand for what the control does not set:
    // with only a text colour, the default brush is still the answer.
    LRESULT brush = DefWindowProc(hwnd, WM_CTLCOLOR, wParam, lParam);
    if (VBrush* b = c->getBackground()) {
        // The mask keeps the three RGB bytes and drops the top one.
        SetBkColor(hdc, b->foreground() & 0xFFFFFF);
        brush = LRESULT(b->handle());
    }
    if (c->hasTextColor())
        SetTextColor(hdc, c->textColor() & 0xFFFFFF);
    msgResult = brush;
    return true;
}

bool VNotifier::ownerDrawMessage(HWND hwnd, UINT message, LPARAM lParam) {
    if (!lParam)
        return false;
    if (message == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        auto* c = dynamic_cast<VControl*>(windowOf(d->hwndItem));
        if (!c)
            return false;
        // A port opened on the control while it draws takes the item's DC.
        VWindow* window = c;
        // Draws can nest, so the outer DC and request are kept. They go back only if the same
        // object still wraps the control, since notify() may delete it.
        HDC saved = window->messageDC;
        DRAWITEMSTRUCT* savedRequest = c->drawRequest;
        window->messageDC = d->hDC;
        c->drawRequest = d;
        HWND item = d->hwndItem;
        c->notify(20);
        if (windowOf(item) == window) {
            window->messageDC = saved;
            c->drawRequest = savedRequest;
        }
    } else {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // A measure request names no window, only the control's id, so the control is found
        // through its parent.
        HWND item = GetDlgItem(hwnd, int16_t(m->CtlID));
        auto* c = dynamic_cast<VControl*>(windowOf(item));
        if (!c)
            return false;
        MEASUREITEMSTRUCT* savedRequest = c->measureRequest;
        c->measureRequest = m;
        c->notify(21);
        if (windowOf(item) == static_cast<VWindow*>(c))
            c->measureRequest = savedRequest;
    }
    msgResult = TRUE;
    return true;
}

bool VNotifier::timerMessage(WPARAM wParam) {
    auto it = timers.find(UINT(wParam));
    if (it == timers.end())
        return false;
    // The iterator is not used after tick(), so a timer may remove itself there.
    it->second->tick();
    return true;
}

// ---- the loop

int16_t VNotifier::start() {
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        // Bound keys go first, as IsDialogMessage would swallow Tab, Enter and the arrows. A key
        // taken here never reaches TranslateMessage and makes no character.
        if (filterKey(m))
            continue;
        bool dialogKey = false;
        // A copy is walked because a dialog opening or closing during the call changes modeless.
        std::vector<VDialog*> open = modeless;
        for (VDialog* d : open)
            if (d->hwnd() && IsDialogMessage(d->hwnd(), &m)) {
                dialogKey = true;
                break;
            }
        if (dialogKey)
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // GetMessage gave 0 for WM_QUIT, whose wParam is the exit code.
    exitValue = int16_t(m.wParam);
    return exitValue;
}

void VNotifier::exposedRect(VRectangle* out) const {
    // Meaningful during a paint; paintMessage restores the earlier rectangle when it ends.
    if (out)
        out->set(Corners, exposed.left, exposed.top, exposed.right, exposed.bottom);
}

// ---- keys

void VNotifier::setAccel(int16_t code, VObject* client, VMethod method) {
    // One operation per code: a new binding replaces the old.
    removeAccel(code);
    accels.push_back({code, VBinding(client, method)});
}

void VNotifier::removeAccel(int16_t code) {
    accels.erase(std::remove_if(accels.begin(), accels.end(),
                                [code](const Accel& a) { return a.code == code; }),
                 accels.end());
}

void VNotifier::setKey(VWindow* window, int16_t code, VMethod method) {
    if (!window)
        return;
    // Here the pair of window and code is unique, so two windows can bind the same key.
    removeKey(window, code);
    keys.push_back({window, code, method});
}

void VNotifier::removeKey(VWindow* window, int16_t code) {
    keys.erase(
        std::remove_if(keys.begin(), keys.end(),
                       [=](const KeyEntry& k) { return k.window == window && k.code == code; }),
        keys.end());
}

bool VNotifier::keyStatus(int16_t vk) const {
    // The state as of the last message read; a negative value means down.
    return GetKeyState(vk) < 0;
}

bool VNotifier::buttonStatus() const {
    // The state at this moment, independent of the message queue.
    return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 ||
           GetAsyncKeyState(VK_MBUTTON) < 0;
}

// ---- mouse and cursor

void VNotifier::beginWait() {
    // Calls nest, and only the outermost pair changes the cursor: begin, begin, end leaves the
    // count at 1 and the hourglass up.
    if (waitCount++ == 0)
        beforeWait = SetCursor(LoadCursor(0, IDC_WAIT));
}

void VNotifier::endWait() {
    // An endWait without its beginWait is ignored and cannot take the count below zero.
    if (waitCount == 0)
        return;
    if (--waitCount == 0)
        SetCursor(beforeWait);
}

VWindow* VNotifier::whereIsMouse() const {
    POINT p;
    ::GetCursorPos(&p);
    // A window without an object passes the question to its parent, up to the top level.
    for (HWND h = WindowFromPoint(p); h; h = isChild(h) ? GetParent(h) : 0)
        if (VWindow* w = windowOf(h))
            return w;
    return nullptr;
}

void VNotifier::getCursorPos(int16_t* x, int16_t* y) const {
    POINT p;
    ::GetCursorPos(&p);
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
}

// ---- timers

UINT VNotifier::addTimer(VTimer* timer) {
    UINT id = nextTimerId++;
    // Id 0 is skipped when the counter wraps.
    if (nextTimerId == 0)
        nextTimerId = 1;
    timers[id] = timer;
    return id;
}

void VNotifier::removeTimer(VTimer* timer) {
    for (auto it = timers.begin(); it != timers.end();)
        it = it->second == timer ? timers.erase(it) : std::next(it);
}

bool VNotifier::hasTimer(const VTimer* timer) const {
    return std::any_of(timers.begin(), timers.end(),
                       [timer](const auto& t) { return t.second == timer; });
}

HWND VNotifier::timerWindow() {
    // Made on first use, and again if it has been destroyed. It is a popup without WS_VISIBLE, so
    // it stays hidden.
    if (timerHwnd && IsWindow(timerHwnd))
        return timerHwnd;
    registerClasses();
    timerHwnd = CreateWindow("VTimerWindow", "", WS_POPUP, 0, 0, 0, 0, 0, 0, hInstance, nullptr);
    return timerHwnd;
}

// ---- windows

HWND VNotifier::recreateWin(VWindow* window, DWORD add, DWORD remove) {
    // Applies styles by destroying the window and making it anew with its class, text, place, font
    // and id. remove is applied before add, so a bit in both ends up set.
    HWND old = window ? window->hwnd() : 0;
    if (!old || !IsWindow(old))
        return 0;
    auto it = records.find(old);
    if (it == records.end())
        return 0;
    // Copied now, because DestroyWindow leads to windowGone, which erases the record.
    std::vector<VWindow*> objects = it->second.objects;
    bool subclassed = it->second.previous != nullptr;

    char cls[80] = {};
    GetClassName(old, cls, int16_t(sizeof cls));
    // One more for the terminating null: a title of 4 characters needs 5 and is cut back to 4
    // below. The max keeps a negative length from becoming a huge size.
    std::string text(size_t(std::max<int16_t>(GetWindowTextLength(old), 0)) + 1, '\0');
    GetWindowText(old, text.data(), int16_t(text.size()));
    text.resize(std::strlen(text.c_str()));
    DWORD style = (DWORD(GetWindowLong(old, GWL_STYLE)) & ~remove) | add;
    DWORD exStyle = DWORD(GetWindowLong(old, GWL_EXSTYLE));
    HWND parent = (style & WS_CHILD) ? GetParent(old) : 0;
    RECT r;
    GetWindowRect(old, &r);
    POINT at{r.left, r.top};
    // A child is placed in its parent's client area, not on the screen: with that area at (100,
    // 50), a child at (130, 70) is made at (30, 20).
    if (parent)
        ScreenToClient(parent, &at);
    WORD id = GetWindowWord(old, GWW_ID);
    HFONT font = HFONT(SendMessage(old, WM_GETFONT, 0, 0));
    HINSTANCE inst = HINSTANCE(GetWindowWord(old, GWW_HINSTANCE));

    DestroyWindow(old);
    // A single object on a library window waits in pending and so gets the creation messages. In
    // other cases the objects are attached once the window exists.
    if (!subclassed && objects.size() == 1)
        pending = objects.front();
    HWND made = CreateWindowEx(exStyle, cls, text.c_str(), style, at.x, at.y,
                               int16_t(r.right - r.left), int16_t(r.bottom - r.top), parent, id,
                               inst, objects.empty() ? nullptr : objects.front());
    // Cleared even after a failed creation, or the next window made would claim the object.
    pending = nullptr;
    // Unlike the early returns, 0 here means that the old window is already gone.
    if (!made)
        return 0;
    if (font)
        SendMessage(made, WM_SETFONT, WPARAM(font), FALSE);
    // The stack order is kept, so the same object receives the messages; attach does not double
    // one claimed during creation.
    for (VWindow* w : objects)
        attach(made, w);
    return made;
}

void VNotifier::addModeless(VDialog* dialog) {
    // Listed twice, a dialog would be offered each message twice by start().
    if (dialog && std::find(modeless.begin(), modeless.end(), dialog) == modeless.end())
        modeless.push_back(dialog);
}

void VNotifier::removeModeless(VDialog* dialog) {
    modeless.erase(std::remove(modeless.begin(), modeless.end(), dialog), modeless.end());
}

void VNotifier::addMenu(VMenu* menu) {
    // commandMessage finds a menu by its handle in this list; one that is not in it gets no
    // commands from there.
    if (menu && std::find(menus.begin(), menus.end(), menu) == menus.end())
        menus.push_back(menu);
}

void VNotifier::removeMenu(VMenu* menu) {
    menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
}

HWND VNotifier::createDialogIndirect(VDialog* dialog, const void* dialogTemplate) {
    // Needs a dialog without a window. A failed creation shows as a handle of 0.
    if (!dialog || !dialogTemplate || dialog->hwnd())
        return 0;
    // A template in memory is read no further than a segment could hold.
    dialog->makeFromTemplate(dialogTemplate, 0xFFFF);
    return dialog->hwnd();
}

LRESULT VNotifier::dragDrop(VWindow*, LRESULT drop) {
    // The proposed result comes back unchanged.
    return drop;
}

void VNotifier::print(const char* text) {
    if (text)
        std::fputs(text, stderr);
}
