/*
 * Wraps one window handle in an object: creation or takeover records the parent and ownership and
 * attaches the handle through the notifier, and the other operations pass on to the window system.
 * The geometry getters answer zeros without a window. Drawing goes through paired getHndl and
 * ungetHndl calls, which count the uses of a shared DC. Two DCs are kept apart: messageDC for a
 * paint or erase message in progress, and ownDC taken from the window otherwise.
 */
#include "platform/views/VWindow.h"

#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VMouseCursor.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VScrollBar.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

V_DEFINE_CLASS(VWindow, VDisplay)

VWindow::VWindow() = default;

VWindow::VWindow(const VFrame& frame, VWindow* parent, int16_t style) {
    DWORD ws = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
    // Popup replaces the style chosen above, WS_VISIBLE included, so a popup stays hidden until
    // shown even with a parent. The styles below are added to it.
    if (style & vstyle::Popup)
        ws = WS_POPUP;
    if (style & vstyle::Border)
        ws |= WS_BORDER;
    if (style & vstyle::Caption)
        ws |= WS_CAPTION;
    if (style & vstyle::SysMenu)
        ws |= WS_SYSMENU;
    if (style & vstyle::ModalFrame)
        ws |= WS_DLGFRAME;
    createWindow(VNotifier::windowClass, "", ws, 0, frame, parent);
}

VWindow::~VWindow() {
    // Both values are taken before windowDeleted, so the destruction below does not depend on what
    // the notifier leaves in the object.
    HWND h = handle;
    bool destroy = ownsWindow;
    for (VScrollBar*& bar : bars)
        if (bar) {
            // Unlinks the bar, which may outlive the window, so that it no longer reaches for this
            // object.
            bar->window = nullptr;
            bar = nullptr;
        }
    if (ownDC && IsWindow(h))
        ReleaseDC(h, ownDC);
    // DestroyWindow sends messages before it returns, so the notifier must learn first that this
    // object is going.
    notifier().windowDeleted(this);
    if (destroy && h && IsWindow(h))
        DestroyWindow(h);
}

bool VWindow::createWindow(LPCSTR className, LPCSTR text, DWORD style, DWORD exStyle,
                           const VFrame& frame, VWindow* parent, WORD id) {
    VNotifier& n = notifier();
    n.registerClasses();
    int16_t x, y, w, h;
    toPixels(frame, parent, &x, &y, &w, &h);
    parentWindow = parent;
    ownsWindow = true;
    bool library = std::string(className) == VNotifier::windowClass;
    // CreateWindowEx sends messages before it returns the handle, so the notifier is told
    // beforehand which object a window of the library's class belongs to. The expectation is
    // cleared afterwards, whether or not creation succeeded.
    if (library)
        n.expectWindow(this);
    HWND made = CreateWindowEx(exStyle, className, text ? text : "", style, x, y, w, h,
                               parent ? parent->hwnd() : 0, id, n.instance(), this);
    n.expectWindow(nullptr);
    if (!made)
        return false;
    // The handle may already have been set during creation; a control of a system class such as
    // BUTTON is attached here.
    if (handle != made)
        n.attach(made, this);
    return true;
}

bool VWindow::takeOver(HWND window, VWindow* parent) {
    parentWindow = parent;
    ownsWindow = false;
    return notifier().attach(window, this);
}

