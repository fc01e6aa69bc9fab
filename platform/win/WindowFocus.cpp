// Visibility, enabling, focus and activation.
#include "platform/win/Window.h"

#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowTable.h"

#include <QGuiApplication>
#include <QMdiSubWindow>

namespace win::detail {

// Holds the program's view of visibility, enabling, focus and activation, and carries it over to
// Qt. The focus and active handles in the window table lead; syncQtFocus and activate make Qt
// follow. qtFocusGuard is above zero while Qt calls made here run, which marks their side effects
// as our own; it is a counter because such calls can nest. Handlers run inside each send and may
// destroy windows or move the focus, so state is read again after it.
int qtFocusGuard = 0;

// A window counts as its own descendant. The walk follows parents and not owners, so a dialog is
// no descendant of the window that owns it.
bool isDescendant(HWND hwnd, HWND ancestor) {
    for (Window* w = find(hwnd); w; w = w->parent ? find(w->parent) : nullptr)
        if (w->hwnd == ancestor)
            return true;
    return false;
}

// Prefers the owner, if it is visible and enabled, so that closing a dialog leads back to its
// window. Otherwise it searches from the back of topLevels, where new windows are added, and
// returns 0 if none fits.
HWND pickNewActive(HWND leaving) {
    WindowTable& s = windowTable();
    Window* w = find(leaving);
    if (w && w->owner) {
        Window* o = find(w->owner);
        if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
            return o->hwnd;
    }
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
        Window* t = find(*it);
        if (t && *it != leaving && !t->destroying && (t->style & WS_VISIBLE) &&
            !(t->style & WS_DISABLED))
            return *it;
    }
    return 0;
}

void focusLost(HWND) {}

void syncQtFocus(HWND hwnd) {
    ++qtFocusGuard;
    Window* w = find(hwnd);
    if (w) {
        // A control names the widget that takes its keys, which need not be its outer one.
        QWidget* target = w->control ? w->control->keyTarget() : w->client;
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    } else if (Window* top = find(windowTable().active)) {
        // Park Qt's focus on the window itself, so that no control shows a caret.
        if (top->client)
            top->client->setFocus(Qt::OtherFocusReason);
        else if (top->frame)
            top->frame->setFocus(Qt::OtherFocusReason);
    }
    --qtFocusGuard;
}

// A handle of 0 leaves no window active. The old window hears of the change before the new one.
void activate(HWND hwnd, WPARAM how) {
    WindowTable& s = windowTable();
    if (hwnd == s.active)
        return;
    HWND old = s.active;
    // Set before the messages, so that handlers see the new active window and a nested call for
    // the same one returns at once.
    s.active = hwnd;
    if (Window* o = find(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        // The low word tells whether the window is minimized, the high word is the other window:
        // minimized with handle 0x0042 gives 0x00420001.
        if ((o = find(old)))
            send(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(MAKELONG(WORD(o->minimized ? 1 : 0), hwnd)));
    }
    Window* w = find(hwnd);
    if (!w)
        return;
    if (w->frame && w->frame->isVisible()) {
        ++qtFocusGuard;
        noteOwnActivation(w->frame);
        if (QGuiApplication::platformName() != "offscreen")
            w->frame->raise(); // offscreen windows have no stacking to change
        w->frame->activateWindow();
        --qtFocusGuard;
    }
    send(hwnd, WM_NCACTIVATE, TRUE, 0);
    if ((w = find(hwnd)))
        send(hwnd, WM_ACTIVATE, how, LPARAM(MAKELONG(WORD(w->minimized ? 1 : 0), old)));
}

} // namespace win::detail

using namespace win::detail;

