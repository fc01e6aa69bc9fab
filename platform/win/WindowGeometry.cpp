// Window geometry: the frame and client areas of the emulated desktop, the layout of a
// window's widgets, moving and sizing, coordinates, hit tests, system metrics and colours.
#include "platform/win/Window.h"

#include "platform/win/Paint.h"
#include "platform/win/WindowTable.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace win::detail {

// Works out where windows and their client areas lie, and keeps Qt's widgets in line with that. A
// window's rect includes caption and borders, in screen coordinates for a top-level window and
// relative to the parent's client area for a child. outerMargins is the part of it outside the
// frame widget, innerMargins the part inside; clientInWindow takes both off, and layout, messages
// and coordinate conversion build on the result. SetWindowPos carries a new rect to Qt, and
// frameGeometryChanged brings Qt's geometry back into rect.
int frameThickness(const Window& w) {
    if (w.style & WS_THICKFRAME)
        return metrics::thickFrame;
    // WS_CAPTION includes the WS_DLGFRAME bit, so a captioned window without a thick frame ends up
    // here, not at the plain border.
    if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
        return metrics::dlgFrame;
    if (w.style & WS_BORDER)
        return metrics::border;
    return 0;
}

int captionHeight(const Window& w) {
    return (w.style & WS_CAPTION) == WS_CAPTION ? metrics::caption - 1 : 0;
}