void VWindow::toPixels(const VFrame& frame, VWindow* parent, int16_t* x, int16_t* y, int16_t* width,
                       int16_t* height) {
    auto round = [](float v) { return int16_t(std::lround(v)); };
    switch (frame.units()) {
    case VFrame::Fractions: {
        // The screen size is the base unless the parent has a window: an x of 0.25 in a client
        // area 640 wide gives 160.
        int16_t cw = GetSystemMetrics(SM_CXSCREEN), ch = GetSystemMetrics(SM_CYSCREEN);
        if (parent && parent->hwnd())
            parent->sizeOfImage(&cw, &ch);
        *x = round(frame.x() * cw);
        *y = round(frame.y() * ch);
        *width = round(frame.width() * cw);
        *height = round(frame.height() * ch);
        return;
    }
    case VFrame::DialogUnits: {
        // The corners are rounded, not the size, so frames that share an edge still meet. An x of
        // 1.4 with width 1.4 gives left 1 and right 3, a width of 2 units before mapping.
        RECT r{round(frame.x()), round(frame.y()), round(frame.x() + frame.width()),
               round(frame.y() + frame.height())};
        MapDialogRect(parent ? parent->hwnd() : 0, &r);
        *x = r.left;
        *y = r.top;
        *width = int16_t(r.right - r.left);
        *height = int16_t(r.bottom - r.top);
        return;
    }
    default:
        *x = round(frame.x());
        *y = round(frame.y());
        *width = round(frame.width());
        *height = round(frame.height());
        return;
    }
}

WNDPROC VWindow::previousProc() const {
    return notifier().previousProc(handle);
}

void VWindow::closeAgreed() {
    HWND h = handle;
    if (h && IsWindow(h))
        DestroyWindow(h);
}

// ---- geometry

void VWindow::getAbs(int16_t* x, int16_t* y, int16_t* width, int16_t* height) const {
    RECT r{};
    if (handle)
        GetWindowRect(handle, &r);
    if (x)
        *x = r.left;
    if (y)
        *y = r.top;
    if (width)
        *width = int16_t(r.right - r.left);
    if (height)
        *height = int16_t(r.bottom - r.top);
}

void VWindow::getRel(int16_t* x, int16_t* y, int16_t* width, int16_t* height) const {
    RECT r{};
    if (handle)
        GetWindowRect(handle, &r);
    POINT at{r.left, r.top};
    // Only a child window is placed relative to its parent; others keep screen coordinates.
    if (handle && (GetWindowLong(handle, GWL_STYLE) & WS_CHILD))
        ScreenToClient(GetParent(handle), &at);
    if (x)
        *x = at.x;
    if (y)
        *y = at.y;
    if (width)
        *width = int16_t(r.right - r.left);
    if (height)
        *height = int16_t(r.bottom - r.top);
}

void VWindow::getAbs(VRectangle* out) const {
    int16_t x, y, w, h;
    getAbs(&x, &y, &w, &h);
    if (out)
        out->set(CornerDim, x, y, w, h);
}

void VWindow::getRel(VRectangle* out) const {
    int16_t x, y, w, h;
    getRel(&x, &y, &w, &h);
    if (out)
        out->set(CornerDim, x, y, w, h);
}

void VWindow::sizeOfImage(int16_t* width, int16_t* height) {
    RECT r{};
    if (handle)
        GetClientRect(handle, &r);
    // A client rectangle starts at 0, 0, so right and bottom are its size.
    if (width)
        *width = r.right;
    if (height)
        *height = r.bottom;
}

void VWindow::move(int16_t x, int16_t y, int16_t width, int16_t height) {
    if (handle)
        MoveWindow(handle, x, y, width, height, TRUE);
}

