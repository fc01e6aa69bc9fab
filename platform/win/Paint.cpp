// Update regions, WM_PAINT scheduling, the device contexts on a window's retained image, and
// scrolling the image.
#include "platform/win/Paint.h"

#include "platform/win/WindowImpl.h"

#if __has_include("platform/win/GdiInternal.h")
#include "platform/win/GdiInternal.h"
#include "platform/win/WinGdi.h"
#define TESSALY_HAVE_GDI 1
#endif

#include <QPainter>

#include <algorithm>
#include <map>

namespace win::detail {

namespace {

// Ties a handle to its window, so that ReleaseDC recognises handles made here and releaseDCsOf
// finds those a window still has open.
struct OpenDC {
    HWND hwnd{0};
    QImage* image{nullptr};
};

// These are never deleted, as the window table: a window destroyed while the program's
// statics go still finds them.
std::vector<HWND>& dirty() {
    // Windows in the order they were first invalidated, a handle at most once. Entries may be
    // stale (window gone or region emptied); nextToPaint drops those when it meets them.
    static auto* d = new std::vector<HWND>;
    return *d;
}

std::map<HDC, OpenDC>& openDCs() {
    static auto* m = new std::map<HDC, OpenDC>;
    return *m;
}

// Images of windows that do not show one (Qt draws those controls), for GetDC callers.
std::map<HWND, QImage>& scratch() {
    static auto* m = new std::map<HWND, QImage>;
    return *m;
}

// A window that paints itself gives its retained image, others an entry in scratch. std::map does
// not move its elements, so the pointer a DC holds survives entries added for other windows.
[[maybe_unused]] QImage* imageFor(Window& w) {
    if (w.selfPaint)
        return &w.image;
    QImage& s = scratch()[w.hwnd];
    QSize size = clientInWindow(w).size();
    // A changed client size starts a fresh white image; what was drawn on the old one is lost.
    if (s.size() != size) {
        s = QImage(size, QImage::Format_RGB32);
        s.fill(Qt::white);
    }
    return &s;
}

// A null clip leaves the DC unlimited, while an empty region lets nothing through. Returns 0, with
// nothing recorded, when no DC can be made.
HDC makeDC(Window& w, const QRegion* clip) {
#ifdef TESSALY_HAVE_GDI
    QImage* image = imageFor(w);
    HDC hdc = gdi::createImageDC(image);
    if (!hdc)
        return 0;
    if (clip) {
        // An empty limit would mean none at all: an off-image pixel stands for "nothing".
        gdi::setSystemClip(hdc, clip->isEmpty() ? QRegion(-2, -2, 1, 1) : *clip);
    }
    openDCs()[hdc] = OpenDC{w.hwnd, image};
    return hdc;
#else
    (void)w;
    (void)clip;
    return 0;
#endif
}

// Zero is accepted, since makeDC may have failed and BeginPaint then stored 0 in the PAINTSTRUCT.
void dropDC(HDC hdc) {
    if (!hdc)
        return;
    openDCs().erase(hdc);
#ifdef TESSALY_HAVE_GDI
    DeleteDC(hdc);
#endif
}

QRect clientArea(const Window& w) {
    return QRect(QPoint(0, 0), clientInWindow(w).size());
}

// QRect's right and bottom are the last pixel inside, RECT's the first one outside: a 10 by 5
// rectangle at the origin has right() 9 and bottom() 4 and becomes right 10, bottom 5. An empty
// one becomes all zeros.
RECT toRECT(const QRect& r) {
    RECT out{};
    if (r.isEmpty())
        return out;
    out.left = int16_t(r.left());
    out.top = int16_t(r.top());
    out.right = int16_t(r.right() + 1);
    out.bottom = int16_t(r.bottom() + 1);
    return out;
}

// The reverse of toRECT. A RECT whose right is not beyond its left gives an empty QRect, and so an
// empty region.
QRect fromRECT(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

bool isDirty(HWND h) {
    auto& d = dirty();
    return std::find(d.begin(), d.end(), h) != d.end();
}

} // namespace

// Climbs from a child to its first non-child ancestor; one hidden window or one with redraw off on
// the way blocks painting. The parent of a non-child window is not asked.
bool paintable(const Window& w) {
    for (const Window* p = &w; p; p = (p->style & WS_CHILD) ? find(p->parent) : nullptr) {
        if (!(p->style & WS_VISIBLE) || p->redrawOff)
            return false;
        if (!(p->style & WS_CHILD))
            break;
    }
    return true;
}

// The region is in the window's own client coordinates. A window that cannot be painted now drops
// the request and does not pass it to its children, so showing it later needs a new one, as
// invalidateShown makes.
void invalidate(Window& w, const QRegion& region, bool erase, bool children) {
    if (!paintable(w))
        return;
    QRegion r = region & clientArea(w);
    if (w.selfPaint && !r.isEmpty()) {
        w.update += r;
        // A later request without erase does not cancel an earlier one that asked for it.
        w.erase = w.erase || erase;
        if (!isDirty(w.hwnd))
            dirty().push_back(w.hwnd);
        wakeUp();
    } else if (!w.selfPaint && w.frame) {
        w.frame->update();
    }
    if (!children || (w.style & WS_CLIPCHILDREN))
        return;
    QPoint origin = clientOrigin(w);
    for (HWND c : w.children) {
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        // For a child at (20, 10), the parent's point (25, 15) becomes the child's (5, 5).
        QPoint offset = clientOrigin(*cw) - origin;
        QRegion inChild = region.translated(-offset);
        if (!(inChild & clientArea(*cw)).isEmpty())
            invalidate(*cw, inChild, erase, true);
    }
}

// Recurses by itself and asks invalidate for one window at a time, so it also reaches children
// below a WS_CLIPCHILDREN window, where invalidate would stop. Handles are copied and looked up
// again, so a window that has gone is skipped.
void invalidateShown(Window& w) {
    HWND h = w.hwnd;
    invalidate(w, QRegion(clientArea(w)), true, false);
    Window* self = find(h);
    if (!self)
        return;
    const std::vector<HWND> kids = self->children;
    for (HWND c : kids)
        if (Window* cw = find(c); cw && (cw->style & WS_VISIBLE))
            invalidateShown(*cw);
}

// A zero filter accepts any window; otherwise the filter window and its descendants count. The
// window stays listed after being picked, until BeginPaint or ValidateRect empties its region.
HWND nextToPaint(HWND filter) {
    auto& d = dirty();
    for (size_t i = 0; i < d.size(); ++i) {
        Window* w = find(d[i]);
        if (!w || w->update.isEmpty()) {
            d.erase(d.begin() + long(i));
            // At index 0 this wraps around and the loop's increment brings it back to 0, which
            // unsigned arithmetic allows.
            --i;
            continue;
        }
        // It keeps its place and its region, to be painted once it can be.
        if (!paintable(*w))
            continue;
        if (filter && d[i] != filter && !IsChild(filter, d[i]))
            continue;
        // A parent paints before its children.
        HWND pick = d[i];
        // The climb goes on past clean ancestors, so the outermost one waiting to paint wins: with
        // a grandchild and the top window dirty and the parent clean, the top window is picked.
        for (Window* p = w; p && (p->style & WS_CHILD); p = find(p->parent))
            if (isDirty(p->parent) && find(p->parent) && !get(p->parent).update.isEmpty() &&
                paintable(get(p->parent)))
                pick = p->parent;
        return pick;
    }
    return 0;
}

// Works for a handle whose window is already gone, because the list and the scratch images are
// keyed by handle.
void forgetPaint(HWND hwnd) {
    auto& d = dirty();
    d.erase(std::remove(d.begin(), d.end(), hwnd), d.end());
    if (Window* w = find(hwnd)) {
        w->update = QRegion();
        w->erase = false;
    }
    scratch().erase(hwnd);
}

void showImage(Window& w, const QRect& rect) {
    if (w.client && w.selfPaint)
        w.client->update(rect);
}

// The flag stops invalidate through paintable. Requests dropped while it was off are not
// remembered, and turning it on adds nothing to the update region.
void setRedraw(Window& w, bool on) {
    w.redrawOff = !on;
    if (w.frame)
        w.frame->setUpdatesEnabled(on);
}

LRESULT eraseBackground(HWND hwnd, HDC hdc) {
    Window* w = find(hwnd);
    if (!w || !w->cls->background)
        return 0;
#ifdef TESSALY_HAVE_GDI
    if (hdc) {
        RECT r = toRECT(clientArea(*w));
        HBRUSH brush = w->cls->background;
        // A small value is a system colour index plus one, so that index 0 differs from "no
        // background": COLOR_WINDOW + 1 gives the brush of COLOR_WINDOW.
        if (brush <= COLOR_BTNHIGHLIGHT + 1)
            brush = sysColorBrush(int16_t(brush - 1));
        FillRect(hdc, &r, brush);
        return 1;
    }
#else
    (void)hdc;
#endif
    // Without a DC the image is filled directly, within the region BeginPaint leaves in place for
    // this. A real brush handle cannot be used here and gives white.
    if (w->selfPaint) {
        HBRUSH b = w->cls->background;
        COLORREF c = b <= COLOR_BTNHIGHLIGHT + 1 ? GetSysColor(int16_t(b - 1)) : RGB(255, 255, 255);
        QPainter p(&w->image);
        p.setClipRegion(w->update.isEmpty() ? QRegion(clientArea(*w)) : w->update);
        p.fillRect(clientArea(*w), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    return 1;
}

// Brushes are made once per index and shared, so callers must not delete them. Without GDI the
// result is the same index-plus-one value that a class background may hold.
HBRUSH sysColorBrush(int16_t index) {
#ifdef TESSALY_HAVE_GDI
    static std::map<int16_t, HBRUSH> brushes;
    auto it = brushes.find(index);
    if (it != brushes.end())
        return it->second;
    HBRUSH b = CreateSolidBrush(GetSysColor(index));
    brushes[index] = b;
    return b;
#else
    return HBRUSH(index + 1);
#endif
}

LRESULT defaultControlColour(HDC hdc, WORD type) {
    // Windows 3.1: black text on the window colour; buttons, dialogs and statics share it.
    (void)type;
#ifdef TESSALY_HAVE_GDI
    if (hdc) {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    }
#else
    (void)hdc;
#endif
    return sysColorBrush(COLOR_WINDOW);
}

void releaseDCsOf(HWND hwnd) {
    // Collected first, because dropDC erases from the map being walked.
    std::vector<HDC> gone;
    for (auto& [hdc, open] : openDCs())
        if (open.hwnd == hwnd)
            gone.push_back(hdc);
    for (HDC hdc : gone)
        dropDC(hdc);
}

HDC imageDC(Window& w, const QRegion* clip) {
    return makeDC(w, clip);
}

void releaseImageDC(HDC hdc) {
    dropDC(hdc);
}

} // namespace win::detail

using namespace win::detail;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // Without a window, the top-level windows are invalidated whole and the rectangle is
        // ignored.
        for (HWND t : topLevelWindows())
            InvalidateRect(t, nullptr, erase);
        return;
    }
    Window* w = find(hwnd);
    if (!w)
        return;
    QRegion r = rect ? QRegion(fromRECT(*rect)) : QRegion(clientArea(*w));
    invalidate(*w, r, erase != 0, true);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = find(hwnd);
    if (!w)
        return;
    if (rect)
        w->update -= QRegion(fromRECT(*rect));
    else
        w->update = QRegion();
    // Once nothing is left, the erase request goes too; after a partial validation it stays.
    if (w->update.isEmpty())
        forgetPaint(hwnd);
}

void UpdateWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return;
    if (w->selfPaint && !w->update.isEmpty() && paintable(*w))
        SendMessage(hwnd, WM_PAINT, 0, 0);
    // The WM_PAINT handler may have destroyed the window, so the old pointer cannot be used.
    w = find(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        if (Window* cw = find(c); cw && !cw->update.isEmpty())
            UpdateWindow(c);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    // Taken before the erase message, whose handler may change the region; the answer describes
    // the state at the call.
    QRect bounds = w->update.boundingRect();
    if (rect)
        *rect = toRECT(bounds);
    if (erase && w->erase && !w->update.isEmpty()) {
        HDC hdc = makeDC(*w, &w->update);
        w->erase = !SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0);
        dropDC(hdc);
    }
    return bounds.isEmpty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = find(hwnd);
    if (!w || !ps)
        return 0;
    *ps = PAINTSTRUCT();
    // Region and erase flag are saved first, since forgetPaint clears both. The DC comes after it,
    // because forgetPaint also discards the scratch image a DC might point to.
    QRegion region = w->update & clientArea(*w);
    bool erase = w->erase;
    forgetPaint(hwnd);
    w = find(hwnd);
    HDC hdc = makeDC(*w, &region);
    ps->hdc = hdc;
    ps->rcPaint = toRECT(region.boundingRect());
    if (erase) {
        // The region stays readable for a default erase that has no DC to draw with.
        w->update = region;
        // TRUE tells the program that the background is still to be erased.
        ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0) ? FALSE : TRUE;
        if ((w = find(hwnd)))
            w->update = QRegion();
    }
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps)
        return;
    dropDC(ps->hdc);
    if (Window* w = find(hwnd))
        showImage(*w, fromRECT(ps->rcPaint));
}