QRect screenRect() {
    // Qt has no screens to ask about until the application object exists.
    ensureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

void sendSize(HWND h) {
    Window* w = find(h);
    if (!w)
        return;
    QRect c = clientInWindow(*w);
    WPARAM kind = w->maximized ? SIZE_MAXIMIZED : w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    // Width goes in the low word, height in the high one: 300 by 200 gives 0x00C8012C.
    send(h, WM_SIZE, kind, LPARAM(MAKELONG(WORD(c.width()), WORD(c.height()))));
}

void sendMove(HWND h) {
    Window* w = find(h);
    if (!w)
        return;
    // Both origins are screen positions, so their difference is the child's place in its parent's
    // client area.
    QPoint p = clientOrigin(*w);
    if (w->parent) {
        if (Window* parent = find(w->parent))
            p -= clientOrigin(*parent);
    }
    // The cast to int16_t keeps negative positions in 16 bits: -5 is sent as 0xFFFB.
    send(h, WM_MOVE, 0, LPARAM(MAKELONG(WORD(int16_t(p.x())), WORD(int16_t(p.y())))));
}

QMargins outerMargins(const Window& w) {
    if (w.subWindow) {
        QWidget* inner = w.subWindow->widget();
        QRect g = inner ? inner->geometry() : QRect();
        QSize s = w.subWindow->size();
        // Until the sub-window is visible its inner widget has no dependable place, so fixed
        // margins stand in.
        if (!inner || g.isEmpty() || !w.subWindow->isVisible())
            return QMargins(4, 23, 4, 4);
        // QRect::right() is left + width - 1, hence the extra -1: 200 wide with the inner widget
        // at 4 and 192 wide gives right() 195 and a margin of 200 - 195 - 1 = 4.
        return QMargins(g.left(), g.top(), s.width() - g.right() - 1, s.height() - g.bottom() - 1);
    }
    if (!isTopLevel(w))
        return QMargins();
    int f = frameThickness(w);
    return QMargins(f, f + captionHeight(w), f, f);
}

QMargins innerMargins(const Window& w) {
    QMargins m;
    // An ordinary child has its border and caption within its own widget, so they count here and
    // not in outerMargins. For top-level and MDI child windows it is the other way round.
    if (!isTopLevel(w) && !w.subWindow) {
        int f = frameThickness(w);
        m = QMargins(f, f + captionHeight(w), f, f);
    }
    if (isTopLevel(w) && w.menu)
        m.setTop(m.top() + metrics::menu);
    if (w.vscroll.shown)
        m.setRight(m.right() + metrics::vscroll);
    if (w.hscroll.shown)
        m.setBottom(m.bottom() + metrics::hscroll);
    return m;
}

// The result is relative to the window's outer top left corner, not to the frame widget.
QRect clientInWindow(const Window& w) {
    QRect r(QPoint(0, 0), w.rect.size());
    r = r.marginsRemoved(outerMargins(w)).marginsRemoved(innerMargins(w));
    // A window smaller than its margins would come out negative: 10 wide with margins of 25 gives
    // -15, which becomes 0.
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

// Climbs the parents, adding each one's client origin, until it reaches a top-level window, whose
// rect is already in screen coordinates.
QPoint clientOrigin(const Window& w) {
    QPoint p = w.rect.topLeft() + clientInWindow(w).topLeft();
    if (!isTopLevel(w) && w.parent) {
        if (Window* parent = find(w.parent))
            p += clientOrigin(*parent);
    }
    return p;
}

void layoutWindow(Window& w) {
    // Above zero while the calls below run, so that geometry events they cause can be told from
    // moves by the user. A counter allows for nested layouts.
    ++w.settingGeometry;
    QMargins outer = outerMargins(w);
    if (w.subWindow) {
        w.subWindow->setGeometry(w.rect);
    } else if (w.control) {
        w.frame->setGeometry(w.rect);
    } else if (isTopLevel(w)) {
        w.frame->setGeometry(w.rect.marginsRemoved(outer));
    } else {
        w.frame->setGeometry(w.rect);
    }
    if (!w.control) {
        // Placing the sub-window may have moved its inner widget, so the margins are measured
        // again.
        if (w.subWindow)
            outer = outerMargins(w);
        // Converts from window to frame widget coordinates: with outer margins of 4 and 23 and a
        // menu 20 high, the client area at (4, 43) moves to (0, 20).
        QRect client = clientInWindow(w).translated(-outer.left(), -outer.top());
        if (w.menuBar) {
            int f = frameThickness(w);
            w.menuBar->setGeometry(isTopLevel(w) ? 0 : f, 0, client.width(), metrics::menu);
        }
        if (w.vscroll.bar) {
            w.vscroll.bar->setVisible(w.vscroll.shown);
            // right() is the last column inside, so + 1 is the first one beyond: a client area 100
            // wide from 0 puts the bar at 100, in the strip innerMargins left free.
            w.vscroll.bar->setGeometry(client.right() + 1, client.top(), metrics::vscroll,
                                       client.height());
        }
        if (w.hscroll.bar) {
            w.hscroll.bar->setVisible(w.hscroll.shown);
            w.hscroll.bar->setGeometry(client.left(), client.bottom() + 1, client.width(),
                                       metrics::hscroll);
        }
        if (w.client)
            w.client->setGeometry(client);
    }
    --w.settingGeometry;
}

// Keeps what was drawn, from the top left corner, and fills new space with white. Windows without
// selfPaint, such as controls, have no image to resize.
void resizeImage(Window& w) {
    if (!w.selfPaint)
        return;
    QSize size = clientInWindow(w).size();
    if (w.image.size() == size)
        return;
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!w.image.isNull()) {
        QPainter p(&image);
        // Copies the pixels as they are, without blending them with the white.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, w.image);
    }
    w.image = image;
}

void frameGeometryChanged(Window& w) {
    // Saved because a handler run by sendSize may destroy the window, and w with it.
    HWND h = w.hwnd;
    QRect old = w.rect;
    // Must be measured before rect is replaced, as it is worked out from rect.
    QSize oldClient = clientInWindow(w).size();
    if (w.subWindow) {
        w.rect = w.subWindow->geometry();
    } else {
        w.rect = w.frame->geometry().marginsAdded(outerMargins(w));
    }
    // The frame has changed, so the client widget, menu bar and scroll bars inside it need placing
    // again.
    layoutWindow(w);
    QSize newClient = clientInWindow(w).size();
    if (newClient != oldClient) {
        resizeImage(w);
        invalidate(w, QRegion(QRect(QPoint(0, 0), newClient)), true, false);
        sendSize(h);
    }
    if (find(h) && old.topLeft() != get(h).rect.topLeft())
        sendMove(h);
}

} // namespace win::detail

using namespace win::detail;