// Returns whether the window was visible before, not whether the call worked. The size state
// changes first, then the window appears, then it is activated, so it comes up at its final size.
BOOL ShowWindow(HWND hwnd, int16_t command) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    WindowTable& s = windowTable();
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = find(hwnd)))
            return wasVisible;
        // A hidden window's focus goes to its parent; no sibling takes it.
        if (s.focus && isDescendant(s.focus, hwnd)) {
            HWND to = (w->style & WS_CHILD) ? w->parent : 0;
            HWND old = s.focus;
            // Changed before the messages go out, so GetFocus in the handlers gives the new value.
            s.focus = to;
            syncQtFocus(to);
            if (find(old))
                send(old, WM_KILLFOCUS, to, 0);
            // Skipped if the WM_KILLFOCUS handler has moved the focus elsewhere.
            if (to && find(to) && s.focus == to)
                send(to, WM_SETFOCUS, old, 0);
        }
        if (!(w = find(hwnd)))
            return wasVisible;
        w->style &= ~WS_VISIBLE;
        ++qtFocusGuard;
        if (w->subWindow)
            w->subWindow->hide();
        else
            w->frame->hide();
        --qtFocusGuard;
        forgetPaint(hwnd);
        if (s.active == hwnd && isTopLevel(*w)) {
            // The inactive message is sent here, so the handle is cleared to keep activate from
            // sending another.
            s.active = 0;
            send(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            activate(pickNewActive(hwnd), WA_ACTIVE);
        }
        return wasVisible;
    }

    if (!wasVisible) {
        send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = find(hwnd)))
            return wasVisible;
    }
    bool maximize = command == SW_SHOWMAXIMIZED;
    bool minimize =
        command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    if (w->subWindow && (maximize || minimize || restore)) {
        mdiShowChild(hwnd, command);
        if (!(w = find(hwnd)))
            return wasVisible;
    } else if (isTopLevel(*w) && maximize && !w->maximized) {
        // Kept for the way back, when SW_RESTORE or SW_SHOWNORMAL puts it into rect again.
        w->restored = w->rect;
        w->maximized = true;
        w->minimized = false;
        QRect screen = screenRect();
        w->rect = screen.marginsAdded(outerMargins(*w));
        // With frame thickness f and caption height c, adding the margins puts the top at -(f +
        // c). Moving it to -f keeps the caption on the screen, with the borders outside it.
        w->rect.setTop(screen.top() - frameThickness(*w));
        layoutWindow(*w);
        resizeImage(*w);
        invalidate(*w, QRegion(QRect(QPoint(0, 0), clientInWindow(*w).size())), true, true);
        sendSize(hwnd);
    } else if (isTopLevel(*w) && maximize && w->minimized) {
        // From the icon back to the maximized window it was.
        w->minimized = false;
        invalidateShown(*w);
        sendSize(hwnd);
    } else if (isTopLevel(*w) && (restore || minimize) && (w->maximized || w->minimized)) {
        if (w->maximized && !minimize) {
            w->rect = w->restored;
            w->maximized = false;
            layoutWindow(*w);
            resizeImage(*w);
            invalidate(*w, QRegion(QRect(QPoint(0, 0), clientInWindow(*w).size())), true, true);
            sendSize(hwnd);
        }
        if (!(w = find(hwnd)))
            return wasVisible;
        // Minimizing keeps maximized and restored as they are, so a later SW_SHOWMAXIMIZED can
        // bring the large window back through the branch above.
        w->minimized = minimize;
    } else if (isTopLevel(*w) && minimize) {
        // Just the flag changes; rect keeps the normal size for restoring.
        w->minimized = true;
        sendSize(hwnd);
    }
    if (!(w = find(hwnd)))
        return wasVisible;
    if (!wasVisible) {
        // Set after WM_SHOWWINDOW, whose handler still finds the window hidden.
        w->style |= WS_VISIBLE;
        if (w->subWindow)
            w->subWindow->show();
        w->frame->show();
        invalidateShown(*w);
    }
    bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                     command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (isTopLevel(*w) && activates && !(w->style & WS_DISABLED))
        activate(hwnd, WA_ACTIVE);
    return wasVisible;
}

// A child is visible only if its ancestors, up to and including the first non-child window, are
// visible too. Owners don't count.
BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = find(hwnd); w; w = (w->style & WS_CHILD) ? find(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!(w->style & WS_CHILD))
            return TRUE;
    }
    return FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // No change, no WM_ENABLE: enabling an enabled window compares true with true and returns.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    WindowTable& s = windowTable();
    if (!enable) {
        // A disabled window loses the focus and nobody gets it.
        if (s.focus && isDescendant(s.focus, hwnd)) {
            HWND old = s.focus;
            s.focus = 0;
            syncQtFocus(0);
            if (find(old))
                send(old, WM_KILLFOCUS, 0, 0);
        }
        // Comes before WS_DISABLED is set; the release may run handlers, hence the new lookup
        // after it.
        if (captureWindow && isDescendant(captureWindow, hwnd))
            ReleaseCapture();
        if (!(w = find(hwnd)))
            return wasDisabled;
        w->style |= WS_DISABLED;
    } else {
        w->style &= ~WS_DISABLED;
    }
    // A top-level window keeps its Qt state, so that its controls do not grey out under a
    // modal dialog; the input router holds its input back instead.
    if (!isTopLevel(*w)) {
        ++qtFocusGuard;
        w->frame->setEnabled(enable);
        --qtFocusGuard;
    }
    send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns the window that had the focus before. Passing 0 takes the focus away from all windows.
HWND SetFocus(HWND hwnd) {
    WindowTable& s = windowTable();
    if (hwnd && !find(hwnd))
        return 0;
    HWND old = s.focus;
    if (hwnd == old)
        return old;
    if (hwnd) {
        HWND top = topLevelOf(hwnd);
        // Focus brings the enclosing top-level window to the front, unless that is disabled, as
        // under a modal dialog.
        if (top != s.active && !(get(top).style & WS_DISABLED))
            activate(top, WA_ACTIVE);
        if (!find(hwnd))
            return 0;
        if (s.focus != old) // activation already moved the focus
            old = s.focus;
        // A WM_ACTIVATE handler may already have set this focus; going on would send the messages
        // twice.
        if (hwnd == s.focus)
            return old;
    }
    // The focus handle still names the old window during WM_KILLFOCUS, but names the new one by
    // the time of WM_SETFOCUS.
    if (old && find(old))
        send(old, WM_KILLFOCUS, hwnd, 0);
    if (hwnd && !find(hwnd))
        return old;
    s.focus = hwnd;
    syncQtFocus(hwnd);
    if (hwnd)
        send(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() {
    return windowTable().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = windowTable().active;
    Window* w = find(hwnd);
    // Child windows can't be active, so the call leaves things as they are.
    if (!w || !isTopLevel(*w))
        return old;
    activate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return windowTable().active;
}
