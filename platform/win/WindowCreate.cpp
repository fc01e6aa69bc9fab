// Creating and destroying windows: the record, its widgets, the creation messages, and the
// destruction of a tree with its owned windows.
#include "platform/win/Window.h"

#include "platform/base/Resources.h"
#include "platform/win/Testing.h"

#include "platform/win/ClientWidget.h"
#include "platform/win/FrameWidget.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/WindowTable.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <cctype>
#include <string>

namespace win::detail {
namespace {

// Creates windows and takes them down again. CreateWindowEx enters a record in the window table,
// gives it its widgets, and then sends the creation, size and move messages. DestroyWindow works
// in two passes: sendDestroy sends WM_DESTROY from the parent down, then freeTree sends
// WM_NCDESTROY and erases records from the children up. A handler may destroy windows during a
// send, so a Window pointer must be looked up again with find afterwards.
void sendDestroy(HWND h) {
    if (!find(h))
        return;
    send(h, WM_DESTROY, 0, 0);
    Window* w = find(h);
    if (!w)
        return;
    // Works on a copy, since a handler may add or remove children during the loop.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        // With the flag set, a DestroyWindow on this child from a handler returns at once instead
        // of freeing it in the middle of the walk.
        if (Window* cw = find(c))
            cw->destroying = true;
        sendDestroy(c);
    }
}

// Covers this one window; freeTree calls it for each window of the tree. CreateWindowEx gives a
// control the same widget as frame and client, so that widget is passed in more than once.
void unregisterTree(Window& w) {
    if (w.frame)
        unregisterWidget(w.frame);
    if (w.client)
        unregisterWidget(w.client);
    if (w.control)
        unregisterWidget(w.control->widget());
}

void freeTree(HWND h) {
    Window* w = find(h);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        freeTree(c);
    // The record is still in the table here, so the handler can use the handle a last time.
    send(h, WM_NCDESTROY, 0, 0);
    w = find(h);
    if (!w)
        return;
    windowGone(h);
    // Must precede the reset below, because the control is asked for its widget.
    unregisterTree(*w);
    w->control.reset();
    windowTable().windows.erase(h);
}

} // namespace
} // namespace win::detail

namespace {

std::string failingClass;
int failingCount = 0;

// Uses up one of the counted failures on each match. The comparison ignores case, so "EDIT"
// matches "edit"; numeric class names don't match.
bool failsNow(LPCSTR className) {
    if (failingCount <= 0 || !className || IS_INTRESOURCE(className))
        return false;
    std::string a = className, b = failingClass;
    for (std::string* s : {&a, &b})
        for (char& c : *s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    if (a != b)
        return false;
    --failingCount;
    return true;
}

} // namespace

void win::failWindowsOfClass(const char* className, int count) {
    failingClass = className ? className : "";
    failingCount = count;
}

using namespace win::detail;

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
    ensureApplication();
    WindowClass* cls = findClass(className);
    // The class is looked up first, so an unknown class doesn't use up a planned failure.
    if (!cls || failsNow(className))
        return 0;
    Window* parentWindow = find(parent);
    if ((style & WS_CHILD) && !parentWindow)
        return 0;
    HWND h = allocHandle();
    if (!h)
        return 0;