BOOL MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Changes the z-order first, then the geometry, then visibility, and sends WM_SIZE and WM_MOVE
// last. It still returns TRUE if a handler destroys the window on the way.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int16_t x, int16_t y, int16_t cx, int16_t cy,
                  UINT flags) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        // In a child list the front is the top of the z-order. The topLevels list is searched the
        // other way, from its back.
        std::vector<HWND>* siblings =
            w->parent && find(w->parent) ? &get(w->parent).children : nullptr;
        if (siblings) {
            siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
            if (insertAfter == HWND_TOP) {
                siblings->insert(siblings->begin(), hwnd);
            } else if (insertAfter == HWND_BOTTOM) {
                siblings->push_back(hwnd);
            } else {
                auto it = std::find(siblings->begin(), siblings->end(), insertAfter);
                // Goes right below insertAfter: with A, B, C, putting C after A gives A, C, B. If
                // insertAfter is no sibling, the window goes to the bottom.
                siblings->insert(it == siblings->end() ? it : it + 1, hwnd);
            }
            // Qt stacks later siblings above earlier ones: the z-order's bottom is drawn first.
            for (auto it = siblings->rbegin(); it != siblings->rend(); ++it)
                if (Window* s = find(*it); s && s->frame)
                    s->frame->raise();
        } else if (insertAfter == HWND_TOP && w->frame) {
            w->frame->raise();
        }
    }
    QRect old = w->rect;
    QRect r = old;
    if (!(flags & SWP_NOMOVE))
        r.moveTo(x, y);
    if (!(flags & SWP_NOSIZE))
        r.setSize(QSize(std::max<int>(0, cx), std::max<int>(0, cy)));
    QSize oldClient = clientInWindow(*w).size();
    if (r != old) {
        w->rect = r;
        layoutWindow(*w);
        QSize newClient = clientInWindow(*w).size();
        if (newClient != oldClient) {
            resizeImage(*w);
            if (!(flags & SWP_NOREDRAW)) {
                QRegion fresh(QRect(QPoint(0, 0), newClient));
                // Without the redraw styles just the newly gained area is repainted: growing from
                // 100 by 80 to 150 by 80 leaves a strip 50 wide. Shrinking leaves nothing.
                if (!(w->cls->style & (CS_HREDRAW | CS_VREDRAW)))
                    fresh -= QRegion(QRect(QPoint(0, 0), oldClient));
                invalidate(*w, fresh, true, true);
            }
        } else if (!(flags & SWP_NOREDRAW) && r.topLeft() != old.topLeft() &&
                   !(w->style & WS_CHILD)) {
            // a top-level move exposes nothing of its own
        }
    }
    // Follows the geometry change, so the window appears in its new place.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (!find(hwnd))
        return TRUE;
    if (r.size() != old.size())
        sendSize(hwnd);
    if (find(hwnd) && r.topLeft() != old.topLeft())
        sendMove(hwnd);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Gives screen coordinates, and an empty rectangle for an unknown window. Right and bottom lie one
// past the last pixel, so right - left is the width.
void GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = find(hwnd);
    if (!rect)
        return;
    *rect = RECT();
    if (!w)
        return;
    QPoint origin = w->rect.topLeft();
    if (!isTopLevel(*w) && w->parent)
        if (Window* p = find(w->parent))
            origin += clientOrigin(*p);
    rect->left = int16_t(origin.x());
    rect->top = int16_t(origin.y());
    rect->right = int16_t(origin.x() + w->rect.width());
    rect->bottom = int16_t(origin.y() + w->rect.height());
}

void GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = find(hwnd);
    if (!rect)
        return;
    *rect = RECT();
    if (!w)
        return;
    // Just the size is used; left and top stay 0, as client coordinates start at the client area's
    // own corner.
    QRect c = clientInWindow(*w);
    rect->right = int16_t(c.width());
    rect->bottom = int16_t(c.height());
}

void ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point)
        return;
    QPoint o = clientOrigin(*w);
    point->x = int16_t(point->x + o.x());
    point->y = int16_t(point->y + o.y());
}

void ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point)
        return;
    QPoint o = clientOrigin(*w);
    point->x = int16_t(point->x - o.x());
    point->y = int16_t(point->y - o.y());
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if (!points)
        return;
    // Goes through screen coordinates, and a handle of 0 stands for the screen. With client
    // origins (100, 50) and (30, 20), the point (5, 5) becomes (105, 55) and then (75, 35).
    for (UINT i = 0; i < count; ++i) {
        if (from)
            ClientToScreen(from, &points[i]);
        if (to)
            ScreenToClient(to, &points[i]);
    }
}

namespace {
bool containsScreen(const Window& w, QPoint p) {
    RECT r{};
    GetWindowRect(w.hwnd, &r);
    // Right and bottom are left out, so two windows side by side don't both claim the pixel where
    // they meet.
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

// Returns 0 if no child is hit. Hidden and disabled children are passed over, so the point falls
// to a sibling below them or to the parent.
HWND deepestAt(HWND parent, QPoint screen) {
    Window* w = find(parent);
    if (!w)
        return 0;
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED))
            continue;
        if (!containsScreen(*cw, screen))
            continue;
        // The low four bits of a button's style hold its type.
        if (cw->cls->kind == Kind::Button && (cw->style & 0x0F) == 7)
            continue; // a group box lets the mouse through to what lies under it
        // The first child hit settles the search, since the list runs from the top of the z-order
        // down.
        HWND inner = deepestAt(c, screen);
        return inner ? inner : c;
    }
    return 0;
}
} // namespace

HWND WindowFromPoint(POINT screen) {
    QPoint p(screen.x, screen.y);
    auto tops = windowTable().topLevels;
    // Newer windows stand at the back of the list, so the search starts there. A disabled
    // top-level window can still be returned, unlike a disabled child.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = find(*it);
        if (!w || !(w->style & WS_VISIBLE) || !containsScreen(*w, p))
            continue;
        HWND inner = deepestAt(*it, p);
        return inner ? inner : *it;
    }
    return 0;
}

// Looks at direct children only and, unlike deepestAt, counts hidden and disabled ones too. A
// point outside the client area gives 0, one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
    Window* w = find(parent);
    if (!w)
        return 0;
    QRect c(QPoint(0, 0), clientInWindow(*w).size());
    if (!c.contains(client.x, client.y))
        return 0;
    POINT s = client;
    ClientToScreen(parent, &s);
    for (HWND child : w->children) {
        Window* cw = find(child);
        if (cw && containsScreen(*cw, QPoint(s.x, s.y)))
            return child;
    }
    return parent;
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (!rect)
        return;
    // A throwaway record lets the functions for real windows work out the margins, so both agree.
    // The menu value is only tested for being nonzero.
    Window probe;
    probe.style = style & ~WS_CHILD;
    probe.menu = menu ? 1 : 0;
    QMargins m = outerMargins(probe) + innerMargins(probe);
    // Grows a client rectangle to the full window: (0, 0, 300, 200) with margins of 4, 43, 4 and 4
    // becomes (-4, -43, 304, 204).
    rect->left = int16_t(rect->left - m.left());
    rect->top = int16_t(rect->top - m.top());
    rect->right = int16_t(rect->right + m.right());
    rect->bottom = int16_t(rect->bottom + m.bottom());
}

int16_t GetSystemMetrics(int16_t index) {
    QRect s = screenRect();
    switch (index) {
    case SM_CXSCREEN:
        return int16_t(s.width());
    case SM_CYSCREEN:
        return int16_t(s.height());
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
        return metrics::vscroll;
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
        return metrics::hscroll;
    case SM_CYCAPTION:
        return metrics::caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return metrics::border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return metrics::dlgFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return metrics::thickFrame;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return metrics::menu - 1;
    case SM_CXFULLSCREEN:
        return int16_t(s.width());
    case SM_CYFULLSCREEN:
        // The height left for a client area when a maximized window shows its caption.
        return int16_t(s.height() - metrics::caption);
    case SM_CXMIN:
        return 100;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

DWORD GetSysColor(int16_t index) {
    // The Windows 3.1 default scheme.
    static const COLORREF colours[] = {
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255),
    };
    // The index is the position in the table, 0 to 20. Others give 0, the same value as black.
    if (index < 0 || size_t(index) >= sizeof colours / sizeof colours[0])
        return 0;
    return colours[index];
}
