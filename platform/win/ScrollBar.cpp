// Scroll bars over QScrollBar: programmatic changes are silent, user actions become
// WM_HSCROLL / WM_VSCROLL and the bar waits for the program to move it.
#include "platform/win/ScrollBar.h"

#include "platform/win/ControlsImpl.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace win::detail {

namespace {

// A window's own bar reports to the window itself with 0 in the high word of lParam; a control
// reports to its parent with its own handle there. The window is looked up on each call, so a
// second message after one that destroyed the window does nothing.
void sendScroll(HWND hwnd, int16_t which, WPARAM code, int16_t pos) {
    Window* w = find(hwnd);
    if (!w)
        return;
    if (which == SB_CTL) {
        UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        if (w->parent)
            SendMessage(w->parent, message, code, LPARAM(MAKELONG(WORD(pos), hwnd)));
        return;
    }
    SendMessage(hwnd, which == SB_VERT ? WM_VSCROLL : WM_HSCROLL, code,
                LPARAM(MAKELONG(WORD(pos), 0)));
}

// The result points into the Window record, so look it up again after sending a message, whose
// handler may destroy the window. Null for SB_BOTH, and for SB_CTL on a window that is not a
// scroll bar control.
ScrollState* stateOf(HWND hwnd, int16_t which) {
    Window* w = find(hwnd);
    if (!w)
        return nullptr;
    switch (which) {
    case SB_HORZ:
        return &w->hscroll;
    case SB_VERT:
        return &w->vscroll;
    case SB_CTL:
        return w->cls->kind == Kind::ScrollBar ? &w->ctlScroll : nullptr;
    default:
        return nullptr;
    }
}

void restore(HWND hwnd, int16_t which) {
    ScrollState* s = stateOf(hwnd, which);
    if (!s || !s->bar)
        return;
    // Unblocked, setSliderPosition would raise actionTriggered with SliderMove, and the program's
    // own change would come back to it as SB_THUMBTRACK.
    QSignalBlocker block(s->bar);
    s->bar->setSliderPosition(s->pos);
    s->bar->setValue(s->pos);
}

void clientChanged(HWND hwnd, QSize before) {
    Window* w = find(hwnd);
    if (!w)
        return;
    layoutWindow(*w);
    QSize after = clientInWindow(*w).size();
    if (after == before)
        return;
    resizeImage(*w);
    // Only the newly uncovered area is repainted: a client growing from 300 to 316 pixels wide
    // invalidates the strip from 300 to 316, and a shrinking one nothing.
    invalidate(*w, QRegion(QRect(QPoint(0, 0), after)) - QRegion(QRect(QPoint(0, 0), before)), true,
               false);
    // Sent last because the handler may destroy the window; w is not used afterwards.
    send(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
         LPARAM(MAKELONG(WORD(after.width()), WORD(after.height()))));
}

} // namespace

QScrollBar* newScrollBar(HWND hwnd, int16_t which, Qt::Orientation orientation, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 100);
    // With a page step of 0 Qt moves nothing by pages; the program still gets SB_PAGEUP and
    // SB_PAGEDOWN and chooses the distance itself.
    bar->setPageStep(0);
    bar->setSingleStep(1);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [hwnd, which, bar](int action) {
        WPARAM code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            // The thumb follows the mouse while it is dragged, as on Windows.
            sendScroll(hwnd, which, SB_THUMBTRACK, int16_t(bar->sliderPosition()));
            return;
        default:
            return;
        }
        ScrollState* s = stateOf(hwnd, which);
        if (!s)
            return;
        bar->setSliderPosition(s->pos);
        sendScroll(hwnd, which, code, s->pos);
        if ((s = stateOf(hwnd, which)))
            bar->setSliderPosition(s->pos);
    });
    // The end of a drag reports the final position, then the end of scrolling. The thumb then goes
    // back to the stored position, so after a drag from 10 to 40 it stays at 40 only if the
    // program has set 40.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [hwnd, which, bar] {
        sendScroll(hwnd, which, SB_THUMBPOSITION, int16_t(bar->sliderPosition()));
        sendScroll(hwnd, which, SB_ENDSCROLL, 0);
        restore(hwnd, which);
    });
    return bar;
}

// Sets shown directly instead of through ShowScrollBar, so no WM_SIZE is sent from here. A bar
// whose style bit is missing is made by ShowScrollBar when it is first shown.
void createScrollBars(Window& w) {
    if (w.control)
        return;
    if (w.style & WS_HSCROLL) {
        w.hscroll.bar = newScrollBar(w.hwnd, SB_HORZ, Qt::Horizontal, w.frame);
        w.hscroll.shown = true;
    }
    if (w.style & WS_VSCROLL) {
        w.vscroll.bar = newScrollBar(w.hwnd, SB_VERT, Qt::Vertical, w.frame);
        w.vscroll.shown = true;
    }
}

namespace {
class ScrollBarControl : public ControlBase {
public:
    using ControlBase::ControlBase;
};
} // namespace