    // The reference stays valid after the pointer moves into the table, since the object itself
    // doesn't move.
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.hwnd = h;
    w.cls = cls;
    w.proc = cls->proc;
    // ShowWindow sets WS_VISIBLE at the end. If it were set here, ShowWindow would take the window
    // as already shown and skip showing it.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.instance = instance;
    w.extra.assign(size_t(cls->wndExtra), 0);
    if (style & WS_CHILD) {
        w.parent = parent;
        // For a child window the menu argument carries its id.
        w.id = menu;
    } else {
        w.owner = parent ? topLevelOf(parent) : 0;
        w.menu = menu;
        if (!w.menu && !cls->menuName.empty())
            w.menu = LoadMenu(cls->instance ? cls->instance : instance, cls->menuName.c_str());
    }
    if (style & WS_CHILD) {
        if (x == CW_USEDEFAULT)
            x = 0, y = 0;
        if (width == CW_USEDEFAULT)
            width = 0, height = 0;
    } else {
        QRect screen = screenRect();
        if (x == CW_USEDEFAULT) {
            // Cascades new windows in eight steps: with 10 top-level windows already there, 10 % 8
            // = 2 puts this one at (48, 48).
            int n = int(windowTable().topLevels.size() % 8);
            x = int16_t(n * 24);
            y = int16_t(n * 24);
        }
        if (width == CW_USEDEFAULT) {
            // On an 800 by 600 screen this gives 600 by 450.
            width = int16_t(screen.width() * 3 / 4);
            height = int16_t(screen.height() * 3 / 4);
        }
    }
    w.rect = QRect(x, y, std::max<int>(0, width), std::max<int>(0, height));
    // Entered before the first message, so that handlers can already use the handle.
    windowTable().windows.emplace(h, std::move(owned));
    if (w.parent)
        parentWindow->children.push_back(h);
    else
        windowTable().topLevels.push_back(h);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    // Size and position are the resolved ones, without CW_USEDEFAULT, while the style is the
    // caller's, with WS_VISIBLE if it was given.
    cs.cx = int16_t(w.rect.width());
    cs.cy = int16_t(w.rect.height());
    cs.x = x;
    cs.y = y;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // Widgets: a control is its Qt widget; any other window has a frame and a client area
    // that shows its retained image.
    QWidget* qtParent = nullptr;
    if (w.parent)
        qtParent = parentWindow->client ? parentWindow->client : parentWindow->frame;
    w.control = makeControl(w, cs);
    if (w.control) {
        w.frame = w.client = w.control->widget();
        if (qtParent)
            w.frame->setParent(qtParent);
        registerWidget(w.frame, h);
    } else {
        w.frame = new FrameWidget(h, qtParent);
        if (!w.parent) {
            Qt::WindowFlags flags = Qt::Window;
            if (w.owner || (style & WS_POPUP))
                flags = Qt::Dialog;
            // WS_CAPTION is made of two bits, and one alone, such as WS_BORDER, doesn't give a
            // title bar.
            if ((style & WS_CAPTION) != WS_CAPTION)
                flags |= Qt::FramelessWindowHint;
            w.frame->setWindowFlags(flags);
            if (w.owner) {
                // The flags are passed again because setParent without them would turn the dialog
                // into an embedded widget.
                if (Window* o = find(w.owner))
                    w.frame->setParent(o->frame, flags);
            }
        }
        w.client = new ClientWidget(h, w.frame);
        w.selfPaint = true;
        registerWidget(w.frame, h);
        registerWidget(w.client, h);
        if (parentWindow && parentWindow->cls->kind == Kind::MdiClient)
            mdiAdopt(w);
    }
    w.frame->hide();
    if (w.style & WS_DISABLED && w.parent)
        w.frame->setEnabled(false);
    createScrollBars(w);
    if (w.menu && !w.parent)
        attachMenuBar(h);
    // Follows the scroll bars and menu, which take room from the client area, and precedes the
    // messages, whose handlers may ask for its size or draw.
    layoutWindow(get(h));
    resizeImage(get(h));

    // A handler refuses the window by returning 0 here, or -1 to WM_CREATE. If it has already
    // destroyed the window, the DestroyWindow call finds nothing and does no harm.
    if (!send(h, WM_NCCREATE, 0, LPARAM(&cs)) || !find(h)) {
        DestroyWindow(h);
        return 0;
    }
    if (send(h, WM_CREATE, 0, LPARAM(&cs)) == -1 || !find(h)) {
        DestroyWindow(h);
        return 0;
    }
    get(h).created = true;
    sendSize(h);
    sendMove(h);
    if (!find(h))
        return 0;
    if (style & WS_MAXIMIZE)
        ShowWindow(h, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(h, SW_SHOW);
    return find(h) ? h : 0;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    if (w->destroying)
        return TRUE; // already on its way out: a WM_DESTROY handler asking again
    WindowTable& s = windowTable();
    w->destroying = true;

    // Owned windows go first, as their owner's destruction takes them along.
    std::vector<HWND> owned;
    // Handles are collected first, since each DestroyWindow call erases from topLevels.
    for (HWND t : s.topLevels)
        if (Window* o = find(t); o && o->owner == hwnd)
            owned.push_back(t);
    for (HWND o : owned)
        DestroyWindow(o);

    // Hiding first moves focus and activation on while the window still exists to get the
    // messages.
    if ((w = find(hwnd)) && (w->style & WS_VISIBLE))
        ShowWindow(hwnd, SW_HIDE);
    if (s.focus && isDescendant(s.focus, hwnd))
        s.focus = 0;
    if (captureWindow && isDescendant(captureWindow, hwnd))
        captureWindow = 0;

    if ((w = find(hwnd)) && w->subWindow)
        mdiChildGoing(hwnd);
    sendDestroy(hwnd);
    w = find(hwnd);
    if (!w)
        return TRUE;
    // Parent, widget and active state are read now, because freeTree erases the record.
    HWND parent = w->parent;
    QWidget* top = w->subWindow ? static_cast<QWidget*>(w->subWindow) : w->frame;
    bool wasActive = s.active == hwnd;
    freeTree(hwnd);
    if (Window* p = find(parent)) {
        auto& kids = p->children;
        kids.erase(std::remove(kids.begin(), kids.end(), hwnd), kids.end());
    }
    s.topLevels.erase(std::remove(s.topLevels.begin(), s.topLevels.end(), hwnd), s.topLevels.end());
    if (wasActive) {
        // Cleared first, so that activate has no old window to notify.
        s.active = 0;
        activate(pickNewActive(hwnd), WA_ACTIVE);
    }
    // For an MDI child this is the sub-window around the frame. It goes last, when the table no
    // longer refers to it.
    retireWidget(top);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return find(hwnd) ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