void VWindow::resize(int16_t width, int16_t height) {
    // The flags make the call ignore the zero position and the zero insert-after window.
    if (handle)
        SetWindowPos(handle, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

// ---- state

void VWindow::showBool(bool show, bool update) {
    if (!handle)
        return;
    ShowWindow(handle, show ? SW_SHOW : SW_HIDE);
    // ShowWindow sends messages, and a handler may have destroyed the window, so handle is tested
    // again.
    if (show && update && handle)
        UpdateWindow(handle);
}

bool VWindow::isVisible() const {
    return handle && IsWindowVisible(handle);
}

void VWindow::enableBool(bool enable) {
    if (handle)
        EnableWindow(handle, enable);
}

bool VWindow::isEnabled() const {
    return handle && IsWindowEnabled(handle);
}

bool VWindow::isZoomed() const {
    return handle && IsZoomed(handle);
}

void VWindow::maximize() {
    if (handle)
        ShowWindow(handle, SW_SHOWMAXIMIZED);
}

void VWindow::minimize() {
    if (handle)
        ShowWindow(handle, SW_MINIMIZE);
}

void VWindow::restore() {
    if (handle)
        ShowWindow(handle, SW_RESTORE);
}

void VWindow::update() {
    if (handle)
        InvalidateRect(handle, nullptr, TRUE);
}

void VWindow::update(VRectangle* rect, bool erase) {
    if (!handle)
        return;
    if (!rect) {
        InvalidateRect(handle, nullptr, erase);
        return;
    }
    RECT r{rect->left(), rect->top(), rect->right(), rect->bottom()};
    InvalidateRect(handle, &r, erase);
}

VBrush* VWindow::setBackground(VBrush* brush) {
    VBrush* old = background;
    background = brush;
    return old;
}

VMouseCursor* VWindow::setCursor(VMouseCursor* c) {
    VMouseCursor* old = cursor;
    cursor = c;
    // The new cursor is stored in any case; without one, without a window or while the notifier is
    // waiting, the one on screen is left alone.
    if (!c || !handle || notifier().waiting())
        return old;
    // Shown at once when the mouse is over the window; otherwise when it comes.
    POINT p;
    ::GetCursorPos(&p);
    if (GetCapture() == handle || WindowFromPoint(p) == handle)
        SetCursor(c->handle());
    return old;
}

void VWindow::captureMouse() {
    if (handle)
        SetCapture(handle);
}

void VWindow::releaseMouse() {
    // Another window's capture is left untouched.
    if (handle && GetCapture() == handle)
        ReleaseCapture();
}

bool VWindow::hasCapture() const {
    return handle && GetCapture() == handle;
}

void VWindow::takeFocus() {
    if (handle)
        SetFocus(handle);
}

bool VWindow::hasFocus() const {
    return handle && GetFocus() == handle;
}

void VWindow::setTitle(const char* title) {
    if (handle)
        SetWindowText(handle, title ? title : "");
}

void VWindow::getTitle(VString* out) const {
    if (!out)
        return;
    out->clear();
    if (!handle)
        return;
    int16_t n = GetWindowTextLength(handle);
    if (n <= 0)
        return;
    // The extra character holds the terminator GetWindowText writes. The reported length can
    // exceed the text copied, so the string is cut to the count returned.
    std::string text(size_t(n) + 1, '\0');
    int16_t got = GetWindowText(handle, text.data(), int16_t(n + 1));
    text.resize(size_t(std::max<int16_t>(got, 0)));
    out->puts(text.c_str());
}

// ---- display

HDC VWindow::getHndl() {
    if (!handle)
        return 0;
    // Painting begins only when the first use asks for a DC; later uses within the message share
    // it.
    if (inPaint && paintStruct && !messageDC)
        messageDC = BeginPaint(handle, paintStruct);
    if (messageDC) {
        // Each DC has its own count, and useCount is raised along with either.
        ++messageUses;
        ++useCount;
        return messageDC;
    }
    if (!ownDC)
        ownDC = GetDC(handle);
    if (!ownDC)
        return 0;
    ++ownUses;
    ++useCount;
    return ownDC;
}

BOOL VWindow::ungetHndl() {
    // Uses of the message DC are given back first. Only the counts fall here; the DC itself is not
    // released.
    if (messageDC && messageUses > 0) {
        --messageUses;
        --useCount;
        return TRUE;
    }
    if (ownUses == 0)
        return FALSE;
    --ownUses;
    --useCount;
    // The last use releases the DC: after two getHndl calls, the second ungetHndl does it. If the
    // window is already destroyed, the handle is just forgotten.
    if (ownUses == 0 && ownDC) {
        if (handle && IsWindow(handle))
            ReleaseDC(handle, ownDC);
        ownDC = 0;
    }
    return TRUE;
}

int16_t VWindow::erased() {
    // Fills through messageDC directly, so no use is counted; outside a message with a DC the
    // answer is 0.
    if (!background || !messageDC || !handle)
        return 0;
    RECT r;
    GetClientRect(handle, &r);
    FillRect(messageDC, &r, background->handle());
    return 1;
}