HDC GetDC(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    return makeDC(*w, nullptr);
}

int16_t ReleaseDC(HWND hwnd, HDC hdc) {
    auto it = openDCs().find(hdc);
    if (it == openDCs().end())
        return 0;
    dropDC(hdc);
    // What was drawn is not tracked, so the whole client area is shown again.
    if (Window* w = find(hwnd))
        showImage(*w, clientArea(*w));
    return 1;
}

void ScrollWindow(HWND hwnd, int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip) {
    Window* w = find(hwnd);
    if (!w)
        return;
    QRect client = clientArea(*w);
    QRect area = scroll ? fromRECT(*scroll) & client : client;
    QRect limit = clip ? fromRECT(*clip) & client : client;
    QPoint offset(dx, dy);
    if (w->selfPaint && !w->image.isNull() && !area.isEmpty()) {
        // With a 100 by 100 client and dy -10, the target is rows 0 to 89 and the uncovered strip
        // rows 90 to 99.
        QRect target = area.translated(offset) & limit;
        // Source and target overlap in one image, so the pixels are copied out first.
        QImage copy = w->image.copy(area);
        QPainter p(&w->image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRect(target);
        p.drawImage(area.topLeft() + offset, copy);
        p.end();
        // What was in the update region moves along with the pixels.
        QRegion moved = (w->update & area).translated(offset) & limit;
        // In that example, dirty rows 95 to 99 become rows 85 to 89. Dirt outside the scrolled
        // area stays where it was.
        w->update = (w->update - area) + moved;
        QRegion uncovered = QRegion(area & limit) - QRegion(target);
        // Listed here because invalidate does so only when the uncovered strip is not empty.
        if (!w->update.isEmpty() && !std::count(dirty().begin(), dirty().end(), hwnd))
            dirty().push_back(hwnd);
        invalidate(*w, uncovered, true, false);
        if ((w = find(hwnd)))
            showImage(*w, client);
    }
    if (scroll || !(w = find(hwnd)))
        return;
    // Moving a child can run window procedures that change the list, so a copy is walked and each
    // handle looked up again.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = find(c);
        if (!cw)
            continue;
        QRect r = cw->rect;
        SetWindowPos(c, 0, int16_t(r.x() + dx), int16_t(r.y() + dy), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