std::unique_ptr<Control> makeScrollBar(Window& w) {
    auto c = std::make_unique<ScrollBarControl>(w.hwnd);
    QScrollBar* bar =
        newScrollBar(w.hwnd, SB_CTL, (w.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, nullptr);
    // A control starts with an empty range, unlike the 0 to 100 that newScrollBar sets; the bar
    // and the stored state must agree.
    bar->setRange(0, 0);
    w.ctlScroll.bar = bar;
    w.ctlScroll.shown = true;
    w.ctlScroll.min = w.ctlScroll.max = w.ctlScroll.pos = 0;
    c->qtWidget = bar;
    return c;
}

LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move the focus, so that they reach
        // WM_KEYDOWN below.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        // Keys scroll as the mouse does: the parent hears the code.
        WPARAM code;
        switch (wParam) {
        case WPARAM(0x25):
        case WPARAM(0x26):
            code = SB_LINEUP;
            break;
        case WPARAM(0x27):
        case WPARAM(0x28):
            code = SB_LINEDOWN;
            break;
        case WPARAM(0x21):
            code = SB_PAGEUP;
            break;
        case WPARAM(0x22):
            code = SB_PAGEDOWN;
            break;
        case WPARAM(0x24):
            code = SB_TOP;
            break;
        case WPARAM(0x23):
            code = SB_BOTTOM;
            break;
        default:
            return 0;
        }
        // The bar is not moved here: the parent gets the current position and has to call
        // SetScrollPos.
        sendScroll(hwnd, SB_CTL, code, GetScrollPos(hwnd, SB_CTL));
        sendScroll(hwnd, SB_CTL, SB_ENDSCROLL, 0);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace win::detail

using namespace win::detail;

// The stored state leads and the Qt bar follows it. This also works before a bar exists:
// ShowScrollBar copies range and position into the bar when it makes one.
int16_t SetScrollPos(HWND hwnd, int16_t bar, int16_t pos, BOOL) {
    ScrollState* s = stateOf(hwnd, bar);
    if (!s)
        return 0;
    int16_t old = s->pos;
    s->pos = std::clamp(pos, s->min, s->max);
    restore(hwnd, bar);
    return old;
}

int16_t GetScrollPos(HWND hwnd, int16_t bar) {
    ScrollState* s = stateOf(hwnd, bar);
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int16_t bar, int16_t min, int16_t max, BOOL) {
    ScrollState* s = stateOf(hwnd, bar);
    if (!s)
        return;
    if (max < min)
        max = min;
    s->min = min;
    s->max = max;
    s->pos = std::clamp(s->pos, min, max);
    if (s->bar) {
        QSignalBlocker block(s->bar);
        s->bar->setRange(min, max);
        s->bar->setValue(s->pos);
    }
    if (bar == SB_CTL)
        return;
    // An empty range hides a window's own bar, while a control stays visible.
    if (min == max && s->shown) {
        ShowScrollBar(hwnd, bar, FALSE);
        // ShowScrollBar clears hiddenByRange, so the flag can only be set after the call. The
        // state is looked up again because WM_SIZE may have destroyed the window.
        if ((s = stateOf(hwnd, bar)))
            s->hiddenByRange = true;
    } else if (min != max && !s->shown && s->hiddenByRange) {
        // Only a bar that an empty range had hidden comes back; one the program hid itself stays
        // hidden.
        ShowScrollBar(hwnd, bar, TRUE);
    }
}

void GetScrollRange(HWND hwnd, int16_t bar, int16_t* min, int16_t* max) {
    ScrollState* s = stateOf(hwnd, bar);
    if (min)
        *min = s ? s->min : 0;
    if (max)
        *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int16_t bar, BOOL show) {
    if (bar == SB_BOTH) {
        ShowScrollBar(hwnd, SB_HORZ, show);
        // Looks the window up afresh, as the WM_SIZE from the first call may have destroyed it.
        ShowScrollBar(hwnd, SB_VERT, show);
        return;
    }
    Window* w = find(hwnd);
    if (!w)
        return;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
        return;
    }
    if (w->control)
        return;
    ScrollState* s = stateOf(hwnd, bar);
    if (!s)
        return;
    // Cleared even when nothing else changes: hiding a bar that its empty range already hides
    // makes it stay hidden when the range grows again.
    s->hiddenByRange = false;
    if (bool(show) == s->shown)
        return;
    if (!s->bar) {
        s->bar = newScrollBar(hwnd, bar, bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, w->frame);
        QSignalBlocker block(s->bar);
        s->bar->setRange(s->min, s->max);
        s->bar->setValue(s->pos);
    }
    // Has to be measured before shown changes, since clientChanged compares it with the new size
    // to decide whether to repaint and send WM_SIZE.
    QSize before = clientInWindow(*w).size();
    s->shown = show;
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    w->style = show ? (w->style | bit) : (w->style & ~bit);
    clientChanged(hwnd, before);
}

BOOL EnableScrollBar(HWND hwnd, int16_t bar, UINT arrows) {
    ScrollState* s = stateOf(hwnd, bar);
    if (!s || !s->bar)
        return FALSE;
    // The bar is switched as a whole: any value other than ESB_DISABLE_BOTH enables it.
    s->bar->setEnabled(arrows != ESB_DISABLE_BOTH);
    return TRUE;
}
